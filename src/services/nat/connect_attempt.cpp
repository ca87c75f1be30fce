/*
 * Carries one connect request from its relay leg to a direct connection. A circuit that comes up
 * is reported as the first path and, if punching is enabled, opens a time budget in which the
 * remote may start DCUtR rounds over it. Each round exchanges addresses, then dials them until a
 * deadline. A direct connection to the target ends the attempt at any stage; a spent budget ends
 * only the upgrade and leaves the circuit in use. Each input to the leg is followed by a check
 * whether it has run out of options.
 */
#include "services/nat/connect_attempt.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/containers.h"
#include "services/nat/punch_candidates.h"

namespace corvane::nat {

ConnectAttempt::ConnectAttempt(Context& cx, ConnectId id, const PeerId& target,
                               const ConnectLegs& legs)
    : id_(id),
      target_(target),
      deadline_(legs.deadline.value_or(kMaxU64)),
      leg_(cx, id, target, legs) {
  // The leg may have nothing to try from the start, in which case the attempt fails within its
  // constructor.
  fail_if_no_legs_remain(cx);
}

// Once the upgrade has begun, the leg's own timers no longer count.
Deadline ConnectAttempt::next_deadline() const {
  if (!upgrade_) return leg_.next_deadline();
  return earliest(budget_deadline(), punch_deadline_);
}

void ConnectAttempt::on_tick(Context& cx) {
  leg_.on_tick(cx);
  fail_if_no_legs_remain(cx);
  // The budget goes first: when it runs out together with the punch deadline, the upgrade stops
  // for good instead of reporting one more failed round.
  if (settle_if_budget_spent(cx) || !cx.is_due(punch_deadline_)) return;
  fail_round(cx, "hole punch window elapsed without a direct connection");
}

// --- The relay leg ---

void ConnectAttempt::on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection,
                                   std::span<const std::string> protocols) {
  leg_.on_peer_ready(cx, peer, connection);
  fail_if_no_legs_remain(cx);
  // Only asked before the first round. A remote that has already opened one has shown that it
  // speaks DCUtR, whatever its list says.
  if (upgrade_ && upgrade_->rounds() == 0 && leg_.circuit() == connection &&
      !contains(protocols, dcutr::kProtocol)) {
    stop_upgrade(cx, UpgradeStop::RemoteLacksDcutr{});
  }
}

void ConnectAttempt::on_stream_input(Context& cx, StreamKey key, const StreamInput& input) {
  leg_.on_stream_input(cx, key, input);
  fail_if_no_legs_remain(cx);
}

void ConnectAttempt::on_dial_failed(Context& cx, const DialPurpose& purpose,
                                    std::string_view reason) {
  const auto* dial = purpose.as<DialPurpose::RelayLeg>();
  // A failed punch dial does not end its round, which runs until `punch_deadline_`.
  if (!dial) return;
  leg_.on_dial_failed(cx, dial->relay, reason);
  fail_if_no_legs_remain(cx);
}

void ConnectAttempt::redrive_relay_leg(Context& cx) {
  leg_.redrive(cx);
  fail_if_no_legs_remain(cx);
}

// --- Connections ---

bool ConnectAttempt::on_connection_established(Context& cx, const PeerId& peer,
                                               ConnectionId connection, const PathKind& path) {
  if (peer != target_) return false;
  // Any direct connection to the target will do, whoever dialed it, whereas a circuit must be this
  // attempt's own.
  if (!path.is<PathKind::Relayed>()) {
    on_direct_established(cx, connection, path);
    return true;
  }
  if (leg_.circuit() != connection) return false;
  if (!established_) on_circuit_established(cx, connection);
  return true;
}

void ConnectAttempt::on_circuit_established(Context& cx, ConnectionId connection) {
  leg_.on_circuit_established();
  established_ = connection;
  if (cx.config.punches()) {
    // The window never outlasts the request. For a circuit established at 5,000 with a window of
    // 20,000 and a deadline of 12,000, it ends at 12,000 and not at 25,000.
    upgrade_.emplace(cx.now, std::min(cx.after(cx.config.punch_window_ms), deadline_));
    wait_deadline_ = upgrade_->capped(cx.after(cx.config.dcutr_wait_ms));
  }
  cx.push_event(NatEvent::AttemptPathEstablished{id_, target_, PathKind::Relayed{*leg_.relay()}});
  // Unless relaying is forced, the attempt stays open, because a direct connection may still
  // follow.
  finished_ = cx.config.force_relay;
}

