/*
 * Turns a session's failure into the reason that its connection closes with, using the error's
 * text where no more specific reason fits.
 */
#include "transport/secure_mux/error.h"

namespace corvane::secure_mux {

ConnectionCloseReason SessionError::close_reason() const {
  if (const auto* go_away = as<RemoteGoAway>()) return ConnectionCloseReason::Remote{go_away->code};
  // Only a keepalive timeout counts as the connection timing out; other Yamux errors fall through
  // to the text below.
  if (const auto* muxer = as<Yamux>();
      muxer && muxer->error.is<yamux::YamuxError::KeepaliveTimeout>()) {
    return ConnectionCloseReason::TimedOut{};
  }
  return ConnectionCloseReason::Error{to_string(*this)};
}

std::string to_string(const SessionError& error) {
  using E = SessionError;
  return match(
      error, [](const E::Yamux& e) { return to_string(e.error); },
      [](const E::Upgrade& e) { return e.message; },
      [](const E::Negotiating&) { return std::string("session is still negotiating"); },
      [](const E::UnknownSubstream& e) { return fmt::format("unknown substream {}", e.stream); },
      [](const E::RemoteGoAway& e) {
        // `close_reason` handles this kind before it asks for text, so the wording serves other
        // callers.
        return fmt::format("remote closed the Yamux session with code {}", e.code);
      });
}

}  // namespace corvane::secure_mux
