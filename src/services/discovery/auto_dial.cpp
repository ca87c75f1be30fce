// When the address book dials a peer that it has observed.
#include "core/containers.h"
#include "services/discovery/peer_discovery_agent.h"

namespace corvane::discovery {

// Charges are dropped from the front only, which works because each window is charged with one
// fixed length and so ends in order while `now` does not go back. A charge made at 1,000 for
// 60,000 ms no longer counts at 61,000 exactly.
std::size_t PeerDiscoveryAgent::RateWindow::count(Millis now) {
  while (!ends_ms_.empty() && now >= ends_ms_.front()) ends_ms_.pop_front();
  return ends_ms_.size();
}

void PeerDiscoveryAgent::maybe_dial(const PeerId& peer, DiscoverySource source, Millis now) {
  if (!config_.auto_dial || connected_.contains(peer)) return;
  if (config_.dial_tie_break && local_peer_ >= peer) return;
  PeerEntry* entry = find_value(peers_, peer);
  // An unfinished dial blocks another until an outcome, a connection or `reset_dials` moves the
  // entry out of `Dialing`.
  if (!entry || entry->dial.is<DialState::Dialing>()) return;
  const auto* backoff = entry->dial.as<DialState::Backoff>();
  if (backoff && now < backoff->retry_at_ms) return;
  auto addrs = known_addrs(peer);
  if (addrs.empty()) return;

  // Anyone on the link can forge an mDNS answer, so these dials are rationed.
  if (source == DiscoverySource::Mdns) {
    // Both limits are checked before either window is charged, so a refused dial uses up neither
    // allowance.
    if (entry->mdns_dial_window.count(now) >= config_.mdns_dials_per_peer) return;
    if (total_mdns_dial_window_.count(now) >= config_.mdns_dials_total) return;
    entry->mdns_dial_window.charge(now, config_.mdns_dial_window_ms);
    total_mdns_dial_window_.charge(now, config_.mdns_dial_window_ms);
  }
  // The state changes when the dial is queued, not when it is polled, so further observations
  // cannot queue a second one.
  entry->dial = DialState::Dialing{};
  actions_.push_back(DiscoveryAction::Dial{peer, std::move(addrs), source});
}

std::optional<DiscoveryAction> PeerDiscoveryAgent::poll_action() { return pop_front(actions_); }

void PeerDiscoveryAgent::dial_succeeded(const PeerId& peer) {
  // An outcome for a peer that is not `Dialing` is ignored, so a late success cannot clear a
  // backoff.
  if (PeerEntry* entry = find_dialing(peer)) entry->dial = DialState::Idle{};
}

void PeerDiscoveryAgent::dial_failed(const PeerId& peer, std::string_view reason, Millis now) {
  PeerEntry* entry = find_dialing(peer);
  if (!entry) return;
  entry->dial = DialState::Backoff{saturating_add(now, config_.dial_retry_ms)};
  reports_.dial_failed(peer, reason);
}

void PeerDiscoveryAgent::peer_connected(const PeerId& peer) {
  connected_.insert(peer);
  if (PeerEntry* entry = find_value(peers_, peer)) entry->dial = DialState::Idle{};
}

void PeerDiscoveryAgent::reset_dials() {
  actions_.clear();
  for (auto& [peer, entry] : peers_) {
    // Only `Dialing` returns to `Idle`; a running backoff keeps its retry time.
    if (entry.dial.is<DialState::Dialing>()) entry.dial = DialState::Idle{};
  }
}

PeerDiscoveryAgent::PeerEntry* PeerDiscoveryAgent::find_dialing(const PeerId& peer) {
  PeerEntry* entry = find_value(peers_, peer);
  return entry && entry->dial.is<DialState::Dialing>() ? entry : nullptr;
}

}  // namespace corvane::discovery
