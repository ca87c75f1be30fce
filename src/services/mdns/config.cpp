#include "services/mdns/config.h"

namespace corvane::mdns {

using enum MdnsConfigError;

std::string_view to_string(MdnsConfigError error) {
  switch (error) {
    case ZeroTtl: return "mDNS TTL must be non-zero";
    case ZeroQueryInterval: return "mDNS query interval must be non-zero";
    case PacketSizeOutOfRange: return "mDNS maximum packet size must be between 512 and 4096 bytes";
    case ZeroAnnouncedAddrs: return "mDNS maximum announced addresses must be non-zero";
    case ZeroInterfaceRefresh: return "mDNS interface refresh interval must be non-zero";
  }
  broken_invariant("unknown mDNS configuration error");
}

Result<void, MdnsConfigError> MdnsConfig::validate() const {
  if (ttl_ms == 0) return fail(ZeroTtl);
  if (query_interval_ms == 0) return fail(ZeroQueryInterval);
  if (max_packet_size < 512 || max_packet_size > 4096) return fail(PacketSizeOutOfRange);
  if (max_announced_addrs == 0) return fail(ZeroAnnouncedAddrs);
  if (interface_refresh_ms == 0) return fail(ZeroInterfaceRefresh);
  return {};
}

}  // namespace corvane::mdns
