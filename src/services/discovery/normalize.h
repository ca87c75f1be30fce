// Which addresses discovery announces and records.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "address/multiaddr.h"
#include "identity/peer_id.h"

namespace corvane::discovery {

/// Whether it is a transport's or a relay circuit's address with a specified host.
bool is_announceable(const Multiaddr& addr);

/// `addr` without a last component that names `peer`. Nothing when that component names another
/// peer, or when the rest is not announceable.
std::optional<Multiaddr> normalize_addr(const PeerId& peer, const Multiaddr& addr);

/// The first `limit` distinct results of `normalize_addr`.
std::vector<Multiaddr> normalize_addrs(const PeerId& peer, std::span<const Multiaddr> addrs,
                                       std::size_t limit);

}  // namespace corvane::discovery
