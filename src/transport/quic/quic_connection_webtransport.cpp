// The part of a connection that stands between a WebTransport session and the stream table.

#include <utility>

#include "transport/quic/quic_connection.h"
#include "transport/quic/webtransport/session.h"
#include "transport/quic/webtransport_listener.h"

namespace corvane::quic {

// The endpoint is extended before `authenticated` copies it into an event, so that the application
// sees a WebTransport address. The deadline saturates because the timeout has no upper limit:
// 10'000 ms is ten seconds from `now`, and a huge value means the end of time instead of wrapping
// into the past.
void QuicConnection::start_session(Nanos now) {
  endpoint_.remote_addr.push(Protocol::WebTransport{});
  session_ = std::make_unique<WtSession>(
      engine_->streams(),
      WtSessionConfig{
          .context = listener_->certificates.context(),
          .entropy = listener_->entropy,
          .handshake_deadline =
              saturating_add(now, saturating_mul(listener_->handshake_timeout_ms, kNanosPerMilli)),
          .client_accepts_datagrams = engine_->peer_accepts_datagrams(),
      });
  streams_.follow(*session_);
  // The CONNECT and Noise streams come on top of the application's.
  engine_->streams().set_max_bidi_streams(saturating_add(listener_->max_streams, 2));
}

void QuicConnection::handle_session_events(Nanos now) {
  if (!session_) return;
  while (auto event = session_->poll_event()) {
    match(
        *event,
        [&](const WtEvent::Authenticated& client) {
          // With `max_streams` at 128, the limit was 130 during the handshake and is 129 from here
          // on.
          engine_->streams().set_max_bidi_streams(saturating_add(listener_->max_streams, 1));
          authenticated(client.peer, client.handshake_hash);
        },
        [&](WtEvent::Stream& handed) { streams_.admit(handed.stream, std::move(handed.held)); },
        [&](WtEvent::Close& close) {
          if (!close_reason_) close_reason_ = std::move(close.reason);
          state_ = ConnectionState::Closing;
          streams_.abort_all();
          session_->start_closing(now, engine_->stats().smoothed_rtt);
        },
        [&](WtEvent::End& end) {
          if (end.reason) return close_with(now, end.code, end.text, *std::move(end.reason));
          // After a `Close` event the state is Closing, in which `close_with` returns early, so
          // the engine has to be told directly.
          engine_->close(now, end.code, end.text);
        });
  }
}

void QuicConnection::hurry_close() {
  // Without a session there is nothing to cut short, as `close` has already closed the engine.
  if (session_) session_->hurry();
}

}  // namespace corvane::quic
