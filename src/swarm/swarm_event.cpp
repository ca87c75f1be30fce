/*
 * Answers which peer and which stream an event concerns, by testing at compile time which fields
 * each kind has. One peer lookup serves both reading and renaming, and the stream lookup underlies
 * the match against a given stream.
 */
#include "swarm/swarm_event.h"

#include <concepts>
#include <type_traits>

#include "core/result.h"

namespace corvane::swarm {
namespace {

template <class Peer, class Event>
Peer* find_peer(Event& event) {
  return match(event, []<class Kind>(Kind& kind) -> Peer* {
    // Tested first because this peer is optional: the next branch would return the address of the
    // optional. Const is stripped since Kind is const for a const event.
    if constexpr (std::same_as<std::remove_const_t<Kind>, SwarmEvent::EndpointError>) {
      return kind.peer ? &*kind.peer : nullptr;
    } else if constexpr (requires { kind.peer; }) {
      return &kind.peer;
    } else {
      return nullptr;
    }
  });
}

}  // namespace

std::string_view to_string(IdentifyFailure failure) {
  switch (failure) {
    case IdentifyFailure::TimedOut: return "identify timed out";
    case IdentifyFailure::OpenFailed: return "identify stream failed to open";
    case IdentifyFailure::Rejected: return "identify rejected by the peer";
    case IdentifyFailure::ClosedEarly: return "identify stream closed before the reply";
    case IdentifyFailure::Malformed: return "identify reply malformed";
  }
  broken_invariant("unknown identify failure");
}

const PeerId* peer_of(const SwarmEvent& event) { return find_peer<const PeerId>(event); }

std::optional<StreamKey> stream_of(const SwarmEvent& event) {
  return match(event, []<class Kind>(const Kind& kind) -> std::optional<StreamKey> {
    // The exact type keeps out EndpointError, whose stream is optional. Without the inner
    // requires, the comparison would only have to compile, not hold.
    if constexpr (requires { requires std::same_as<decltype(Kind::stream), StreamId>; }) {
      return StreamKey{kind.connection, kind.stream};
    } else {
      return std::nullopt;
    }
  });
}

bool matches_stream(const SwarmEvent& event, const PeerId& peer, ConnectionId connection,
                    StreamId stream) {
  // The stream is compared first: a match proves a kind with a plain peer field, so the pointer is
  // not null.
  return stream_of(event) == StreamKey{connection, stream} && *peer_of(event) == peer;
}

void rename_peer(SwarmEvent& event, const PeerId& from, const PeerId& to) {
  if (PeerId* peer = find_peer<PeerId>(event); peer && *peer == from) *peer = to;
}

}  // namespace corvane::swarm
