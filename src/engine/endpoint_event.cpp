/*
 * Turns the connection manager's events into the host's event type by moving them, and finds the
 * peer that a stream event names.
 */
#include "engine/endpoint_event.h"

#include <concepts>
#include <utility>

namespace corvane::engine {
namespace {

/// An `EndpointError` is not one: its stream is optional.
template <class Kind>
concept StreamEvent = std::same_as<decltype(Kind::stream), StreamId>;

}  // namespace

EndpointEvent from_swarm(swarm::SwarmEvent&& event, ProtocolTable& protocols) {
  return match(
      event,
      [&](swarm::SwarmEvent::StreamReady& ready) -> EndpointEvent {
        // Interned before `ready` is moved away, because the name is read from it. A full table
        // costs the number, not the event.
        const ProtocolId id = protocols.try_intern(ready.protocol).value_or(kNoProtocolId);
        return EndpointEvent::StreamReady{std::move(ready), id};
      },
      [](auto& kind) -> EndpointEvent { return std::move(kind); });
}

const PeerId* stream_peer_of(const EndpointEvent& event, StreamKey key) {
  return match(event, [key]<class Kind>(const Kind& kind) -> const PeerId* {
    // Kinds without a plain stream member are discarded at compile time and give null.
    if constexpr (StreamEvent<Kind>) {
      if (StreamKey{kind.connection, kind.stream} == key) return &kind.peer;
    }
    return nullptr;
  });
}

}  // namespace corvane::engine
