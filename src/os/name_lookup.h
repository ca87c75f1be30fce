// Name lookups through the system's resolver. They block, so the engine's resolver runs each on a
// thread of its own.
#pragma once

#include <string>
#include <vector>

#include "address/ip_address.h"
#include "core/result.h"

namespace corvane::os {

/// The addresses of a name in the resolver's order, or the system's text for why there are none.
using LookupResult = Result<std::vector<IpAddress>, std::string>;

/// Asks the system's resolver, except for `localhost` and the names below it, which are always the
/// loopback addresses, IPv4 first. Blocks for as long as that takes, and cannot be cancelled.
LookupResult system_lookup(const std::string& name);

}  // namespace corvane::os
