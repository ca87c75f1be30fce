#include "services/nat/relay_leg.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/containers.h"

namespace corvane::nat {
namespace {

NatError dial_failed(std::string_view reason) {
  return {NatErrorKind::DialFailed, fmt::format("dial failed: {}", reason)};
}

NatError protocol_error(std::string_view reason) {
  return {NatErrorKind::Protocol, fmt::format("protocol error: {}", reason)};
}

NatError error_of(const AcquireError& error) {
  if (error.kind == AcquireErrorKind::Dial) return dial_failed(error.text);
  if (error.kind == AcquireErrorKind::Open) {
    return protocol_error("opening HOP stream failed: " + error.text);
  }
  return protocol_error("relay does not advertise the HOP protocol");
}

bool names_relay(const Multiaddr& address, const PeerId& relay) {
  const Protocol hop[] = {Protocol::P2p{relay}, Protocol::P2pCircuit{}};
  return !std::ranges::search(address.components(), hop).empty();
}

/// The relays that the target's addresses name come first, and each peer's addresses together.
std::deque<PeerAddr> relay_order(const std::vector<PeerAddr>& relays,
                                 const std::vector<Multiaddr>& target_addrs) {
  std::deque<PeerAddr> order;
  const auto add = [&](const PeerId& peer) {
    for (const PeerAddr& relay : relays) {
      if (relay.peer_id() == peer && !contains(order, relay)) order.push_back(relay);
    }
  };
  for (const PeerAddr& relay : relays) {
    const auto names_it = [&](const Multiaddr& addr) { return names_relay(addr, relay.peer_id()); };
    if (std::ranges::any_of(target_addrs, names_it)) add(relay.peer_id());
  }
  for (const PeerAddr& relay : relays) add(relay.peer_id());
  return order;
}

}  // namespace

RelayLeg::RelayLeg(Context& cx, ConnectId id, const PeerId& target, const ConnectLegs& legs)
    : id_(id), target_(target), deadline_(legs.deadline.value_or(kMaxU64)) {
  if (legs.relay_allowed) relays_ = relay_order(cx.config.relays, legs.target_addrs);
  if (relays_.empty()) return;
  if (legs.direct_pending && !cx.config.force_relay && cx.config.relay_start_delay_ms != 0) {
    state_ = LegState::Waiting;
    stage_deadline_ = cx.after(cx.config.relay_start_delay_ms);
  } else {
    try_next_relay(cx);
  }
}

bool RelayLeg::reserves_circuit() const { return state_ == LegState::AwaitingStatus; }

void RelayLeg::on_tick(Context& cx) {
  if (state_ == LegState::Waiting && cx.is_due(stage_deadline_)) try_next_relay(cx);
  if (cx.is_due(stage_deadline_)) time_out(cx);
  redrive(cx);
}

void RelayLeg::try_next_relay(Context& cx) {
  while (!relays_.empty() && (!last_error_ || !cx.is_due(deadline_))) {
    take_next_address(cx);
    auto taken = take_acquired(
        cx, acquire::start(cx, *current_relay_, relay::kHopProtocol, NatStreamRole::AttemptHop{id_},
                           DialPurpose::RelayLeg{id_, *current_relay_},
                           cx.config.relay_acquire_timeout_ms));
    if (taken) return cx.push_event(NatEvent::RelayLegStarted{id_, *current_relay_});
    retire_relay(cx, std::move(taken.error()));
  }
  state_ = LegState::Exhausted;
}

void RelayLeg::take_next_address(const Context& cx) {
  const PeerId peer = relays_.front().peer_id();
  if (!relay() || *relay() != peer) {
    relay_budget_ends_at_ = std::min(cx.after(cx.config.relay_acquire_timeout_ms), deadline_);
  }
  const std::uint64_t shares = std::ranges::count(relays_, peer, &PeerAddr::peer_id);
  current_relay_ = pop_front(relays_);
  stage_started_at_ = cx.now;
  stage_deadline_ = cx.after(saturating_sub(relay_budget_ends_at_, cx.now) / shares);
}

Result<void, NatError> RelayLeg::take_acquired(Context& cx, const Acquired& acquired) {
  if (!acquired) return fail(error_of(acquired.error()));
  state_ = LegState::Acquiring;
  if (!*acquired) return {};

  auto exchange = relay::HopConnect::create(target_.as_bytes());
  if (!exchange) {
    cx.reset_owned_stream(**acquired);
    return fail(protocol_error(exchange.error().text));
  }
  request_ = Request{**acquired, std::move(*exchange)};
  state_ = LegState::Negotiating;
  return {};
}

void RelayLeg::on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection) {
  if (state_ != LegState::Acquiring || *relay() != peer) return;
  if (!cx.is_ready_on(peer, connection)) return;
  auto taken = take_acquired(
      cx, acquire::open(cx, peer, relay::kHopProtocol, NatStreamRole::AttemptHop{id_}));
  if (!taken) fail_relay(cx, std::move(taken.error()));
}

void RelayLeg::on_dial_failed(Context& cx, const PeerAddr& dialled, std::string_view reason) {
  if (state_ != LegState::Acquiring || *relay() != dialled.peer_id()) return;
  if (dialled == *current_relay_ && !cx.swarm.connection(*relay())) {
    return fail_relay(cx, dial_failed(reason));
  }
  redrive(cx);
}

