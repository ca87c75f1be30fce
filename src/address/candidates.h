// The choice of addresses that are worth dialling directly.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "address/multiaddr.h"

namespace corvane {

/// Appends `address` if it has a transport's shape and a specified host, and is not listed yet.
void push_candidate(std::vector<Multiaddr>& candidates, Multiaddr address);

/// The candidates among `addresses` and then the two extras, in order of first appearance.
/// Quadratic: the lists are short.
std::vector<Multiaddr> select_direct_addrs(std::span<const Multiaddr> addresses,
                                           std::optional<Multiaddr> first_extra = std::nullopt,
                                           std::optional<Multiaddr> second_extra = std::nullopt);

}  // namespace corvane
