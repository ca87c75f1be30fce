// The QUIC transport: one engine endpoint behind one UDP socket per IP family.
//
// It sends as soon as an operation gives it something to send, and receives in `poll`, which visits
// only the connections that got a datagram or whose timer is due. Round trips are shorter than the
// caller's milliseconds, so it reads a monotonic clock of its own. For one thread at a time, but
// for the trains that a poll leaves to the driver's `DeferredSends`, which it sends beside that,
// those that the seal pool sends as it seals them, and a socket that the seal pool reads while
// one connection receives in bulk (`ReceiveAhead`).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "transport/deferred_sends.h"
#include "transport/handshake_budget.h"
#include "transport/quic/config.h"
#include "transport/quic/connection_timers.h"
#include "transport/quic/engine/train_sealer.h"
#include "transport/quic/socket.h"
#include "transport/transport.h"
#include "transport/unsettled_connections.h"

namespace corvane::quic {

class Endpoint;
class QuicConnection;
class TlsIdentity;
struct Incoming;
struct OpenedPacket;
struct WebTransportListener;

class QuicTransport final : public BlockingTransport, private DeferredSends::Sender {
 public:
  /// Binds the sockets of `listen_addrs`. They accept nothing until `listen` is called.
  static Result<std::unique_ptr<QuicTransport>, QuicBindError> bind(
      QuicNodeConfig config, std::span<const Multiaddr> listen_addrs);

  /// Tells every peer that its connection is closed.
  ~QuicTransport() override;

  /// One per socket, IPv4 first.
  std::vector<ConnectionNamespace> namespaces() const;

  TransportResult<ConnectionId> dial(const PeerAddr& addr) override;
  TransportResult<Multiaddr> listen(const Multiaddr& addr) override;
  TransportResult<StreamId> open_stream(ConnectionId conn) override;
  TransportResult<> send_stream(ConnectionId conn, StreamId stream, Bytes data) override;
  TransportResult<> close_stream_write(ConnectionId conn, StreamId stream) override;
  TransportResult<> reset_stream(ConnectionId conn, StreamId stream) override;
  TransportResult<> ack_stream(ConnectionId conn, StreamId stream, std::uint64_t count) override;
  void set_control_stream(ConnectionId conn, StreamId stream, bool is_control) override;
  /// How many packets ngtcp2 took opened from the seal pool.
  std::uint64_t packets_opened_ahead() const { return opened_ahead_; }
  /// Bytes count as pending until the peer has acknowledged them.
  bool has_pending_writes() const override;
  TransportResult<> close(ConnectionId conn) override;
  TransportResult<std::vector<TransportEvent>> poll(Timestamp now) override;
  Deadline next_deadline() const override;
  /// Every bound address, whether or not it listens.
  std::vector<Multiaddr> local_addresses() const override;
  std::optional<std::uint64_t> local_addresses_revision() const override;
  std::vector<Multiaddr> active_inbound_connection_sources() const override;
  TransportResult<> send_datagram(const Multiaddr& target, ByteSpan payload) override;

  Result<void, IoError> attach(os::Registry registry, os::TokenSpace space,
                               os::WakeHandle waker) override;
  void dispatch(const os::ReadinessEvent& event) override;

 private:
  /// One moment on the caller's clock and on ours.
  struct ClockPair {
    Millis caller;
    Nanos own;
  };

  QuicTransport(QuicNodeConfig config, const TransportSettings& settings,
                std::vector<Socket> sockets, TlsIdentity tls,
                std::unique_ptr<WebTransportListener> webtransport);

  static Nanos read_clock();

  Socket* socket_for(os::IpFamily family);
  TransportResult<Socket*> socket_for(const os::SocketAddress& address, std::string_view op);
  Multiaddr served_address(const Socket& socket, bool webtransport) const;
  bool is_full() const;
  /// Ends an inbound handshake that gives way to a newer connection, as its idle timeout would.
  void displace(ConnectionId conn, Nanos now);
  QuicConnection* find(ConnectionId conn);

  /// Applies `operation` to a connection and services it.
  template <class Operation>
  auto operate(ConnectionId conn, Operation operation);

