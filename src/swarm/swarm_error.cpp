/*
 * Turns the refusals of the connection manager and the failures of its driver into one-line texts.
 * Each overload picks a handler by the kind that the error holds, and the handler formats the
 * fields stored there. The driver's overload passes a wrapped refusal to the manager's overload,
 * so it reads the same from either side.
 */
#include "swarm/swarm_error.h"

#include "core/format.h"
#include "protocol/multistream/multistream_select.h"

namespace corvane::swarm {

std::string to_string(const SwarmError& error) {
  return match(
      error,
      [](const SwarmError::PeerNotConnected& e) {
        return fmt::format("peer {} is not connected", e.peer);
      },
      [](const SwarmError::ProtocolNotRegistered& e) {
        return fmt::format("user protocol '{}' is not registered", e.protocol);
      },
      [](const SwarmError::ReservedProtocol& e) {
        return fmt::format("protocol '{}' is reserved for the swarm's built-in handlers",
                           e.protocol);
      },
      [](const SwarmError::ProtocolTooLong& e) {
        // The error keeps only the length, so the identifier itself cannot be shown. The limit
        // comes from the negotiation code's own constant, so the text follows it if it changes.
        return fmt::format(
            "a protocol identifier of {} bytes is longer than the {} bytes that negotiation allows",
            e.len, multistream::kMaxProtocolLen);
      },
      [](const SwarmError::ZeroDeadline& e) {
        return fmt::format(
            "the `{}` deadline is 0 ms; set it above zero, or omit it to keep its default", e.name);
      },
      [](const SwarmError::ProtocolNotSupported& e) {
        return fmt::format("peer {} does not support user protocol '{}'", e.peer, e.protocol);
      },
      [](const SwarmError::StreamNotActive& e) {
        return fmt::format("user stream {} on connection {} for peer {} is not active", e.stream,
                           e.connection, e.peer);
      },
      [](const SwarmError::StreamNegotiating& e) {
        return fmt::format("user stream {} on connection {} is still negotiating", e.stream,
                           e.connection);
      },
      [](const SwarmError::Ping& e) { return fmt::format("ping error: {}", e.text); },
      [](const SwarmError::StreamClosing& e) {
        return fmt::format("user stream {} on connection {} is closing its write side", e.stream,
                           e.connection);
      },
      [](const SwarmError::StreamFull& e) {
        // Only the count goes into the text: with 10 bytes left over it ends in "10 bytes unsent".
        // The bytes themselves stay in the error for the caller to write later.
        return fmt::format("user stream {} on connection {} is full; {} bytes unsent", e.stream,
                           e.connection, e.unsent.size());
      });
}

std::string to_string(const DriverError& error) {
  // The transport handler names its return type and the entropy handler wraps its literal, so that
  // all of them return std::string.
  return match(
      error,
      [](const DriverError::SendFull& e) {
        return fmt::format("stream {} on connection {} is full; {} bytes unsent", e.stream,
                           e.connection, e.unsent.size());
      },
      [](const DriverError::Transport& e) -> std::string { return to_string(e.error); },
      [](const DriverError::Swarm& e) { return to_string(e.error); },
      [](const DriverError::Invariant& e) {
        return fmt::format("swarm driver invariant violated: {}", e.detail);
      },
      [](const DriverError::Entropy&) { return std::string("entropy source failed"); });
}

}  // namespace corvane::swarm
