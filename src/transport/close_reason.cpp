/*
 * Turns a close reason into readable text with one lambda per kind; only `Remote` formats a value,
 * its code, and `Error` hands back its own text unchanged.
 */
#include "transport/close_reason.h"

#include "core/format.h"

namespace corvane {

std::string to_string(const ConnectionCloseReason& reason) {
  using Reason = ConnectionCloseReason;
  return match(
      reason, [](Reason::Local) -> std::string { return "closed locally"; },
      [](Reason::Remote r) { return fmt::format("closed by the peer (code {})", r.code); },
      [](Reason::TimedOut) -> std::string { return "timed out"; },
      [](Reason::Stalled) -> std::string { return "the peer stopped reading"; },
      [](const Reason::Error& r) { return r.text; });
}

}  // namespace corvane