  void rotate_certificate(Timestamp now);
  Deadline timer_deadline() const;
  Deadline rotation_deadline() const;
  /// Whether the socket has datagrams for this poll.
  static bool wants_turn(const Socket& socket);
  Result<void, IoError> receive(Socket& socket, Nanos now);
  /// After the driver read a socket: has the seal pool read it from now on, if one connection got
  /// enough of its datagrams.
  void read_ahead(Socket& socket);
  /// Routes what the seal pool read, and starts its next pass or reads here again.
  Result<void, IoError> receive_ahead(Socket& socket, Nanos now);
  /// With `opened`, the seal pool opened the packet already.
  void route(Socket& socket, const os::Datagrams& datagram, Nanos now,
             OpenedPacket* opened = nullptr);
  void on_incoming(Socket& socket, const Incoming& incoming, Nanos now);
  void touch(ConnectionId conn);
  /// The first `carried` of `touched_` were left to this poll by the last.
  void service_due(Nanos now, std::size_t carried);
  /// Brings out the connection's events and leaves its sending to the next poll, which comes at
  /// once, when a datagram or two in this poll were all that it got and they brought the host
  /// something. False when it is to be serviced in full now.
  bool answer_later(QuicConnection& connection, Nanos now, std::span<const ConnectionId> arrivals,
                    std::span<const ConnectionId> answered_late);
  /// Removes the connection once it has drained. Fails with a socket's error. With
  /// `hold_short_train`, see `transmit`.
  Result<void, IoError> service(QuicConnection& connection, Nanos now,
                                bool hold_short_train = false);
  /// Whether the engine had no more to send. With `hold_short_train`, what would only fill a short
  /// train waits for the next poll, which the next bulk write may precede.
  Result<bool, IoError> transmit(QuicConnection& connection, Nanos now, bool hold_short_train);
  /// Sends the trains that are sealed, waiting with `wait` for those among the first `through`
  /// ever queued. What a socket did with the trains of `writer`: whether it took all at once.
  Result<bool, IoError> send_sealed(bool wait, std::optional<ConnectionId> writer = std::nullopt,
                                    std::uint64_t through = 0);
  /// A reply outside any connection. One that waits on the socket holds back the pool's trains.
  void send_stateless(Socket& socket, const os::Datagrams& datagrams);
  void remove(ConnectionId conn);

  /// Sends what the last poll left to the driver, on its thread while a call may hold the engine.
  void send_deferred() override;
  /// Before anything else is sent: what the driver did not send goes as the poll's trains would.
  void settle_deferred();

  QuicNodeConfig config_;
  TransportSettings settings_;
  std::vector<Socket> sockets_;
  std::unique_ptr<TlsIdentity> tls_;
  std::unique_ptr<WebTransportListener> webtransport_;  // if any socket serves it
  std::unique_ptr<Endpoint> endpoint_;
  std::vector<TransportEvent> events_;
  std::unordered_map<ConnectionId, std::unique_ptr<QuicConnection>> connections_;
  UnsettledConnections unsettled_;
  HandshakeBudget handshakes_;  // inbound connections whose peer is not authenticated yet

  ConnectionTimers timers_;
  std::set<ConnectionId> send_blocked_;     // have more to send than their socket took
  std::vector<ConnectionId> touched_;       // to be serviced by the current or the next poll
  std::set<ConnectionId> bulk_written_;     // since their last service in a poll
  std::vector<ConnectionId> held_;          // kept a short train back in this poll
  std::vector<ConnectionId> answer_later_;  // left their sending to the next poll
  std::size_t delivered_ = 0;               // datagrams that reached connections in this poll
  struct Streak {
    ConnectionId conn{};
    std::size_t count = 0;
    ByteSpan last;  // the last datagram, while the batch that holds it lasts
  };
  Streak streak_;
  std::uint64_t opened_ahead_ =
      0;  // of the connection that got the last datagrams in a row that this poll read
  std::optional<ClockPair> last_poll_;
  std::optional<os::TokenSpace> token_space_;  // until attached, every poll reads every socket
  std::optional<os::WakeHandle> waker_;        // of the driver's poll, once attached

  os::ReceiveBatch receive_batch_;
  ByteBlock transmit_buffer_{os::UdpSocket::kMaxTrainBytes};
  SealedTrains trains_;      // of every connection, in the order in which they were written
  DeferredTrains deferred_;  // written before those, for the driver to send after its batch
};

}  // namespace corvane::quic
