#include "engine/connect_types.h"

#include <utility>

#include "core/format.h"

namespace corvane::engine {
namespace {

std::string candidate_summary(const std::vector<CandidateFailure>& candidates) {
  std::string text;
  for (const auto& [address, reason] : candidates) {
    text += fmt::format("{}{} ({})", text.empty() ? "" : "; ", address, reason);
  }
  return text;
}

std::string relay_summary(const std::vector<RelayFailure>& relays) {
  std::string text;
  for (const auto& [relay, reason] : relays) {
    text += relay ? fmt::format("; relay {}: {}", *relay, reason) : "; relay: " + reason;
  }
  return text;
}

std::string headline(const ConnectFailure& failure) {
  if (failure.kind == ConnectFailure::Kind::DeadlineElapsed) {
    return fmt::format("connect deadline elapsed after {} ms", failure.elapsed_ms);
  }
  if (failure.kind == ConnectFailure::Kind::EveryRouteFailed) {
    return "every route failed: " + candidate_summary(failure.candidates);
  }
  if (!failure.candidates.empty()) {
    return "no usable route: " + candidate_summary(failure.candidates);
  }
  return failure.relays.empty() ? "no usable route: no known addresses and no relay configured"
                                : "no usable route: no known addresses";
}

}  // namespace

Result<ConnectTarget, ConnectTargetError> ConnectTarget::try_from(std::vector<PeerAddr> addrs) {
  if (addrs.empty()) {
    return fail(ConnectTargetErrorKind::Empty,
                "a Connection target needs at least one complete peer address");
  }
  const PeerId peer = addrs.front().peer_id();
  for (const PeerAddr& addr : addrs) {
    if (addr.peer_id() != peer) {
      return fail(ConnectTargetErrorKind::DifferentPeers,
                  "addresses name different peers: {} and {}", peer, addr.peer_id());
    }
  }
  return ConnectTarget{peer, std::move(addrs)};
}

std::string to_string(const ConnectFailure& failure) {
  return headline(failure) + relay_summary(failure.relays);
}

std::optional<ConnectionId> connection_of(const ConnectOutcome& outcome) {
  return match(outcome, [](const auto& kind) -> std::optional<ConnectionId> {
    if constexpr (requires { kind.connection; }) return kind.connection;
    return std::nullopt;
  });
}

}  // namespace corvane::engine
