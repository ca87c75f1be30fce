/*
 * Drives one connection by draining two event queues, the engine's and, over HTTP/3, the
 * session's, into stream-table calls, state changes and transport events. `service` is the pump,
 * and the operations rely on a call to it afterwards to get their work moving. An end begins in
 * `close_with`, in the session or in the engine's `Lost` event, which brings the state to Closed.
 * `close_reason_` is written only while empty, so the first cause of an end is the one remembered.
 */
#include "transport/quic/quic_connection.h"

#include <utility>

#include "transport/quic/tls/tls_identity.h"
#include "transport/quic/webtransport/session.h"

namespace corvane::quic {
namespace {

constexpr std::string_view kTokenLabel = "corvane quic connection token";

constexpr std::uint64_t kNormalCloseCode = 0;
constexpr std::uint64_t kFailureCloseCode = 1;

// A failed export is not fatal: the connection is then established without a token.
std::optional<ConnectionToken> export_token(const TlsSession& tls) {
  ConnectionToken token;
  if (!tls.export_keying_material(kTokenLabel, token)) return std::nullopt;
  return token;
}

}  // namespace

// `streams_` is built from `id()` and `engine_`, so `engine_` has to stay declared before it.
QuicConnection::QuicConnection(std::unique_ptr<Connection> engine, ConnectionEndpoint endpoint,
                               const QuicLimits& limits, std::vector<TransportEvent>& events,
                               WebTransportListener* listener)
    : engine_(std::move(engine)),
      endpoint_(std::move(endpoint)),
      events_(events),
      listener_(listener),
      streams_(id(), engine_->side(), limits, engine_->streams(), events) {}

// Defined here because `WtSession` is incomplete in the header, where `unique_ptr` could not
// delete it.
QuicConnection::~QuicConnection() = default;

// The timer goes first, so that what it raises is handled in the same call. Writes are pumped
// last, after the events that may have ended the connection or made room. If the pump fails, the
// events are drained again, so that the end does not wait for the next call.
void QuicConnection::service(Nanos now) {
  engine_->handle_timer(now);
  handle_events(now);
  if (session_) {
    session_->service(now);
    handle_session_events(now);
  }
  if (auto pumped = streams_.pump(); !pumped) {
    fail_connection(now, std::move(pumped).error());
    handle_events(now);
  }
}

std::optional<Nanos> QuicConnection::next_deadline() const {
  return earliest(engine_->timer(), session_ ? session_->deadline() : std::nullopt);
}

TransportResult<StreamId> QuicConnection::open_stream() {
  if (state_ != ConnectionState::Connected) {
    return fail(TransportError::WrongConnectionState{id(), state_, ConnectionState::Connected});
  }
  return streams_.open();
}

TransportResult<> QuicConnection::send_stream(StreamId stream, Bytes data) {
  // Empty data succeeds before any check, even on a connection that has ended.
  if (data.empty()) return {};
  if (!is_live()) return fail(closed_error());
  return streams_.send(stream, std::move(data));
}

TransportResult<> QuicConnection::close_stream_write(StreamId stream) {
  if (!is_live()) return fail(closed_error());
  return streams_.close_write(stream);
}

void QuicConnection::close(Nanos now) {
  // A session that takes the close on itself goes on through its own events. Otherwise the
  // connection is closed at once, with the code that suits the protocol.
  if (session_ && session_->close()) return handle_session_events(now);
  close_with(now, session_ ? http3::kNoError : kNormalCloseCode, "bye",
             ConnectionCloseReason::Local{});
}

bool QuicConnection::has_pending_writes() const {
  return is_live() && (streams_.has_queued_writes() || engine_->streams().has_unacknowledged());
}

ConnectionCloseReason QuicConnection::close_reason() const {
  return close_reason_.value_or(ConnectionCloseReason::Local{});
}

TransportError QuicConnection::closed_error() const {
  return TransportError::ClosedConnection{id(), to_string(close_reason())};
}

// Session events are drained after each engine event, since handling one can make the session
// produce others. Events that a handler adds to the engine's queue are taken by the same loop.
void QuicConnection::handle_events(Nanos now) {
  while (const auto event = engine_->poll_event()) {
    match(
        *event, [&](const EngineEvent::Connected&) { on_handshake_completed(now); },
        [&](const EngineEvent::StreamsOpened& opened) { accept_streams(opened.direction, now); },
        [&](const EngineEvent::StreamReadable& readable) { on_readable(readable.stream); },
        [&](const EngineEvent::StreamFinished& finished) {
          if (session_) session_->on_finished(finished.stream);
        },
        [&](const EngineEvent::StreamStopped& stopped) {
          on_stopped(stopped.stream, stopped.code);
        },
        [&](const EngineEvent::Lost& loss) { on_lost(loss); });
    handle_session_events(now);
  }
}

void QuicConnection::on_handshake_completed(Nanos now) {
  // The connection may have been closed while this event was still queued.
  if (!is_live()) return;
  const TlsSession& tls = *engine_->tls();
  if (tls.alpn() == kHttp3Alpn && listener_ != nullptr) {
    start_session(now);
  } else if (tls.alpn() == kHttp3Alpn) {
    fail_connection(now, "h3 on a socket that does not serve WebTransport");
  } else if (const std::optional<PeerId> peer = verified_peer(tls.ssl())) {
    authenticated(*peer, export_token(tls));
  } else {
    fail_connection(now, "peer identity unavailable after the handshake");
  }
  // Comes last because `tls` refers to what this releases. A session authenticates its client
  // later, and passes a handshake hash where plain QUIC passes an exported token.
  engine_->release_tls();
}

// Reports the connection first, then any difference from the peer that was expected. With no
// expected peer, the empty optional differs from `peer` too, so both events are sent.
void QuicConnection::authenticated(const PeerId& peer,
                                   const std::optional<ConnectionToken>& token) {
  const std::optional<PeerId> expected = std::exchange(endpoint_.remote_peer, peer);
  endpoint_.connection_token = token;
  state_ = ConnectionState::Connected;
  events_.push_back(TransportEvent::ConnectionEstablished{id(), endpoint_});
  if (expected != peer) {
    events_.push_back(TransportEvent::PeerIdentityChanged{id(), endpoint_, expected});
  }
}

// Outside a session, only bidirectional streams of an authenticated connection are admitted. The
// others are refused, which includes all that turn up before authentication or after a close.
void QuicConnection::accept_streams(Direction direction, Nanos now) {
  while (const std::optional<StreamId> stream = engine_->streams().accept(direction)) {
    if (session_) {
      session_->on_opened(*stream);
      handle_session_events(now);
    } else if (state_ == ConnectionState::Connected && direction == Direction::Bidirectional) {
      streams_.admit(*stream);
    } else {
      streams_.refuse(*stream);
    }
  }
}

void QuicConnection::on_readable(StreamId stream) {
  // The session has first claim on a stream. The table gets what it declines, and everything when
  // there is no session.
  if (!session_ || !session_->on_readable(stream)) streams_.on_readable(stream);
}

void QuicConnection::on_stopped(StreamId stream, std::uint64_t code) {
  if (session_ && session_->on_stopped(stream, code)) return;
  if (state_ == ConnectionState::Connected) streams_.on_stopped(stream, code);
}

void QuicConnection::on_lost(const EngineEvent::Lost& loss) {
  // After a local close the reason is already set, so the loss that follows does not replace it.
  if (!close_reason_) close_reason_ = reason_for(loss);
  if (session_) session_->abandon();
  streams_.deliver_remainder();
  streams_.shut_down();
  state_ = ConnectionState::Closed;
}

ConnectionCloseReason QuicConnection::reason_for(const EngineEvent::Lost& loss) const {
  switch (loss.cause) {
    case LossCause::PeerApplicationClose:
      // HTTP/3's "no error" is not zero. It is reported as 0, so that a clean close reads the same
      // as over plain QUIC; any other code falls through unchanged.
      if (session_ && loss.code == http3::kNoError) return ConnectionCloseReason::Remote{0};
      [[fallthrough]];
    case LossCause::PeerTransportError: return ConnectionCloseReason::Remote{loss.code};
    case LossCause::IdleTimeout: return ConnectionCloseReason::TimedOut{};
    case LossCause::LocalClose: return ConnectionCloseReason::Local{};
    case LossCause::Failure: break;
  }
  // All that OpenSSL says of a refused certificate is that it was refused.
  if (const TlsSession* const tls = engine_->tls()) {
    if (const std::optional<std::string> why = rejection(tls->ssl())) {
      return ConnectionCloseReason::Error{fmt::format("{}: {}", loss.text, *why)};
    }
  }
  return ConnectionCloseReason::Error{loss.text};
}

void QuicConnection::fail_connection(Nanos now, std::string message) {
  close_with(now, kFailureCloseCode, "stream send failed",
             ConnectionCloseReason::Error{std::move(message)});
}

void QuicConnection::close_with(Nanos now, std::uint64_t code, std::string_view text,
                                ConnectionCloseReason reason) {
  // Makes a second close harmless: the engine is not told again and the first reason stays.
  if (!is_live()) return;
  engine_->close(now, code, text);
  if (session_) session_->abandon();
  if (!close_reason_) close_reason_ = std::move(reason);
  streams_.shut_down();
  state_ = ConnectionState::Closing;
}

}  // namespace corvane::quic
