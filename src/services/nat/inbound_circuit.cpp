#include "services/nat/inbound_circuit.h"

#include <algorithm>
#include <utility>

#include "services/nat/punch_candidates.h"

namespace corvane::nat {

InboundCircuit::InboundCircuit(const Context& cx, InboundId id, const PeerId& relay,
                               StreamKey stop_stream)
    : id_(id),
      relay_(relay),
      stop_stream_(stop_stream),
      phase_(Phase::Answering{cx.after(cx.config.relay_acquire_timeout_ms)}) {}

Deadline InboundCircuit::next_deadline() const {
  return match(
      phase_, [](const Phase::Answering& phase) -> Deadline { return phase.deadline; },
      [](const Phase::Promoted& phase) -> Deadline { return phase.deadline; },
      [](const Phase::Upgrading& phase) -> Deadline {
        if (!phase.blast) return phase.window.next_deadline();
        return phase.blast->has_burst_left() ? phase.blast->next_at : phase.blast->ends_at;
      },
      [](const Phase::Done&) -> Deadline { return std::nullopt; });
}

void InboundCircuit::on_tick(Context& cx) {
  if (!cx.is_due(next_deadline())) return;
  if (phase_.is<Phase::Promoted>()) cx.push_action(NatAction::CloseConnection{*circuit_});
  auto* upgrade = phase_.as<Phase::Upgrading>();
  if (!upgrade || cx.is_due(upgrade->window.ends_at())) return finish(cx);

  if (upgrade->blast) send_due_bursts(cx, *upgrade);
  if (!upgrade->blast || cx.is_due(upgrade->blast->ends_at)) next_round(cx, *upgrade);
}

void InboundCircuit::on_stream_input(Context& cx, const StreamInput& input) {
  auto* answering = phase_.as<Phase::Answering>();
  if (!answering) return;
  if (input.is<StreamInput::Closed>()) return finish(cx);
  const auto* data = input.as<StreamInput::Data>();
  if (!data) return;

  const auto request = answering->responder.on_data(data->bytes);
  if (!request) return finish(cx);
  if (*request) answer(cx, answering->responder, **request);
}

void InboundCircuit::answer(Context& cx, relay::StopResponder& responder,
                            const relay::ConnectRequest& request) {
  const auto remote = PeerId::from_bytes(request.initiator);
  if (!remote) return refuse(cx, responder, relay::Status::MalformedMessage);
  if (!cx.has_circuit_room()) return refuse(cx, responder, relay::Status::ResourceLimitExceeded);

  auto accepted = responder.accept();
  if (!accepted) return finish(cx);
  cx.send(stop_stream_, std::move(accepted->reply));
  promote(cx, *remote, std::move(accepted->early_bytes));
}

void InboundCircuit::refuse(Context& cx, relay::StopResponder& responder, relay::Status status) {
  auto reply = responder.reject(status);
  if (!reply) return finish(cx);
  cx.send(stop_stream_, std::move(*reply));
  cx.finish_stream(stop_stream_);
  phase_ = Phase::Done{};
}

void InboundCircuit::promote(Context& cx, const PeerId& remote, ByteVec received) {
  const auto circuit = cx.promote_bridge({.bridge = stop_stream_,
                                          .relay_peer = relay_,
                                          .remote_peer = remote,
                                          .role = circuit::BridgeRole::Listener,
                                          .received = std::move(received)});
  if (!circuit) return finish(cx);
  remote_ = remote;
  circuit_ = *circuit;
  phase_ = Phase::Promoted{cx.after(cx.config.inbound_circuit_timeout_ms)};
}

bool InboundCircuit::on_connection_established(Context& cx, const PeerId& peer,
                                               ConnectionId connection) {
  if (!phase_.is<Phase::Promoted, Phase::Upgrading>() || peer != remote_) return false;
  if (!connection.is_circuit()) {
    cx.push_event(NatEvent::InboundDirectUpgrade{remote_, *circuit_, connection});
    finish(cx);
    return true;
  }
  if (connection != circuit_) return false;
  if (phase_.is<Phase::Upgrading>()) return true;

  cx.push_event(NatEvent::InboundPathEstablished{remote_, connection, PathKind::Relayed{relay_}});
  if (cx.config.punches()) {
    phase_ = Phase::Upgrading{UpgradeWindow(cx.now, cx.after(cx.config.punch_window_ms))};
    next_round(cx, *phase_.as<Phase::Upgrading>());
  } else {
    finish(cx);
  }
  return true;
}

void InboundCircuit::on_connection_closed(ConnectionId connection) {
  if (connection == circuit_.value_or(stop_stream_.conn)) phase_ = Phase::Done{};
}

void InboundCircuit::next_round(Context& cx, Phase::Upgrading& upgrade) {
  end_exchange(cx, upgrade);
  upgrade.blast.reset();
  upgrade.exchange = open_round(cx, upgrade.window);
  if (upgrade.exchange) return;
  cx.shared.ledger.withdraw(remote_, id_);
  finish(cx);
}

std::optional<InboundCircuit::Exchange> InboundCircuit::open_round(Context& cx,
                                                                   UpgradeWindow& window) {
  if (cx.swarm.connection(remote_) != circuit_) return std::nullopt;
  if (!window.start_round(cx.now, cx.config.round_timeout_ms)) return std::nullopt;
  auto initiator = dcutr::DcutrInitiator::create(cx.shared.punch_candidates());
  if (!initiator) return std::nullopt;
  const auto key = cx.open_stream(remote_, dcutr::kProtocol, NatStreamRole::InboundDcutr{id_});
  if (!key) return std::nullopt;
  if (window.rounds() == 1) cx.shared.punch_failures_reported.erase(remote_);
  return Exchange{*key, std::move(*initiator)};
}

void InboundCircuit::on_dcutr_stream_input(Context& cx, StreamKey key, const StreamInput& input) {
  auto* upgrade = phase_.as<Phase::Upgrading>();
  if (!upgrade || !upgrade->exchange || upgrade->exchange->key != key) return;
  if (cx.is_due(next_deadline())) return on_tick(cx);

  Exchange& exchange = *upgrade->exchange;
  if (input.is<StreamInput::Ready>()) {
    cx.send(key, exchange.initiator.take_connect());
    if (!cx.write_pending(key)) exchange.sent_at = cx.now;
  } else if (const auto* data = input.as<StreamInput::Data>()) {
    auto outcome = exchange.initiator.on_data(data->bytes);
    if (!outcome) return next_round(cx, *upgrade);
    if (*outcome) synchronise(cx, *upgrade, std::move(**outcome));
  } else {
    next_round(cx, *upgrade);
  }
}

void InboundCircuit::write_completed(const Context& cx, StreamKey key) {
  auto* upgrade = phase_.as<Phase::Upgrading>();
  if (!upgrade || !upgrade->exchange || upgrade->exchange->key != key) return;
  if (!upgrade->exchange->sent_at) upgrade->exchange->sent_at = cx.now;
}

void InboundCircuit::synchronise(Context& cx, Phase::Upgrading& upgrade,
                                 dcutr::DcutrInitiator::Outcome outcome) {
  const Millis rtt = saturating_sub(cx.now, upgrade.exchange->sent_at.value_or(cx.now));
  const Millis start = cx.after(rtt - rtt / 2);
  upgrade.blast = BlastSchedule{
      .targets = select_punch_candidates(outcome.addrs, remote_, cx.config.allow_private_punch),
      .next_at = start,
      .ends_at = upgrade.window.capped(saturating_add(start, cx.config.blast_duration_ms))};
  send_due_bursts(cx, upgrade);

  cx.shared.ledger.expect_punch(remote_, id_, upgrade.window.ends_at());
  cx.send(upgrade.exchange->key, std::move(outcome.sync));
  end_exchange(cx, upgrade);
}

void InboundCircuit::send_due_bursts(Context& cx, Phase::Upgrading& upgrade) {
  BlastSchedule& blast = *upgrade.blast;
  while (blast.has_burst_left() && cx.is_due(blast.next_at)) {
    for (const Multiaddr& target : blast.targets) {
      cx.push_action(
          NatAction::Punch{target, remote_, cx.config.punch_payload_len, upgrade.window.rounds()});
    }
    blast.next_at = saturating_add(blast.next_at, std::max<Millis>(cx.config.blast_interval_ms, 1));
  }
}

void InboundCircuit::end_exchange(Context& cx, Phase::Upgrading& upgrade) {
  if (upgrade.exchange) cx.reset_owned_stream(upgrade.exchange->key);
  upgrade.exchange.reset();
  upgrade.window.end_exchange();
}

void InboundCircuit::finish(Context& cx) {
  if (phase_.is<Phase::Answering>()) cx.reset_owned_stream(stop_stream_);
  if (auto* upgrade = phase_.as<Phase::Upgrading>()) end_exchange(cx, *upgrade);
  phase_ = Phase::Done{};
}

}  // namespace corvane::nat
