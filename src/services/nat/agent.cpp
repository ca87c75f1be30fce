#include "services/nat/agent.h"

#include <algorithm>
#include <utility>

#include "core/containers.h"

namespace corvane::nat {
namespace {

std::uint64_t fnv1a(ByteSpan bytes) {
  std::uint64_t hash = 0xcbf29ce484222325;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001b3;
  return hash;
}

}  // namespace

NatAgent::NatAgent(const PeerId& local_peer, NatConfig config,
                   std::optional<std::uint64_t> jitter_seed)
    : shared_{.local_peer = local_peer, .config = std::move(config)},
      prober_(shared_.config),
      reservations_(shared_.config, jitter_seed.value_or(fnv1a(local_peer.as_bytes()))) {}

bool NatAgent::is_punched(ConnectionId connection) const {
  const PathRecord* record = shared_.ledger.record(connection);
  return record && record->path.is<PathKind::Punched>();
}

void NatAgent::connect(NatSwarm& swarm, ConnectId id, const PeerId& target, const ConnectLegs& legs,
                       Timestamp now) {
  Context cx(shared_, swarm, now);
  attempts_.try_emplace(id, cx, id, target, legs);
  reap_done();
}

void NatAgent::cancel(NatSwarm& swarm, ConnectId id, Timestamp now) {
  end_attempt(swarm, id, std::nullopt, now);
}

void NatAgent::settled(NatSwarm& swarm, ConnectId id, std::optional<ConnectionId> connection,
                       Timestamp now) {
  std::erase_if(shared_.events, [&](const NatEvent& event) {
    return connect_id_of(event) == id &&
           event.is<NatEvent::HolePunchFailed, NatEvent::UpgradeStopped, NatEvent::AttemptFailed>();
  });
  end_attempt(swarm, id, connection, now);
}

void NatAgent::end_attempt(NatSwarm& swarm, ConnectId id, std::optional<ConnectionId> settled_on,
                           Timestamp now) {
  Context cx(shared_, swarm, now);
  if (ConnectAttempt* attempt = find_value(attempts_, id)) {
    settled_on ? attempt->settled(cx, *settled_on) : attempt->cancel(cx);
  }
  // Others may have been waiting for the relay dial that has ended with it.
  for_each_attempt([&](ConnectAttempt& other) { other.redrive_relay_leg(cx); });
  reap_done();
}

void NatAgent::resume(NatSwarm& swarm, Timestamp now) {
  Context cx(shared_, swarm, now);
  reservations_.resume(cx, reachability());
}

bool NatAgent::handle(NatSwarm& swarm, const SwarmEvent& event, Timestamp now) {
  shared_.held.observe(event);
  Context cx(shared_, swarm, now);
  const std::optional<StreamKey> key = stream_of(event);
  if (key && !event.is<SwarmEvent::StreamReady>() && !shared_.streams.contains(*key)) return false;

  const bool consumed = dispatch(cx, event);
  reap_done();
  return consumed;
}

Deadline NatAgent::next_deadline() const {
  Deadline deadline = earliest(prober_.next_deadline(), reservations_.next_deadline(),
                               shared_.ledger.next_deadline());
  for (const auto& [id, attempt] : attempts_)
    deadline = earliest(deadline, attempt.next_deadline());
  for (const auto& [id, circuit] : inbound_) deadline = earliest(deadline, circuit.next_deadline());
  return deadline;
}

void NatAgent::handle_tick(NatSwarm& swarm, Timestamp now) {
  std::erase_if(shared_.punch_failures_reported, [&](const auto& reported) {
    return std::ranges::none_of(
        inbound_, [&](const auto& entry) { return entry.second.remote() == reported.first; });
  });

  Context cx(shared_, swarm, now);
  for_each_attempt([&](ConnectAttempt& attempt) { attempt.on_tick(cx); });
  prober_.on_tick(cx);
  reservations_.sync(cx, reachability());
  for (auto& [id, circuit] : inbound_) circuit.on_tick(cx);
  shared_.ledger.on_tick(cx.now);
  reap_done();
}

bool NatAgent::deferred_dial_wanted(NatToken token, Timestamp now) {
  const DialPurpose* purpose = find_value(shared_.parked_dials, token);
  if (!purpose) return false;
  const SessionDial* session = find_value(shared_.session_dials, token);
  if (purpose->is<DialPurpose::Punch>() || (session && now.monotonic_ms < session->expires_at)) {
    return true;
  }
  shared_.parked_dials.erase(token);
  shared_.session_dials.erase(token);
  return false;
}

void NatAgent::dial_result(NatSwarm& swarm, NatToken token,
                           const Result<ConnectionId, std::string>& result, Timestamp now) {
  auto purpose = take_value(shared_.parked_dials, token);
  if (!purpose) return;
  Context cx(shared_, swarm, now);
  const std::optional<ConnectId> attempt = attempt_of(*purpose);
  if (!result) {
    finish_dial_failure(cx, {token, std::move(*purpose)}, result.error());
  } else if (attempt && !attempts_.contains(*attempt)) {
    cx.push_action(NatAction::CloseConnection{*result});
    shared_.session_dials.erase(token);
  } else {
    shared_.ledger.note_dial(*result, {token, std::move(*purpose)});
  }
  reap_done();
}

void NatAgent::finish_dial_failure(Context& cx, const PathLedger::Dial& dial,
                                   std::string_view reason) {
  const std::optional<ConnectId> owner = attempt_of(dial.purpose);
  if (const auto session = take_value(shared_.session_dials, dial.token)) {
    for_each_attempt([&](ConnectAttempt& attempt) {
      const PeerId* relay = attempt.leg().relay();
      if (attempt.id() != owner && relay && *relay == session->peer) attempt.redrive_relay_leg(cx);
    });
  }

  if (const auto* probe = dial.purpose.as<DialPurpose::Probe>()) {
    prober_.on_dial_failed(cx, probe->server);
  } else if (const auto* reservation = dial.purpose.as<DialPurpose::Reservation>()) {
    reservations_.on_dial_failed(cx, reservation->relay);
  } else if (ConnectAttempt* attempt = find_value(attempts_, *owner)) {
    attempt->on_dial_failed(cx, dial.purpose, reason);
  }
}

void NatAgent::punch_send_failed(const NatAction::Punch& punch, std::string reason) {
  // Rounds count from 1, so a new entry never matches.
  if (std::exchange(shared_.punch_failures_reported[punch.peer], punch.round) == punch.round)
    return;
  shared_.events.push_back(NatEvent::InboundHolePunchSendFailed{punch.peer, punch.round,
                                                                punch.target, std::move(reason)});
}

std::optional<NatAction> NatAgent::poll_action() { return pop_front(shared_.actions); }

std::optional<NatEvent> NatAgent::poll_event() { return pop_front(shared_.events); }

void NatAgent::reap_done() {
  std::erase_if(attempts_, [](const auto& entry) { return entry.second.is_finished(); });
  std::erase_if(inbound_, [](const auto& entry) { return entry.second.is_done(); });
}

}  // namespace corvane::nat
