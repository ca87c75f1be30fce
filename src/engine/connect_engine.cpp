// The start and the end of an attempt. What moves it in between is in connect_progress.cpp.
#include "engine/connect_engine.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace corvane::engine {
namespace {

/// Returns the addresses that can be dialled now, and notes the others in the attempt.
std::vector<PeerAddr> expand_all(Attempt& attempt, std::vector<PeerAddr> addrs,
                                 Expander& expander) {
  std::vector<PeerAddr> dialable;
  for (PeerAddr& addr : addrs) {
    match(
        expander.expand(addr),
        [&](Expansion::Ready ready) {
          std::ranges::move(ready.addrs, std::back_inserter(dialable));
        },
        [&](Expansion::Pending) { attempt.pending_names.push_back(std::move(addr)); },
        [&](Expansion::Invalid invalid) {
          attempt.candidate_failures.push_back({std::move(addr), std::move(invalid.reason)});
        });
  }
  return dialable;
}

}  // namespace

ConnectId ConnectEngine::admit(ConnectRequest request, Expander& expander, Timestamp now) {
  const ConnectId id{std::exchange(next_id_, saturating_add(next_id_, 1))};
  const PeerId& peer = request.peer;
  const auto current = swarm_.state().connection_id(peer);
  if (auto outcome = current ? outcome_over(*current) : std::nullopt) {
    push_outcome({id, peer, std::move(*outcome)});
    return id;
  }

  const Millis deadline = saturating_add(now.monotonic_ms, connect_timeout_ms_);
  const auto it =
      attempts_.emplace(id, Attempt{peer, now.monotonic_ms, deadline, relay_leg_for(request)})
          .first;
  Attempt& attempt = it->second;
  if (!attempt.leg || attempt.leg->mode != RelayLegMode::Forced) {
    dial_all(attempt, expand_all(attempt, std::move(request.addrs), expander));
  }

  if (!attempt.leg && !attempt.has_direct_work()) {
    settle_if_exhausted(it);
  } else if (legs_) {
    legs_->connect(id, peer,
                   {.deadline = deadline,
                    .target_addrs = std::move(request.known_addrs),
                    .direct_pending = attempt.has_direct_work(),
                    .relay_allowed = request.relay_allowed},
                   now);
  }
  return id;
}

void ConnectEngine::cancel(ConnectId id, Timestamp now) {
  const auto it = attempts_.find(id);
  if (it == attempts_.end()) return;
  settle(it, ConnectOutcome::Cancelled{});
  if (legs_) legs_->cancel(id, now);
}

void ConnectEngine::expire(Millis now) {
  unowned_.expire(now);
  while (!attempts_.empty() && attempts_.begin()->second.deadline_ms <= now) {
    time_out(attempts_.begin(), now);
  }
  release_held();
}

void ConnectEngine::resolved(const NameAnswers& answers) {
  if (answers.empty()) return;
  for (auto it = attempts_.begin(); it != attempts_.end();) {
    take_answers(it->second, answers);
    settle_if_exhausted(it++);
  }
}

std::optional<ConnectSettled> ConnectEngine::pop_terminal(Timestamp now) {
  if (outcomes_.empty() || outcomes_.front().held) return std::nullopt;
  ConnectSettled settled = pop_front(outcomes_)->settled;
  if (legs_) legs_->settled(settled.connect_id, connection_of(settled.outcome), now);
  return settled;
}

Deadline ConnectEngine::next_deadline() const {
  if (!outcomes_.empty()) return 0;
  if (attempts_.empty()) return unowned_.next_deadline();
  return earliest(attempts_.begin()->second.deadline_ms, unowned_.next_deadline());
}

std::optional<RelayLeg> ConnectEngine::relay_leg_for(const ConnectRequest& request) const {
  if (!legs_ || !request.relay_allowed || legs_->config().relays.empty()) return std::nullopt;
  if (legs_->config().force_relay) return RelayLeg{RelayLegMode::Forced};
  return RelayLeg{legs_->config().dcutr ? RelayLegMode::Upgrade : RelayLegMode::Fallback};
}

