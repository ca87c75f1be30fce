// The packets of DNS-based service discovery (RFC 6763) for this system's one service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/dns/message.h"

namespace corvane::dns {

inline constexpr std::string_view kServiceName = "_p2p._udp.local";
inline constexpr std::string_view kServiceEnumerationName = "_services._dns-sd._udp.local";

/// The question for the instances of `kServiceName`.
ByteVec encode_query();

struct ResponseSpec {
  std::string service;                  // the owner of the PTR record
  std::string instance;                 // its target, and the owner of the TXT records
  std::vector<std::string> txt;         // one record each
  std::optional<DnsQuestion> question;  // to echo
  std::size_t max_packet_size = 0;
  std::uint32_t ttl = 0;
  std::uint16_t id = 0;
  bool cache_flush = false;
};

/// Spreads the strings, in order, over as many packets as they need, each with the PTR record. A
/// string that fits no packet is left out. Only a response of one packet flushes caches, since each
/// packet would flush the records of the one before.
std::vector<ByteVec> encode_response_segments(const ResponseSpec& spec);

}  // namespace corvane::dns
