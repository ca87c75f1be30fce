#include "services/nat/reservation_manager.h"

#include <algorithm>
#include <tuple>

#include "services/nat/punch_candidates.h"

namespace corvane::nat {
namespace {

bool is_wanted(const NatConfig& config, Reachability verdict) {
  if (config.relays.empty() || config.reservation_policy == ReservationPolicy::Never) return false;
  return config.reservation_policy == ReservationPolicy::Always || verdict != Reachability::Public;
}

/// An expiry that is absent or past by our clock is taken as the cap.
Millis lifetime_ms(const Context& cx, std::optional<std::uint64_t> expire) {
  std::uint64_t secs = cx.config.reservation_ttl_cap_secs;
  if (expire && cx.unix_secs && *expire > *cx.unix_secs) {
    secs = std::min(secs, *expire - *cx.unix_secs);
  }
  return saturating_mul(std::max<std::uint64_t>(secs, 1), 1000);
}

}  // namespace

ReservationManager::ReservationManager(const NatConfig& config, std::uint64_t jitter_seed)
    : backoff_(config.backoff_base_ms, jitter_seed),
      sync_pending_(is_wanted(config, Reachability::Unknown)) {}

std::optional<ActiveReservation> ReservationManager::active_reservation(Millis now) const {
  if (!held_ || now >= held_->expires_at) return std::nullopt;
  return ActiveReservation{held_->relay, held_->expires_unix_secs};
}

Deadline ReservationManager::next_deadline() const {
  return match(
      state_, [&](const ResState::Idle&) { return sync_pending_ ? Deadline(0) : std::nullopt; },
      [](const ResState::Acquiring& state) { return Deadline(state.deadline); },
      [](const ResState::Reserved& state) { return earliest(state.renew_at, state.next_ping_at); },
      [](const ResState::BackingOff& state) { return Deadline(state.retry_at); });
}

void ReservationManager::sync(Context& cx, Reachability verdict) {
  sync_pending_ = false;
  if (!is_wanted(cx.config, verdict)) return stop(cx);
  if (state_.is<ResState::Idle>()) return start_acquire(cx);
  if (!cx.is_due(next_deadline())) return;

  if (state_.is<ResState::Acquiring>()) return time_out(cx);
  auto* reserved = state_.as<ResState::Reserved>();
  if (reserved && !cx.is_due(reserved->renew_at)) return keep_alive(cx, *reserved);
  start_acquire(cx);
}

void ReservationManager::resume(Context& cx, Reachability verdict) {
  backoff_.reset();
  if (auto* reserved = state_.as<ResState::Reserved>()) reserved->renew_at = cx.now;
  if (auto* backing_off = state_.as<ResState::BackingOff>()) backing_off->retry_at = cx.now;
  sync(cx, verdict);
}

void ReservationManager::start_acquire(Context& cx) {
  const Millis timeout = cx.config.relay_acquire_timeout_ms;
  state_ = ResState::Acquiring{cx.after(timeout)};
  on_acquired(cx, acquire::start(cx, current_relay(cx), relay::kHopProtocol,
                                 NatStreamRole::ReservationHop{},
                                 DialPurpose::Reservation{current_relay(cx).peer_id()}, timeout));
}

void ReservationManager::on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection) {
  if (!is_waiting_for(cx, peer) || !cx.is_ready_on(peer, connection)) return;
  on_acquired(cx, acquire::open(cx, peer, relay::kHopProtocol, NatStreamRole::ReservationHop{}));
}

void ReservationManager::on_acquired(Context& cx, const Acquired& acquired) {
  if (!acquired) return fail_acquire(cx);
  if (*acquired) state_.as<ResState::Acquiring>()->request = Request{**acquired};
}

