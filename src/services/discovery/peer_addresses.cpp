/*
 * Keeps what one peer's beacon and mDNS answers have said, each with its own expiry, and merges
 * both into a view. A beacon replaces the previous one whole, while mDNS addresses are added,
 * renewed and removed singly. The book takes a view before and after a change and compares them.
 */
#include "services/discovery/peer_addresses.h"

#include <algorithm>
#include <tuple>

namespace corvane::discovery {

std::vector<Multiaddr> PeerView::addrs(std::size_t limit) const {
  std::vector<Multiaddr> shown;
  for (const Source& source : addr_sources) {
    if (shown.size() == limit) break;
    shown.push_back(source.addr);
  }
  return shown;
}

bool PeerAddresses::set_beacon(std::vector<Multiaddr> addrs, Millis now, Millis expires_ms) {
  // A first beacon without addresses does not count as a change here, though the view still
  // changes through `has_beacon`.
  const bool changed = beacon_ ? beacon_->addrs != addrs : !addrs.empty();
  beacon_ = {std::move(addrs), now, expires_ms};
  return changed;
}

void PeerAddresses::add_mdns(Multiaddr addr, Millis now, Millis expires_ms, std::size_t limit) {
  MdnsRecord record{std::move(addr), now, expires_ms};
  if (auto known = std::ranges::find(mdns_, record.addr, &MdnsRecord::addr); known != mdns_.end()) {
    *known = std::move(record);
    return;
  }
  if (mdns_.size() >= limit) {
    // The address breaks ties between equal expiries, so the choice does not depend on the order
    // of the list.
    const auto victim = std::ranges::min_element(
        mdns_, {}, [](const MdnsRecord& held) { return std::tie(held.expires_ms, held.addr); });
    // With a limit of 2 and expiries of 100 and 200 held, a new address that expires at 100 is
    // dropped, and one at 150 replaces the first.
    if (victim->expires_ms >= expires_ms) return;
    mdns_.erase(victim);
  }
  mdns_.push_back(std::move(record));
}

void PeerAddresses::remove_mdns(const Multiaddr& addr) {
  std::erase_if(mdns_, [&](const MdnsRecord& record) { return record.addr == addr; });
}

bool PeerAddresses::expire(Millis now) {
  // Runs before the early return below, so mDNS records expire whether or not the beacon does.
  std::erase_if(mdns_, [&](const MdnsRecord& record) { return record.expires_ms <= now; });
  if (!beacon_ || now < beacon_->expires_ms) return false;
  beacon_.reset();
  return true;
}

Deadline PeerAddresses::next_expiry() const {
  Deadline next;
  if (beacon_) next = beacon_->expires_ms;
  for (const MdnsRecord& record : mdns_) next = earliest(next, record.expires_ms);
  return next;
}

PeerView PeerAddresses::view() const {
  PeerView view{.has_beacon = has_beacon()};
  auto& sources = view.addr_sources;
  // `beacon_addrs` returns a copy, so moving out of it leaves the stored beacon intact.
  for (Multiaddr& addr : beacon_addrs()) sources.push_back({std::move(addr), true, false});
  for (const MdnsRecord& record : mdns_) {
    const auto listed = std::ranges::find(sources, record.addr, &PeerView::Source::addr);
    if (listed == sources.end()) {
      sources.push_back({record.addr, false, true});
    } else {
      // An address from both sources is listed once with both flags. Losing one source then still
      // makes the views differ.
      listed->from_mdns = true;
    }
  }
  return view;
}

std::vector<Multiaddr> PeerAddresses::beacon_addrs() const {
  return beacon_ ? beacon_->addrs : std::vector<Multiaddr>();
}

std::vector<Multiaddr> PeerAddresses::mdns_addrs() const {
  std::vector<Multiaddr> addrs;
  for (const MdnsRecord& record : mdns_) addrs.push_back(record.addr);
  return addrs;
}

std::optional<Millis> PeerAddresses::beacon_seen_ms() const {
  return beacon_ ? std::optional(beacon_->seen_ms) : std::nullopt;
}

std::optional<Millis> PeerAddresses::mdns_seen_ms() const {
  if (mdns_.empty()) return std::nullopt;
  return std::ranges::max_element(mdns_, {}, &MdnsRecord::seen_ms)->seen_ms;
}

}  // namespace corvane::discovery
