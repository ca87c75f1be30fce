// The "dnsaddr=" strings in which peers announce themselves: writing ours and reading theirs.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/dns/message.h"
#include "services/mdns/config.h"
#include "services/mdns/events.h"
#include "services/mdns/interface.h"

namespace corvane::mdns {

/// The TXT strings for one interface, with a wildcard listener spelled out as its addresses.
std::vector<std::string> announced_strings(const PeerId& local_peer,
                                           std::span<const Multiaddr> local_addrs,
                                           const InterfaceSnapshot& interface,
                                           const MdnsConfig& config);

/// `Discovered` or `Violation`; nothing for a response that announces no address of this service.
std::optional<MdnsEvent> read_announcement(const dns::DnsMessage& response);

// The link carries other services too, and their faults are not ours to report.
bool concerns_this_service(const dns::DnsMessage& message);
bool concerns_this_service(ByteSpan undecodable);

}  // namespace corvane::mdns