void ReservationManager::on_stream_input(Context& cx, StreamKey key, const StreamInput& input) {
  if (!request() || request()->key != key) return;
  relay::HopReservation& exchange = request()->exchange;
  match(
      input, [&](StreamInput::Ready) { cx.send(key, exchange.take_request()); },
      [&](StreamInput::Data data) {
        const auto outcome = exchange.on_data(data.bytes);
        if (outcome && !*outcome) return;
        const auto* accepted =
            outcome ? (*outcome)->as<relay::ReservationOutcome::Accepted>() : nullptr;
        if (!accepted) return fail_acquire(cx);
        complete_acquire(cx, key,
                         accepted->reservation ? accepted->reservation->expire : std::nullopt);
      },
      [](StreamInput::RemoteWriteClosed) {}, [&](StreamInput::Closed) { fail_acquire(cx); });
}

void ReservationManager::complete_acquire(Context& cx, StreamKey key,
                                          std::optional<std::uint64_t> expire) {
  cx.finish_stream(key);
  const Millis lifetime = lifetime_ms(cx, expire);
  ResState::Reserved reserved{cx.after(lifetime / 2)};
  // Pings hold the NAT's UDP mapping open; TCP has the multiplexer's keep-alive.
  if (is_plain_quic(current_relay(cx).transport_addr()) && cx.config.keepalive_interval_ms != 0) {
    reserved.next_ping_at = cx.after(cx.config.keepalive_interval_ms);
  }
  state_ = reserved;
  held_ = Held{current_relay(cx).peer_id(), key.conn, expire, cx.after(lifetime)};
  backoff_.reset();
  cx.push_event(NatEvent::RelayReserved{held_->relay, expire});
}

void ReservationManager::keep_alive(Context& cx, ResState::Reserved& reserved) {
  std::ignore = cx.swarm.ping(held_->relay, cx.now);
  reserved.next_ping_at = cx.after(cx.config.keepalive_interval_ms);
}

void ReservationManager::time_out(Context& cx) {
  // A connection that leaves a renewal unanswered is taken for dead, so the retry dials afresh.
  if (held_ && request()) cx.push_action(NatAction::CloseConnection{request()->key.conn});
  fail_acquire(cx);
}

void ReservationManager::on_dial_failed(Context& cx, const PeerId& peer) {
  if (is_waiting_for(cx, peer) && !cx.is_reachable(peer)) fail_acquire(cx);
}

void ReservationManager::on_connection_closed(Context& cx, const PeerId& peer,
                                              ConnectionId connection) {
  if (held_ && held_->connection == connection) {
    if (state_.is<ResState::Reserved>()) return fail_acquire(cx);
    lose_reservation(cx);
  }
  if (request() && request()->key.conn == connection) return fail_acquire(cx);
  if (is_waiting_for(cx, peer) && !cx.is_reachable(peer)) fail_acquire(cx);
}

void ReservationManager::on_connection_replaced(Context& cx, ConnectionId old_connection) {
  if (held_ && held_->connection == old_connection) {
    lose_reservation(cx);
    if (state_.is<ResState::Reserved>()) return start_acquire(cx);
  }
  if (request() && request()->key.conn == old_connection) start_acquire(cx);
}

void ReservationManager::fail_acquire(Context& cx) {
  stop(cx);
  ++relay_cursor_;
  state_ = ResState::BackingOff{cx.after(backoff_.next_delay())};
}

void ReservationManager::stop(Context& cx) {
  if (request()) cx.reset_owned_stream(request()->key);
  lose_reservation(cx);
  state_ = ResState::Idle{};
}

void ReservationManager::lose_reservation(Context& cx) {
  if (held_) cx.push_event(NatEvent::RelayReservationLost{held_->relay});
  held_.reset();
}

const PeerAddr& ReservationManager::current_relay(const Context& cx) const {
  return cx.config.relays[relay_cursor_ % cx.config.relays.size()];
}

bool ReservationManager::is_waiting_for(const Context& cx, const PeerId& peer) const {
  const auto* acquiring = state_.as<ResState::Acquiring>();
  return acquiring && !acquiring->request && current_relay(cx).peer_id() == peer;
}

ReservationManager::Request* ReservationManager::request() {
  auto* acquiring = state_.as<ResState::Acquiring>();
  return acquiring && acquiring->request ? &*acquiring->request : nullptr;
}

}  // namespace corvane::nat
