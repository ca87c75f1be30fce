// The machine's network interfaces.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "core/io_error.h"
#include "core/result.h"
#include "os/socket_address.h"

namespace corvane::os {

/// An address, and how many of its leading bits its neighbours share.
struct Subnet {
  IpAddress address;
  std::uint8_t prefix_len = 0;  // at most the address's length

  bool contains(const IpAddress& other) const;

  auto operator<=>(const Subnet&) const = default;
};

struct InterfaceAddress {
  std::uint32_t index;
  Subnet subnet;
  bool is_up;
  bool is_loopback;
};

/// Every IP address of every interface.
Result<std::vector<InterfaceAddress>, IoError> interface_addresses();

}  // namespace corvane::os
