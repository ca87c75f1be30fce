// The settings of mDNS discovery, and their checks.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/result.h"
#include "core/time.h"

namespace corvane::mdns {

enum class MdnsConfigError : std::uint8_t {
  ZeroTtl,
  ZeroQueryInterval,
  PacketSizeOutOfRange,
  ZeroAnnouncedAddrs,
  ZeroInterfaceRefresh,
};

std::string_view to_string(MdnsConfigError error);

/// The host supplies every value.
struct MdnsConfig {
  Millis ttl_ms = 0;             // announced for this node's records
  Millis query_interval_ms = 0;  // the ceiling of the doubling query period
  std::uint64_t max_packet_size = 0;
  std::uint64_t max_announced_addrs = 0;
  Millis interface_refresh_ms = 0;
  bool enable_ipv6 = false;

  Result<void, MdnsConfigError> validate() const;
};

}  // namespace corvane::mdns