void RelayLeg::redrive(Context& cx) {
  if (state_ != LegState::Acquiring || cx.is_due(stage_deadline_)) return;
  if (cx.is_reachable(*relay())) return;
  const auto dialled = cx.session_dial(DialPurpose::RelayLeg{id_, *current_relay_}, *current_relay_,
                                       cx.config.relay_acquire_timeout_ms);
  if (!dialled) fail_relay(cx, dial_failed(dialled.error()));
}

void RelayLeg::on_stream_input(Context& cx, StreamKey key, const StreamInput& input) {
  if (!request_ || request_->key != key) return;
  match(
      input, [&](StreamInput::Ready) { send_request(cx); },
      [&](StreamInput::Data data) { read_status(cx, data.bytes); },
      [](StreamInput::RemoteWriteClosed) {},
      [&](StreamInput::Closed) {
        fail_relay(cx, protocol_error("HOP stream closed before the circuit was bridged"));
      });
}

void RelayLeg::send_request(Context& cx) {
  if (state_ != LegState::Negotiating) return;
  if (!cx.has_circuit_room()) {
    relays_.clear();
    return fail_relay(cx, {NatErrorKind::Exhausted, "circuits exhausted"});
  }
  cx.send(request_->key, request_->exchange.take_request());
  state_ = LegState::AwaitingStatus;
}

void RelayLeg::read_status(Context& cx, ByteSpan bytes) {
  if (state_ != LegState::AwaitingStatus) return;
  auto outcome = request_->exchange.on_data(bytes);
  if (!outcome) return fail_relay(cx, protocol_error(outcome.error().text));
  if (!*outcome) return;
  match(
      **outcome,
      [&](relay::HopConnectOutcome::Connected& connected) {
        on_bridged(cx, std::move(connected.early_bytes));
      },
      [&](relay::Refusal& refusal) {
        fail_relay(cx, {NatErrorKind::RelayRefused,
                        fmt::format("relay refused: {}: {}", refusal.status, refusal.text)});
      });
}

void RelayLeg::on_bridged(Context& cx, ByteVec received) {
  const StreamKey bridge = request_->key;
  request_.reset();
  const auto circuit = cx.promote_bridge({.bridge = bridge,
                                          .relay_peer = *relay(),
                                          .remote_peer = target_,
                                          .role = circuit::BridgeRole::Dialer,
                                          .received = std::move(received)});
  if (circuit) {
    state_ = LegState::Bridged;
    circuit_ = *circuit;
  } else if (circuit.error().kind == PromoteError::Kind::DirectConnectionExists) {
    state_ = LegState::Idle;  // that connection settles the attempt
    stage_deadline_.reset();
  } else if (circuit.error().kind == PromoteError::Kind::UnknownRelayConnection) {
    fail_relay(cx, protocol_error(circuit.error().text));
  } else {
    fail_relay(cx, protocol_error("bridge promotion failed: " + circuit.error().text));
  }
}

void RelayLeg::time_out(Context& cx) {
  const Millis budget = *stage_deadline_ - stage_started_at_;
  std::string_view stage = "relay dial";
  if (state_ == LegState::Negotiating) stage = "HOP negotiation";
  if (state_ == LegState::AwaitingStatus) stage = "HOP status";
  if (state_ == LegState::Bridged) {
    stage = "circuit handshake";
    teardown(cx);
  }
  fail_relay(cx, {NatErrorKind::Timeout,
                  fmt::format("{} timed out after {} ms (budget {} ms) at relay {}", stage,
                              saturating_sub(cx.now, stage_started_at_), budget, *relay())});
}

void RelayLeg::on_circuit_established() {
  state_ = LegState::Established;
  stage_deadline_.reset();
}

void RelayLeg::on_connection_closed(Context& cx, ConnectionId connection) {
  if (request_ && request_->key.conn == connection) {
    return fail_relay(cx, dial_failed("relay connection closed"));
  }
  if (circuit_ != connection) return;
  circuit_.reset();
  NatError error = dial_failed("promoted circuit closed");
  if (state_ != LegState::Established) return fail_relay(cx, std::move(error));
  last_error_ = std::move(error);
}

void RelayLeg::fail_relay(Context& cx, NatError error) {
  retire_relay(cx, std::move(error));
  try_next_relay(cx);
}

void RelayLeg::retire_relay(Context& cx, NatError error) {
  // The relay's other addresses would only lead to the connection that has just failed us.
  if (cx.swarm.connection(*relay())) {
    std::erase_if(relays_, [&](const PeerAddr& addr) { return addr.peer_id() == *relay(); });
  }
  drop_request(cx);
  stage_deadline_.reset();
  cx.push_event(NatEvent::RelayLegFailed{id_, *current_relay_, error});
  last_error_ = std::move(error);
}

void RelayLeg::teardown(Context& cx) {
  drop_request(cx);
  if (circuit_) cx.push_action(NatAction::CloseConnection{*circuit_});
  circuit_.reset();
  stage_deadline_.reset();
  state_ = LegState::Idle;
}

void RelayLeg::drop_request(Context& cx) {
  if (request_) cx.reset_owned_stream(request_->key);
  request_.reset();
}

}  // namespace corvane::nat
