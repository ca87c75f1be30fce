/*
 * Bounds the handshakes in progress and shares the room out by source. Each handshake is filed
 * under its source's prefix, and each group of one prefix has one entry in `ranks_`. When the
 * budget is full, `admit` removes the first handshake of the first-ranked group and returns it to
 * the caller.
 */
#include "transport/handshake_budget.h"

#include <algorithm>

#include "core/result.h"
#include "core/saturating.h"

namespace corvane {

SourcePrefix SourcePrefix::of(const Multiaddr& address) {
  SourcePrefix prefix;
  if (address.empty()) return prefix;
  const Protocol& host = address.components().front();
  std::optional<Ipv4Address> ip4;
  if (const auto* v4 = host.as<Protocol::Ip4>()) ip4 = v4->address;
  if (const auto* v6 = host.as<Protocol::Ip6>()) {
    ip4 = v6->address.to_ipv4_mapped();
    // Keeps the first 8 of 16 octets, so IPv6 hosts that differ only in the last 8 share a group.
    if (!ip4) std::copy_n(v6->address.octets.begin(), 8, prefix.octets.begin());
  }
  if (ip4) {
    // An IPv4 source and its IPv4-mapped IPv6 form get the same prefix, with all four address
    // octets kept.
    prefix.octets[10] = prefix.octets[11] = 0xff;
    std::ranges::copy(ip4->octets, prefix.octets.begin() + 12);
  }
  return prefix;
}

// A maximum below `kShareDivisor` divides to 0; the lower bound of 1 still lets one handshake in.
HandshakeBudget::HandshakeBudget(std::uint64_t max_connections)
    : capacity_(saturating_cast<std::size_t>(
          std::max<std::uint64_t>(1, max_connections / kShareDivisor))) {}

std::optional<ConnectionId> HandshakeBudget::victim() const {
  if (ranks_.empty()) return std::nullopt;
  return groups_.at(ranks_.begin()->prefix).begin()->second;
}

std::optional<ConnectionId> HandshakeBudget::admit(ConnectionId conn, const Multiaddr& source) {
  std::optional<ConnectionId> displaced;
  if (is_full()) {
    // Makes room before the insertion. The displaced connection is only forgotten here; acting on
    // it is left to the caller.
    displaced = victim();
    remove(*displaced);
  }
  const SourcePrefix prefix = SourcePrefix::of(source);
  const Arrival arrival = next_arrival_++;
  if (!entries_.try_emplace(conn, Entry{prefix, arrival}).second) {
    broken_invariant("a handshake was admitted twice");
  }
  Group& group = groups_[prefix];
  // A rank contains the group's size, so the old one must go before the group changes: {2, 5,
  // prefix} becomes {3, 5, prefix}. A new group has none yet.
  if (!group.empty()) ranks_.erase(rank_of(prefix, group));
  group.emplace(arrival, conn);
  ranks_.insert(rank_of(prefix, group));
  return displaced;
}

bool HandshakeBudget::remove(ConnectionId conn) {
  const auto entry = entries_.find(conn);
  if (entry == entries_.end()) return false;
  // Copies both values, because the next line destroys the entry.
  const auto [prefix, arrival] = entry->second;
  entries_.erase(entry);
  const auto group = groups_.find(prefix);
  ranks_.erase(rank_of(prefix, group->second));
  group->second.erase({arrival, conn});
  if (group->second.empty()) {
    // Empty groups are not kept, since `rank_of` and `victim` read a group's first element.
    groups_.erase(group);
  } else {
    ranks_.insert(rank_of(prefix, group->second));
  }
  return true;
}

HandshakeBudget::Rank HandshakeBudget::rank_of(const SourcePrefix& prefix, const Group& group) {
  return {group.size(), group.begin()->first, prefix};
}

}  // namespace corvane