void ConnectEngine::dial_all(Attempt& attempt, std::vector<PeerAddr> addrs) {
  for (PeerAddr& addr : addrs) {
    if (const auto dial = swarm_.dial(addr)) {
      attempt.dials.insert_or_assign(*dial, std::move(addr));
      attempt.route_tried = true;
    } else {
      attempt.candidate_failures.push_back({std::move(addr), to_string(dial.error())});
    }
  }
}

void ConnectEngine::take_answers(Attempt& attempt, const NameAnswers& answers) {
  for (PeerAddr& target : std::exchange(attempt.pending_names, {})) {
    std::optional<Resolution> answer = answer_for(target, answers);
    if (!answer) {
      attempt.pending_names.push_back(std::move(target));
    } else if (*answer) {
      dial_all(attempt, std::move(**answer));
    } else {
      attempt.candidate_failures.push_back({std::move(target), std::move(answer->error())});
    }
  }
}

void ConnectEngine::time_out(Attempts::iterator it, Millis now) {
  Attempt& attempt = it->second;
  if (attempt.leg && attempt.leg->provisional) return settle(it, *attempt.leg->provisional);

  ConnectFailure failure{ConnectFailure::Kind::DeadlineElapsed,
                         std::move(attempt.candidate_failures), std::move(attempt.relay_failures),
                         saturating_sub(now, attempt.started_at_ms)};
  for (const auto& [dial, addr] : attempt.dials) {
    failure.candidates.push_back({addr, "connect deadline elapsed"});
  }
  for (const PeerAddr& addr : attempt.pending_names) {
    failure.candidates.push_back({addr, "connect deadline elapsed while resolving the name"});
  }
  if (attempt.leg) failure.relays.push_back({attempt.leg->relay, "relay leg still pending"});
  settle(it, ConnectOutcome::Failed{std::move(failure)});
}

/// The success that the connection makes; nothing for a circuit whose address names no relay.
std::optional<ConnectOutcome> ConnectEngine::outcome_over(ConnectionId connection) const {
  if (!connection.is_circuit()) return ConnectOutcome::Direct{connection};
  const PathKind path = swarm_.state().connection_path(connection);
  const auto* relayed = path.as<PathKind::Relayed>();
  if (!relayed) return std::nullopt;
  return ConnectOutcome::Relayed{relayed->relay, connection};
}

void ConnectEngine::settle_if_exhausted(Attempts::iterator it) {
  Attempt& attempt = it->second;
  if (attempt.settles_relayed()) return settle(it, *attempt.leg->provisional);
  if (attempt.leg || attempt.has_direct_work()) return;
  const auto kind = attempt.route_tried ? ConnectFailure::Kind::EveryRouteFailed
                                        : ConnectFailure::Kind::NoUsableRoute;
  settle(it, ConnectOutcome::Failed{
                 {kind, std::move(attempt.candidate_failures), std::move(attempt.relay_failures)}});
}

/// Aborts the dials that the attempt still owns.
void ConnectEngine::settle(Attempts::iterator it, ConnectOutcome outcome) {
  for (const auto& [dial, addr] : it->second.dials) unowned_.abort(dial);
  push_outcome({it->first, it->second.peer, std::move(outcome)});
  attempts_.erase(it);
}

void ConnectEngine::push_outcome(ConnectSettled settled) {
  const bool held = connection_of(settled.outcome).has_value();
  if (held) ++held_count_;
  outcomes_.push_back({std::move(settled), held});
}

void ConnectEngine::release_held() {
  if (held_count_ == 0) return;
  for (auto& [settled, held] : outcomes_) {
    if (!held) continue;
    const ConnectionId connection = connection_of(settled.outcome).value();
    if (unannounced_.contains(connection)) continue;
    if (settled.outcome.is<ConnectOutcome::Direct>() && legs_ && legs_->is_punched(connection)) {
      settled.outcome = ConnectOutcome::Punched{connection};
    }
    held = false;
    --held_count_;
  }
}

}  // namespace corvane::engine