void ConnectAttempt::on_direct_established(Context& cx, ConnectionId connection,
                                           const PathKind& path) {
  if (established_) {
    cx.push_event(NatEvent::PathUpgraded{id_, target_, PathKind::Relayed{*leg_.relay()}, path,
                                         *established_, connection});
  } else {
    cx.push_event(NatEvent::AttemptPathEstablished{id_, target_, path});
  }
  teardown(cx);
}

void ConnectAttempt::on_target_replaced(Context& cx, ConnectionId old_connection,
                                        ConnectionId new_connection, bool superseded) {
  if (leg_.circuit() != old_connection) return;
  if (superseded) {
    return stop_upgrade(
        cx, UpgradeStop::Superseded{"another attempt's circuit took over the peer's connection"});
  }
  leg_.on_circuit_replaced(new_connection);
  if (established_) established_ = new_connection;
  // The exchange ran over the old circuit and cannot continue. A round that is already dialing has
  // no exchange any more and goes on.
  if (dcutr_) fail_round(cx, "DCUtR circuit was replaced");
}

void ConnectAttempt::on_connection_closed(Context& cx, ConnectionId connection) {
  leg_.on_connection_closed(cx, connection);
  fail_if_no_legs_remain(cx);
  // Punch dials need no circuit, so a round that has reached them may still succeed.
  if (established_ == connection && !punch_deadline_) fail_attempt(cx);
}

// --- Hole punching ---

bool ConnectAttempt::accepts_dcutr(const PeerId& peer, ConnectionId connection) const {
  return peer == target_ && leg_.circuit() == connection && !dcutr_ && upgrade_ &&
         upgrade_->has_rounds_left();
}

void ConnectAttempt::on_dcutr_stream_opened(Context& cx, StreamKey key) {
  if (settle_if_budget_spent(cx)) return cx.reset_owned_stream(key);
  // Abandoned before the new round is counted, so the failure is reported under the old round's
  // number.
  if (punch_deadline_) abandon_round(cx, "the remote started the next round");
  dcutr_ = Exchange{key, dcutr::DcutrResponder::create(cx.shared.punch_candidates())};
  upgrade_->start_round(cx.now, cx.config.round_timeout_ms);
}

void ConnectAttempt::on_dcutr_stream_input(Context& cx, StreamKey key, const StreamInput& input) {
  // Late input from the stream of an earlier round must not touch the present one.
  if (!dcutr_ || dcutr_->key != key) return;
  if (settle_if_budget_spent(cx) || input.is<StreamInput::Ready>()) return;
  // A responder that could not be created fails the round here, on the first input after the
  // stream is ready.
  if (!dcutr_->responder) return fail_round(cx, dcutr_->responder.error().text);
  const auto* data = input.as<StreamInput::Data>();
  if (!data) return fail_round(cx, "DCUtR stream closed before SYNC");

  auto progress = dcutr_->responder->on_data(data->bytes);
  if (!progress) return fail_round(cx, std::move(progress.error().text));
  // The reply has to be sent before `punch`, which resets the stream.
  cx.send(key, std::move(progress->reply));
  if (progress->synced) punch(cx, *progress->synced);
}

void ConnectAttempt::punch(Context& cx, std::span<const Multiaddr> remote_addrs) {
  end_exchange(cx);
  // Lets the ledger credit this attempt with a direct connection that the remote's dial brings in,
  // until the window ends.
  cx.shared.ledger.expect_punch(target_, id_, upgrade_->ends_at());
  auto targets = select_punch_candidates(remote_addrs, target_, cx.config.allow_private_punch);
  if (targets.empty()) return fail_round(cx, "no dialable remote addresses in DCUtR CONNECT");

  for (Multiaddr& address : targets) {
    if (const auto target = PeerAddr::create(std::move(address), target_)) {
      // A dial that cannot start is skipped. Should none start, the punch deadline still ends the
      // round.
      std::ignore = cx.start_dial(DialPurpose::Punch{id_}, *target);
    }
  }
  punch_deadline_ = upgrade_->capped(cx.after(cx.config.blast_duration_ms));
}

