/*
 * Finds an event's connection by testing at compile time whether its kind has a field named
 * `conn`.
 */
#include "transport/event.h"

namespace corvane {

std::optional<ConnectionId> connection_of(const TransportEvent& event) {
  return match(event, [](const auto& e) -> std::optional<ConnectionId> {
    // A kind that names this field differently still compiles, but yields nothing.
    if constexpr (requires { e.conn; }) {
      return e.conn;
    } else {
      return std::nullopt;
    }
  });
}

}  // namespace corvane
