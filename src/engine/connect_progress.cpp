// How connections, failed dials and the events of NAT traversal move the attempts on.
#include <algorithm>
#include <utility>

#include "engine/connect_engine.h"

namespace corvane::engine {

using nat::NatEvent;
using swarm::SwarmEvent;

bool ConnectEngine::observe(const SwarmEvent& event, Millis now) {
  if (const auto* established = event.as<SwarmEvent::ConnectionEstablished>()) {
    unannounced_.erase(established->connection);
    peer_connected(established->peer, established->connection, now);
  } else if (const auto* replaced = event.as<SwarmEvent::ConnectionReplaced>()) {
    unannounced_.erase(replaced->new_connection);
    provisional_ended(replaced->old_connection);
    peer_connected(replaced->peer, replaced->new_connection, now);
  } else if (const auto* closed = event.as<SwarmEvent::ConnectionClosed>()) {
    provisional_ended(closed->connection);
  } else if (const auto* failure = event.as<SwarmEvent::DialFailed>()) {
    return dial_failed(*failure);
  }
  return false;
}

void ConnectEngine::route() {
  while (auto event = legs_ ? legs_->poll_agent_event() : std::nullopt) {
    if (apply(*event)) nat_events_.push_back(std::move(*event));
  }
  release_held();
}

void ConnectEngine::peer_connected(const PeerId& peer, ConnectionId connection, Millis now) {
  // Events arrive in batches, so the connection manager may be further on than this one.
  const ConnectionId current = swarm_.state().connection_id(peer).value_or(connection);
  if (current != connection) {
    forget_dial(peer, connection);
    unannounced_.insert(current);
  }
  const std::optional<ConnectOutcome> outcome = outcome_over(current);
  if (!outcome) return;
  const bool retain = retains_other_dials(peer, current);
  forget_dial(peer, current);
  if (const auto* relayed = outcome->as<ConnectOutcome::Relayed>()) {
    relayed_path_found(peer, *relayed);
  } else {
    direct_path_found(peer, current, retain, now);
  }
}

/// Whether another dial of ours could still win the race against this direct connection. Against
/// one that the peer dialled it wins only if our identifier is the smaller.
bool ConnectEngine::retains_other_dials(const PeerId& peer, ConnectionId connection) const {
  if (swarm_.local_peer() < peer) return true;
  if (const auto outbound = swarm_.state().is_outbound(connection)) return *outbound;
  return unowned_.is_retained(peer, connection) ||
         std::ranges::any_of(attempts_, [connection](const auto& entry) {
           return entry.second.dials.contains(connection);
         });
}

void ConnectEngine::forget_dial(const PeerId& peer, ConnectionId connection) {
  unowned_.forget(peer, connection);
  for (auto& [id, attempt] : attempts_) {
    if (attempt.peer == peer) attempt.dials.erase(connection);
  }
}

void ConnectEngine::relayed_path_found(const PeerId& peer, const ConnectOutcome::Relayed& relayed) {
  for (auto next = attempts_.begin(); next != attempts_.end();) {
    const auto it = next++;
    Attempt& attempt = it->second;
    if (attempt.peer != peer) continue;
    if (attempt.leg) attempt.leg->provisional = relayed;
    if (!attempt.leg || attempt.settles_relayed()) settle(it, relayed);
  }
}

void ConnectEngine::direct_path_found(const PeerId& peer, ConnectionId connection, bool retain,
                                      Millis now) {
  if (retain) {
    unowned_.extend(peer, now);
  } else {
    unowned_.abort_retained(peer);
  }
  for (auto next = attempts_.begin(); next != attempts_.end();) {
    const auto it = next++;
    Attempt& attempt = it->second;
    if (attempt.peer != peer) continue;
    if (retain) {
      for (const auto& [dial, addr] : std::exchange(attempt.dials, {})) {
        unowned_.retain(peer, dial, now);
      }
    }
    settle(it, ConnectOutcome::Direct{connection});
  }
}

void ConnectEngine::provisional_ended(ConnectionId connection) {
  if (!connection.is_circuit()) return;
  for (auto& [id, attempt] : attempts_) {
    std::optional<RelayLeg>& leg = attempt.leg;
    if (leg && leg->provisional && leg->provisional->connection == connection) {
      leg->provisional.reset();
    }
  }
}

bool ConnectEngine::dial_failed(const SwarmEvent::DialFailed& failure) {
  if (unowned_.forget(failure.target.peer_id(), failure.connection)) return true;
  for (auto it = attempts_.begin(); it != attempts_.end(); ++it) {
    if (it->second.dials.erase(failure.connection) == 0) continue;
    it->second.candidate_failures.push_back({failure.target, failure.reason});
    settle_if_exhausted(it);
    return true;
  }
  return false;
}

/// Returns whether the event goes on to the host.
bool ConnectEngine::apply(const NatEvent& event) {
  const std::optional<ConnectId> id = connect_id_of(event);
  if (!id) return true;
  const auto it = attempts_.find(*id);
  const bool unsettled = it != attempts_.end();
  if (unsettled) apply_to(it, event);
  if (event.is<NatEvent::UpgradeStopped, NatEvent::AttemptFailed>()) return false;
  if (is_hidden_ && is_hidden_(*id)) return false;
  return unsettled || !event.is<NatEvent::HolePunchFailed>();
}

void ConnectEngine::apply_to(Attempts::iterator it, const NatEvent& event) {
  Attempt& attempt = it->second;
  std::optional<RelayLeg>& leg = attempt.leg;
  std::vector<RelayFailure>& failures = attempt.relay_failures;
  match(
      event,
      [&](const NatEvent::RelayLegStarted& started) {
        attempt.route_tried = true;
        if (leg) leg->relay = started.relay;
      },
      [&](const NatEvent::RelayLegFailed& failed) {
        if (leg) leg->relay = failed.relay;
        failures.push_back({failed.relay, failed.error.text});
      },
      [&](const NatEvent::UpgradeStopped&) {
        if (leg && leg->provisional) settle(it, *leg->provisional);
      },
      [&](const NatEvent::AttemptFailed& failed) {
        RelayFailure failure{leg ? leg->relay : std::nullopt, failed.error.text};
        if (failures.empty() || failures.back() != failure) failures.push_back(std::move(failure));
        leg.reset();
        settle_if_exhausted(it);
      },
      [](const auto&) {});
}

}  // namespace corvane::engine
