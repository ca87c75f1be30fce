/*
 * Keeps the address book: observations and ticks change a peer's entry, and `commit` then updates
 * its deadline, reports a changed view or removes an entry left empty. Each such change takes a
 * view first, so that `commit` can compare. An observation with a live address ends in
 * `maybe_dial`, which may queue a dial. Removal goes through `remove_peer`, which keeps entries,
 * deadlines, queued dials and reports in step.
 */
#include "services/discovery/peer_discovery_agent.h"

#include <algorithm>
#include <tuple>

#include "core/containers.h"
#include "services/discovery/normalize.h"

namespace corvane::discovery {

using enum DiscoverySource;

Result<PeerDiscoveryAgent, DiscoveryConfigError> PeerDiscoveryAgent::create(
    const PeerId& local_peer, const BookConfig& config) {
  if (const auto valid = config.validate(); !valid) return fail(valid.error());
  return PeerDiscoveryAgent(local_peer, config);
}

void PeerDiscoveryAgent::observe_beacon(const PeerId& peer, std::span<const Multiaddr> addrs,
                                        Millis now) {
  PeerEntry* entry = find_or_admit(peer, SignedBeacon);
  if (!entry) return;
  auto usable = normalize_addrs(peer, addrs, config_.max_addrs_per_peer);
  const bool is_dialable = !usable.empty();

  const PeerView before = entry->addresses.view();
  const Millis expires_ms = saturating_add(now, config_.beacon_peer_ttl_ms);
  const bool changed = entry->addresses.set_beacon(std::move(usable), now, expires_ms);
  // Changed addresses end a backoff, which was earned with the old ones. This must precede
  // `maybe_dial`, which would otherwise still refuse.
  if (changed && entry->dial.is<DialState::Backoff>()) entry->dial = DialState::Idle{};
  commit(peer, *entry, before, SignedBeacon);
  if (is_dialable) maybe_dial(peer, SignedBeacon, now);
}

void PeerDiscoveryAgent::observe_mdns(const PeerId& peer,
                                      std::span<const std::pair<Multiaddr, Millis>> addrs,
                                      Millis now) {
  std::vector<std::pair<Multiaddr, Millis>> usable;
  for (const auto& [addr, ttl_ms] : addrs) {
    if (auto normal = normalize_addr(peer, addr)) usable.emplace_back(std::move(*normal), ttl_ms);
  }
  // Only an answer with a live address may admit a peer. One that merely withdraws addresses
  // touches an existing entry at most, and so never evicts another peer to make room.
  const bool is_live = std::ranges::any_of(usable, [](const auto& a) { return a.second != 0; });
  PeerEntry* entry = is_live ? find_or_admit(peer, Mdns) : find_value(peers_, peer);
  if (!entry) return;

  const PeerView before = entry->addresses.view();
  // Applied in the order given, so an address that is added and then withdrawn in one answer ends
  // up removed.
  for (auto& [addr, ttl_ms] : usable) {
    if (ttl_ms == 0) {
      entry->addresses.remove_mdns(addr);
    } else {
      // With the default cap of 360,000 ms, a TTL of 4,500,000 ms counts as 360,000.
      const Millis expires_ms = saturating_add(now, std::min(ttl_ms, config_.max_observed_ttl_ms));
      entry->addresses.add_mdns(std::move(addr), now, expires_ms, config_.max_addrs_per_peer);
    }
  }
  // This may erase the entry, so `entry` must not be used afterwards; `maybe_dial` looks the peer
  // up again.
  commit(peer, *entry, before, Mdns);
  if (is_live) maybe_dial(peer, Mdns, now);
}

void PeerDiscoveryAgent::handle_tick(Millis now) {
  std::vector<PeerId> due = deadlines_.take_due(now);
  // Gives peers that are due together a fixed order of events.
  std::ranges::sort(due);
  for (const PeerId& peer : due) {
    // Relies on every deadline having an entry, which holds because `remove_peer` erases both.
    PeerEntry& entry = peers_.at(peer);
    const PeerView before = entry.addresses.view();
    const bool beacon_expired = entry.addresses.expire(now);
    commit(peer, entry, before, beacon_expired ? SignedBeacon : Mdns);
  }
}

std::vector<KnownPeer> PeerDiscoveryAgent::known_peers() const {
  std::vector<KnownPeer> known;
  for (const auto& [peer, entry] : peers_) {
    known.push_back({
        .peer = peer,
        .addrs = known_addrs(peer),
        .beacon_addrs = entry.addresses.beacon_addrs(),
        .mdns_addrs = entry.addresses.mdns_addrs(),
        .beacon_last_seen_ms = entry.addresses.beacon_seen_ms(),
        .mdns_last_seen_ms = entry.addresses.mdns_seen_ms(),
        .connected = connected_.contains(peer),
    });
  }
  return known;
}

std::vector<Multiaddr> PeerDiscoveryAgent::known_addrs(const PeerId& peer) const {
  const PeerEntry* entry = find_value(peers_, peer);
  if (!entry) return {};
  // The limit covers both sources together. Beacon addresses come first in the view, so those
  // known only from mDNS are cut first.
  return entry->addresses.view().addrs(config_.max_addrs_per_peer);
}

PeerDiscoveryAgent::PeerEntry* PeerDiscoveryAgent::find_or_admit(const PeerId& peer,
                                                                 DiscoverySource source) {
  if (peer == local_peer_) return nullptr;
  // Room is made before the insertion, so the book never exceeds its limit. A peer already in it
  // evicts nobody.
  if (!peers_.contains(peer) && !make_room(source)) return nullptr;
  return &peers_[peer];
}

bool PeerDiscoveryAgent::make_room(DiscoverySource source) {
  if (peers_.size() < config_.max_known_peers) return true;
  // The least of (connected, has a beacon, last seen, peer) goes.
  std::optional<std::tuple<bool, bool, Millis, PeerId>> victim;
  for (const auto& [peer, entry] : peers_) {
    const PeerAddresses& addresses = entry.addresses;
    if (source == Mdns && addresses.has_beacon()) continue;
    // An absent time orders below any present one, so the maximum is the latest time that exists.
    const Millis seen_ms =
        std::max(addresses.beacon_seen_ms(), addresses.mdns_seen_ms()).value_or(0);
    // False orders before true: an unconnected peer with a beacon goes before a connected one
    // without, however recently it was seen. Connected peers can still go when no other candidate
    // is left.
    const std::tuple worth(connected_.contains(peer), addresses.has_beacon(), seen_ms, peer);
    if (!victim || worth < *victim) victim = worth;
  }
  if (victim) remove_peer(std::get<PeerId>(*victim));
  // False when mDNS brings a newcomer and every entry has a beacon; the newcomer is then turned
  // away.
  return victim.has_value();
}

/// Follows every change of an entry's addresses, and removes the entry when none is left.
void PeerDiscoveryAgent::commit(const PeerId& peer, const PeerEntry& entry, const PeerView& before,
                                DiscoverySource source) {
  if (entry.addresses.empty()) return remove_peer(peer);
  deadlines_.set(peer, entry.addresses.next_expiry());
  PeerView view = entry.addresses.view();
  if (view != before) reports_.peer_changed(peer, std::move(view), source);
}

void PeerDiscoveryAgent::remove_peer(PeerId peer) {
  // Dials not yet polled are withdrawn, so the owner cannot start one for a peer that has left the
  // book.
  const auto withdrawn = std::erase_if(actions_, [&](const DiscoveryAction& action) {
    const auto* dial = action.as<DiscoveryAction::Dial>();
    return dial && dial->peer == peer;
  });
  // `find_dialing` needs the entry, so this must come before the erase. A dial already polled is
  // in no queue, and only the `Dialing` state reveals it.
  if (withdrawn != 0 || find_dialing(peer)) actions_.push_back(DiscoveryAction::CancelDial{peer});
  peers_.erase(peer);
  deadlines_.erase(peer);
  reports_.peer_removed(peer);
}

}  // namespace corvane::discovery
