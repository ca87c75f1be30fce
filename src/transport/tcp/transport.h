// The TCP transport: one secure session per socket, with a handshake deadline, a send-stall
// deadline and a limit on connections, of which inbound handshakes hold at most a share. A poll
// visits only connections that are active or due.
//
// Memory: `max_connections` sessions. Threads: one at a time.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/deadline_index.h"
#include "core/entropy.h"
#include "core/invalid_limit.h"
#include "identity/keypair.h"
#include "os/std_entropy.h"
#include "transport/connection_id_allocator.h"
#include "transport/event_queue.h"
#include "transport/handshake_budget.h"
#include "transport/tcp/config.h"
#include "transport/tcp/connection.h"
#include "transport/tcp/provider.h"
#include "transport/transport.h"
#include "transport/unsettled_connections.h"

namespace corvane::tcp {

class TcpTransport final : public BlockingTransport {
 public:
  /// How long the socket of a closed connection waits for the peer to finish too. Closing it with
  /// input unread would reset it, and the peer could lose our last bytes.
  static constexpr Millis kLingerMs = 10'000;

  static Result<std::unique_ptr<TcpTransport>, InvalidLimit> with_config(
      std::unique_ptr<TcpProvider> provider, Keypair identity, const TcpConfig& config,
      std::unique_ptr<EntropySource> entropy = std::make_unique<os::StdEntropy>());

  TransportResult<ConnectionId> dial(const PeerAddr& addr) override;
  TransportResult<Multiaddr> listen(const Multiaddr& addr) override;
  TransportResult<StreamId> open_stream(ConnectionId conn) override;
  TransportResult<> send_stream(ConnectionId conn, StreamId stream, Bytes data) override;
  TransportResult<> close_stream_write(ConnectionId conn, StreamId stream) override;
  TransportResult<> reset_stream(ConnectionId conn, StreamId stream) override;
  TransportResult<> ack_stream(ConnectionId conn, StreamId stream, std::uint64_t count) override;
  void set_control_stream(ConnectionId conn, StreamId stream, bool is_control) override;
  bool has_pending_writes() const override;

  /// Says goodbye and lingers if everything was written; otherwise drops the socket at once.
  TransportResult<> close(ConnectionId conn) override;

  /// While events are queued it only hands them out.
  TransportResult<std::vector<TransportEvent>> poll(Timestamp now) override;
  Deadline next_deadline() const override;
  std::vector<Multiaddr> local_addresses() const override;
  std::optional<std::uint64_t> local_addresses_revision() const override;
  std::vector<Multiaddr> active_inbound_connection_sources() const override;

  Result<void, IoError> attach(os::Registry registry, os::TokenSpace space,
                               os::WakeHandle waker) override;
  void dispatch(const os::ReadinessEvent& event) override;

 private:
  struct Admission {
    ConnectionId id;
    secure_mux::SecureMuxSession session;
    std::optional<ConnectionId> displaced;  // an inbound handshake that gives way to a dial
  };

  TcpTransport(std::unique_ptr<TcpProvider> provider, Keypair identity, const TcpConfig& config,
               std::unique_ptr<EntropySource> entropy);

  // transport.cpp
  TransportResult<Admission> admit(std::optional<PeerId> dialled_peer);
  Connection& insert(Admission admission, SocketHandle socket, Multiaddr remote, bool inbound);
  Connection* find_by_socket(SocketHandle socket);
  void on_socket_event(TcpEvent event);
  void on_accepted(TcpEvent::Accepted accepted);
  void on_connected(TcpEvent::Connected connected);
  void on_closed(TcpEvent::Closed closed);
  void expire_lingering(Millis now);
  void drive_due(Timestamp now);
  Health drive(Connection& connection, Timestamp now);
  Health pump(Connection& connection, secure_mux::SessionResult<> step = {});
  void carry_on(Connection& connection, Health health);
  /// Puts a connection whose frames the seal pool seals on the list that `poll` looks at.
  void watch_sealing(const Connection& connection);
  void mark_sealed();
  void mark_dirty(Connection& connection);
  bool is_full() const;
  void displace(ConnectionId conn);
  void fail_connection(Connection& connection, Teardown reason);
  /// Fails it once what it received before its end is processed.
  void end_connection(Connection& connection, Teardown reason);
  void remove(Connection& connection, Teardown reason);

  // transport_streams.cpp
  template <class T, class Operation>
  TransportResult<T> operate(ConnectionId conn, Operation operation);
  bool say_goodbye(Connection& connection);

  std::unique_ptr<TcpProvider> provider_;
  std::unique_ptr<EntropySource> entropy_;
  Keypair identity_;
  TcpConfig config_;
  ConnectionIdAllocator ids_;

  std::map<ConnectionId, Connection> connections_;
  std::map<SocketHandle, ConnectionId> sockets_;  // of exactly those connections
  DeadlineIndex<ConnectionId> timers_;
  Ring<ConnectionId> dirty_;        // to drive in the next poll; some may be gone
  std::set<ConnectionId> sealing_;  // may await the seal pool, sealing or opening; some may be gone
  std::optional<os::WakeHandle> waker_;  // for the sessions, once attached
  UnsettledConnections unsettled_;
  HandshakeBudget handshakes_;  // inbound connections whose session is not running yet

  std::set<SocketHandle> half_closed_;  // lingering, with no deadline until the next poll
  DeadlineIndex<SocketHandle> lingering_;

  secure_mux::WriteBuffer spare_buffer_;
  TransportEventQueue events_;
};

}  // namespace corvane::tcp
