/*
 * Renders a BindError as one line of text: a prefix for the part that failed, then the cause in
 * its own words.
 */
#include "engine/bind_error.h"

#include "core/format.h"

namespace corvane::engine {

std::string to_string(const BindError& error) {
  // One lambda for each alternative and no catch-all, so a new one in BindErrorKinds needs its
  // text here. Options gets no prefix.
  return match(
      error, [](const BindError::Options& e) { return e.text; },
      [](const BindError::Swarm& e) { return fmt::format("swarm configuration: {}", e.error); },
      [](const BindError::Entropy& e) { return fmt::format("entropy: {}", e.error); },
      [](const BindError::Nat& e) { return fmt::format("NAT configuration: {}", e.error); },
      [](const BindError::Discovery& e) {
        return fmt::format("discovery configuration: {}", e.error);
      },
      [](const BindError::Gossipsub& e) {
        return fmt::format("gossipsub configuration: {}", e.error);
      },
      [](const BindError::MdnsConfig& e) { return fmt::format("mDNS configuration: {}", e.error); },
      [](const BindError::MdnsSockets& e) { return fmt::format("mDNS sockets: {}", e.error); },
      [](const BindError::Quic& e) { return fmt::format("QUIC transport: {}", e.error); },
      [](const BindError::Listen& e) { return fmt::format("listen: {}", e.error); },
      [](const BindError::Io& e) {
        // With the context that open_poll gives first, this starts "opening the readiness poll
        // failed", then the kind of error in brackets.
        return fmt::format("{} failed ({}): {}", e.context, e.error.kind(), e.error);
      },
      [](const BindError::Invariant& e) {
        return fmt::format("endpoint construction invariant violated: {}", e.text);
      });
}

}  // namespace corvane::engine
