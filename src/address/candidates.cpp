/*
 * Builds a short list of addresses to dial by passing each input through one filter, which drops
 * unusable shapes, unspecified hosts and repeats.
 */
#include "address/candidates.h"

#include <algorithm>

namespace corvane {

void push_candidate(std::vector<Multiaddr>& candidates, Multiaddr address) {
  // The shape test has to come first: an empty address has no transport, so `front()` is reached
  // only when there is a first component.
  if (!address.transport_kind() || address.components().front().is_unspecified()) return;
  if (std::ranges::find(candidates, address) != candidates.end()) return;
  candidates.push_back(std::move(address));
}

std::vector<Multiaddr> select_direct_addrs(std::span<const Multiaddr> addresses,
                                           std::optional<Multiaddr> first_extra,
                                           std::optional<Multiaddr> second_extra) {
  std::vector<Multiaddr> candidates;
  candidates.reserve(addresses.size() + 2);
  for (const Multiaddr& address : addresses) push_candidate(candidates, address);
  if (first_extra) push_candidate(candidates, *std::move(first_extra));
  if (second_extra) push_candidate(candidates, *std::move(second_extra));
  return candidates;
}

}  // namespace corvane
