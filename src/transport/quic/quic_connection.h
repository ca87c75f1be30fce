// One connection of the QUIC transport: authenticates the peer, turns the engine's events into the
// transport's, and remembers why it ended. It does no I/O.
//
//   Connecting -> Connected -> Closing -> Closed, where any state can be skipped
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "transport/quic/engine/connection.h"
#include "transport/quic/limits.h"
#include "transport/quic/stream_table.h"
#include "transport/transport.h"

namespace corvane::quic {

class WtSession;
struct WebTransportListener;

class QuicConnection {
 public:
  /// Keeps `events`, to which everything that it reports is appended, and `listener`, which is
  /// there when the connection came in on a socket that serves WebTransport.
  QuicConnection(std::unique_ptr<Connection> engine, ConnectionEndpoint endpoint,
                 const QuicLimits& limits, std::vector<TransportEvent>& events,
                 WebTransportListener* listener = nullptr);
  ~QuicConnection();

  ConnectionId id() const { return engine_->id(); }
  Connection& engine() { return *engine_; }
  const Connection& engine() const { return *engine_; }
  const ConnectionEndpoint& endpoint() const { return endpoint_; }

  /// Runs the timer, handles the engine's events and feeds it queued writes. Follows every datagram
  /// and operation; afterwards the engine has datagrams to send.
  void service(Nanos now);
  std::optional<Nanos> next_deadline() const;

  TransportResult<StreamId> open_stream();
  TransportResult<> send_stream(StreamId stream, Bytes data);
  TransportResult<> close_stream_write(StreamId stream);
  StreamTable& streams() { return streams_; }

  /// A WebTransport client is told first and given a moment; `hurry_close` cuts that short.
  void close(Nanos now);
  void hurry_close();

  /// Whether the peer has yet to be authenticated, and the connection has not ended either.
  bool is_connecting() const { return state_ == ConnectionState::Connecting; }
  /// Whether accepted bytes, or a FIN, have yet to be acknowledged by the peer.
  bool has_pending_writes() const;
  /// The first reason for which it ended; `Local` until then.
  ConnectionCloseReason close_reason() const;

 private:
  bool is_live() const { return state_ <= ConnectionState::Connected; }
  TransportError closed_error() const;

  void handle_events(Nanos now);
  void on_handshake_completed(Nanos now);
  void authenticated(const PeerId& peer, const std::optional<ConnectionToken>& token);
  void accept_streams(Direction direction, Nanos now);
  void on_readable(StreamId stream);
  void on_stopped(StreamId stream, std::uint64_t code);
  void on_lost(const EngineEvent::Lost& loss);
  ConnectionCloseReason reason_for(const EngineEvent::Lost& loss) const;

  void start_session(Nanos now);
  void handle_session_events(Nanos now);

  void fail_connection(Nanos now, std::string message);
  void close_with(Nanos now, std::uint64_t code, std::string_view text,
                  ConnectionCloseReason reason);

  std::unique_ptr<Connection> engine_;
  ConnectionEndpoint endpoint_;
  std::vector<TransportEvent>& events_;
  WebTransportListener* listener_;
  std::unique_ptr<WtSession> session_;  // once HTTP/3 is negotiated
  StreamTable streams_;
  ConnectionState state_ = ConnectionState::Connecting;
  std::optional<ConnectionCloseReason> close_reason_;
};

}  // namespace corvane::quic
