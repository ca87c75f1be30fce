// One QUIC connection, without I/O: datagrams and time go in; datagrams, events and one timer come
// out. ngtcp2's callbacks only record, so the owner's handlers never run inside the library.
//
//   Open --- close() or an error of ours ---> Closing  --- three PTOs ---> Drained
//        --- the peer's CONNECTION_CLOSE ---> Draining --- three PTOs ---> Drained
//        --- idle timeout, stateless reset, any end of an unfinished handshake ---> Drained
//
// ngtcp2's state exists only while the connection is open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <ngtcp2/ngtcp2.h>

#include "core/containers.h"
#include "core/ids.h"
#include "core/ring.h"
#include "os/udp_socket.h"
#include "transport/quic/engine/events.h"
#include "transport/quic/engine/router.h"
#include "transport/quic/engine/settings.h"
#include "transport/quic/engine/tls_session.h"
#include "transport/quic/engine/train_sealer.h"
#include "transport/quic/engine/wire_streams.h"

namespace corvane::quic {

/// A client's first packet, as a server needs to know it.
struct FirstPacket {
  ngtcp2_pkt_hd header;
  /// The identifier that the client used before our Retry. Present only if its token proved good.
  std::optional<ngtcp2_cid> original_cid;
};

struct ConnectionSetup {
  ConnectionId id;
  os::UdpPath path;
  const TransportSettings& settings;
  bool discover_mtu;
  SslPtr tls;
  const FirstPacket* first_packet;  ///< null for a client
};

/// Made by an `Endpoint`, which must outlive it. Time that goes back is taken as standing still.
class Connection {
 public:
  Connection(Router& router, ConnectionSetup setup, Nanos now);

  ConnectionId id() const { return id_; }
  Side side() const { return side_; }
  /// Where the peer is now; it can migrate.
  const os::SocketAddress& remote_address() const { return path_.remote; }
  bool is_drained() const { return state_ == State::Drained; }

  Streams& streams() { return streams_; }
  const Streams& streams() const { return streams_; }

  std::optional<EngineEvent> poll_event() { return pop_front(events_); }

  /// Writes up to `max_datagrams` datagrams into `buffer`, which has room for at least one. Call it
  /// until it gives nothing or `wrote_everything()`, after anything else was done with the
  /// connection.
  std::optional<os::Datagrams> poll_transmit(Nanos now, MutableByteSpan buffer,
                                             std::size_t max_datagrams);
  /// The same, into a train of `trains`, which the train joins: a long train of stream bytes is
  /// sealed on the seal pool, and may be sent only once `trains` gives it. Not while `trains` is
  /// full.
  std::optional<os::Datagrams> poll_transmit(Nanos now, SealedTrains& trains,
                                             std::size_t max_datagrams);
  /// Whether the next train is long enough to be sealed on the seal pool, by the overload above.
  bool seals_on_pool() const;
  /// How many packets were sealed off the driver.
  std::uint64_t packets_sealed_in_trains() const { return sealer_.packets_sealed(); }
  /// How many stream bytes the seal pool wrote into packets, rather than ngtcp2 on the driver.
  std::uint64_t stream_bytes_placed_in_trains() const { return sealer_.bytes_placed(); }

  /// Whether the datagrams that `poll_transmit` just gave hold all there was to send, so that
  /// another call before anything else is done with the connection would give nothing. True only
  /// after a short last datagram with no stream bytes left over, and never while a packet or a
  /// timer that came in since the last call that gave nothing may still have more to send.
  bool wrote_everything() const { return wrote_everything_; }

  /// Whether the stream bytes that wait to be sent would leave a train shorter than the longest
  /// that `poll_transmit` could write with the same arguments. False when none wait.
  bool has_short_train(std::size_t buffer_size, std::size_t max_datagrams) const;

  std::optional<Nanos> timer() const;
  /// Does nothing unless the timer is due.
  void handle_timer(Nanos now);

  /// Sends CONNECTION_CLOSE and drops what was not sent. Does nothing unless the connection is
  /// open.
  void close(Nanos now, std::uint64_t code, std::string_view reason);

  /// Ends the connection at once and without a word to the peer, as its idle timeout would. A
  /// connection that was closing already keeps the reason for which it was.
  void expire();

  /// Null after `release_tls`. It outlives the connection's loss.
  const TlsSession* tls() const { return tls_ ? &*tls_ : nullptr; }
  /// Frees the TLS session, of which QUIC needs nothing once `Connected` is reported.
  void release_tls();

  /// Round-trip times, the congestion window and counters; all zero once the connection is lost.
  ngtcp2_conn_info stats() const;
  /// Whether the peer offered the DATAGRAM extension.
  bool peer_accepts_datagrams() const;

  /// The keys that open the peer's 1-RTT packets now, if it has them.
  std::optional<ngtcp2_rx_1rtt_key> rx_1rtt_key() const;

  /// For the endpoint. False when a server has to ask for a Retry, and drop this connection.
  bool receive(const os::Datagrams& datagram, Nanos now);

 private:
  struct Callbacks;
  enum class State : std::uint8_t { Open, Closing, Draining, Drained };

  ngtcp2_conn* create_conn(const ConnectionSetup& setup);
  std::size_t burst_size() const;
  std::optional<os::Datagrams> write_train(Nanos now, MutableByteSpan buffer,
                                           std::size_t max_datagrams, PendingTrain* sealing);
  bool ends_short(const os::Datagrams& datagrams) const;
  Nanos advance(Nanos now);
  void on_error(int error);
  void on_peer_close();
  std::string describe_failure(int error, const ngtcp2_ccerr& close);
  void write_close(const ngtcp2_ccerr& close);
  void end(State state, EngineEvent::Lost loss);

  ConnectionId id_;
  Side side_;
  State state_ = State::Open;
  bool connected_ = false;
  bool reset_by_peer_ = false;
  bool close_due_ = false;
  // Set by what can make ngtcp2 send more than fits one packet (probes, path validation, a
  // handshake flight), until a `poll_transmit` finds nothing more.
  bool may_send_more_ = true;
  bool wrote_everything_ = false;
  os::UdpPath path_;
  Nanos now_;
  Nanos drained_at_ = 0;
  ByteVec close_packet_;
  std::uint64_t received_while_closing_ = 0;
  ngtcp2_encryption_level tls_level_ = NGTCP2_ENCRYPTION_LEVEL_INITIAL;  // at which TLS reads
  std::string tls_failure_;
  Ring<EngineEvent> events_;
  Router::Routes routes_;
  WireStreams streams_;
  TrainSealer sealer_;  // before `conn_`, which tells it of the keys that it deletes
  crypto::Owned<ngtcp2_conn, ngtcp2_conn_del> conn_;
  std::optional<TlsSession> tls_;
};

}  // namespace corvane::quic
