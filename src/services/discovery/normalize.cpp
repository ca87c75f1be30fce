/*
 * Reduces addresses to one form without the peer's own trailing ID, so that equal ones can be
 * recognised, and filters out those not worth announcing or recording.
 */
#include "services/discovery/normalize.h"

#include "core/containers.h"

namespace corvane::discovery {

bool is_announceable(const Multiaddr& addr) {
  return (addr.transport_kind() || addr.is_relay_circuit_transport()) &&
         !addr.components().front().is_unspecified();
}

std::optional<Multiaddr> normalize_addr(const PeerId& peer, const Multiaddr& addr) {
  auto components = addr.components();
  if (components.empty()) return std::nullopt;
  if (const auto* named = components.back().as<Protocol::P2p>()) {
    if (named->peer_id != peer) return std::nullopt;
    // Only the last component is cut; a peer ID further forward, as in a relay's address, stays.
    components = components.first(components.size() - 1);
  }
  Multiaddr transport(components);
  if (!is_announceable(transport)) return std::nullopt;
  return transport;
}

std::vector<Multiaddr> normalize_addrs(const PeerId& peer, std::span<const Multiaddr> addrs,
                                       std::size_t limit) {
  std::vector<Multiaddr> accepted;
  for (const Multiaddr& addr : addrs) {
    // The limit counts accepted addresses, so rejects and duplicates use none of it: a, a, b, c
    // with a limit of 2 gives a, b.
    if (accepted.size() == limit) break;
    auto normal = normalize_addr(peer, addr);
    if (normal && !contains(accepted, *normal)) accepted.push_back(std::move(*normal));
  }
  return accepted;
}

}  // namespace corvane::discovery