void ConnectAttempt::fail_round(Context& cx, std::string reason) {
  abandon_round(cx, std::move(reason));
  // Without a circuit the remote cannot open another round. With one, the attempt waits for it as
  // long as rounds are left.
  if (!leg_.circuit()) return fail_attempt(cx);
  if (upgrade_->has_rounds_left()) return;
  stop_upgrade(cx, UpgradeStop::RoundsExhausted{upgrade_->rounds()});
}

void ConnectAttempt::abandon_round(Context& cx, std::string reason) {
  end_exchange(cx);
  punch_deadline_.reset();
  cx.abort_attempt_dials(id_, target_);
  cx.push_event(NatEvent::HolePunchFailed{id_, upgrade_->rounds(), std::move(reason)});
}

// Does nothing without an open exchange, so the endings can call it in any state.
void ConnectAttempt::end_exchange(Context& cx) {
  if (!dcutr_) return;
  cx.reset_owned_stream(dcutr_->key);
  dcutr_.reset();
  upgrade_->end_exchange();
}

Millis ConnectAttempt::budget_deadline() const {
  return upgrade_->rounds() == 0 ? wait_deadline_ : upgrade_->next_deadline();
}

bool ConnectAttempt::settle_if_budget_spent(Context& cx) {
  // Without a circuit there is no upgrade to stop; a round still dialing is then ended by its
  // punch deadline.
  if (!upgrade_ || !leg_.circuit() || !cx.is_due(budget_deadline())) return false;
  const Millis deadline = budget_deadline();
  // Tested first, since a wait or round cut short by the window ends at the same moment. The
  // subtraction saturates because the request's deadline may lie before the window's start.
  if (deadline == upgrade_->ends_at()) {
    stop_upgrade(cx, UpgradeStop::WindowElapsed{saturating_sub(deadline, upgrade_->started_at())});
  } else if (const auto& round = upgrade_->round()) {
    stop_upgrade(cx, UpgradeStop::RoundTimedOut{deadline - round->started_at, upgrade_->rounds()});
  } else {
    stop_upgrade(cx, UpgradeStop::NoRemoteDcutr{deadline - upgrade_->started_at()});
  }
  return true;
}

// --- Endings ---

void ConnectAttempt::stop_upgrade(Context& cx, UpgradeStop reason) {
  cx.push_event(NatEvent::UpgradeStopped{id_, target_, reason});
  // The circuit is given up before the leg is torn down, because the relayed connection outlives
  // the upgrade.
  leg_.release_circuit();
  cancel(cx);
}

void ConnectAttempt::fail_if_no_legs_remain(Context& cx) {
  if (leg_.is_exhausted()) fail_attempt(cx);
}

void ConnectAttempt::fail_attempt(Context& cx) {
  cancel(cx);
  cx.push_event(NatEvent::AttemptFailed{
      id_, target_,
      leg_.last_error().value_or(
          NatError{NatErrorKind::NoPath, "no dialable candidates and no relay configured"})});
}

void ConnectAttempt::settled(Context& cx, ConnectionId connection) {
  if (leg_.circuit() == connection) leg_.release_circuit();
  // After a direct settlement the remote's own punched dial may still arrive and win the race.
  if (connection.is_circuit()) cx.shared.ledger.withdraw(target_, id_);
  teardown(cx);
}

// Unlike `teardown` alone, this also withdraws the ledger's claim, so a later direct connection is
// no longer expected for this attempt.
void ConnectAttempt::cancel(Context& cx) {
  teardown(cx);
  cx.shared.ledger.withdraw(target_, id_);
}

void ConnectAttempt::teardown(Context& cx) {
  cx.abort_attempt_dials(id_, target_);
  end_exchange(cx);
  leg_.teardown(cx);
  punch_deadline_.reset();
  // Only a mark: the agent erases the attempt after the current input, so callers up the stack may
  // still use its members.
  finished_ = true;
}

}  // namespace corvane::nat
