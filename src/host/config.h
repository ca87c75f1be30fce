// The host's options. What is absent keeps the default of the layer that owns the setting.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/pq_policy.h"
#include "core/time.h"
#include "host/limits.h"

namespace corvane::host {

struct DiscoveryOptions {
  std::string topic;
  Millis beacon_interval_ms;
  Millis peer_ttl_ms;
  bool auto_dial;
};

struct MdnsOptions {
  bool enable_ipv6;
  Millis ttl_ms;
  Millis query_interval_ms;
  std::uint32_t max_packet_bytes;
  std::uint32_t max_announced_addrs;
  Millis interface_refresh_ms;
  bool auto_dial;
};

struct TimeoutOverrides {
  std::optional<Millis> negotiation_ms;
  std::optional<Millis> identify_ms;
  std::optional<Millis> ping_ms;
};

struct EndpointConfig {
  std::optional<std::string> agent_version;
  std::vector<std::string> relays;
  std::vector<std::string> autonat_servers;
  /// Absent: QUIC on every IPv4 and IPv6 interface.
  std::optional<std::vector<std::string>> listen;
  bool force_relay = false;
  bool allow_unsigned = false;
  /// The host returns the receive credit of these protocols, and of those limited below.
  std::vector<std::string> protocols;
  std::map<std::string, std::uint32_t> inbound_stream_limits;
  std::optional<DiscoveryOptions> discovery;
  std::optional<MdnsOptions> mdns;
  LimitOverrides limits;
  TimeoutOverrides timeouts;
  std::optional<PqKexPolicy> pq_kex_policy;
  std::optional<PqAuthPolicy> pq_auth_policy;
};

}  // namespace corvane::host
