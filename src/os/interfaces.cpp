/*
 * Builds the list of IP addresses that the machine's interfaces hold, each with its subnet, and
 * answers whether an address falls in a subnet. The system's list is walked once, and an entry
 * goes in only when its address and netmask are both IP and of one family. The mask is kept only
 * as a number of bits, which the subnet test then compares with the length of the common prefix.
 */
#include "os/interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <bit>
#include <memory>

#include "core/one_of.h"

namespace corvane::os {
namespace {

ByteSpan octets_of(const IpAddress& ip) {
  return match(ip, [](const auto& address) { return ByteSpan(address.octets); });
}

std::uint8_t count_mask_bits(const IpAddress& mask) {
  int bits = 0;
  // Counts the set bits wherever they stand, so the sum is the prefix length only for a mask whose
  // ones all lead: 255, 255, 240, 0 gives 8 + 8 + 4 = 20.
  for (const std::uint8_t octet : octets_of(mask)) bits += std::popcount(octet);
  return static_cast<std::uint8_t>(bits);
}

}  // namespace

bool Subnet::contains(const IpAddress& other) const {
  if (address.index() != other.index()) return false;
  const ByteSpan ours = octets_of(address);
  const ByteSpan theirs = octets_of(other);
  const auto [our, their] = std::ranges::mismatch(ours, theirs);
  if (our == ours.end()) return true;
  // With last octets 10 and 77 after three equal ones, the XOR is 01000111, which has one leading
  // zero: 8 * 3 + 1 = 25 equal bits, inside a /24 but outside a /26.
  const auto equal_bits = std::countl_zero(static_cast<std::uint8_t>(*our ^ *their));
  return 8 * (our - ours.begin()) + equal_bits >= prefix_len;
}

Result<std::vector<InterfaceAddress>, IoError> interface_addresses() {
  ifaddrs* first = nullptr;
  if (::getifaddrs(&first) != 0) return fail(IoError::last());
  const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(first, ::freeifaddrs);

  std::vector<InterfaceAddress> addresses;
  for (const ifaddrs* entry = first; entry; entry = entry->ifa_next) {
    // The list carries no lengths, so the capacity stands in and the family decides how much is
    // copied. Entries without an address or a netmask come as null, which `from_raw` turns into
    // nothing.
    const auto address = SocketAddress::from_raw(entry->ifa_addr, SocketAddress::kCapacity);
    const auto mask = SocketAddress::from_raw(entry->ifa_netmask, SocketAddress::kCapacity);
    if (!address || !mask || address->family() != mask->family()) continue;
    const std::uint32_t index = ::if_nametoindex(entry->ifa_name);
    // Zero means that the name has no interface any more, as when it went away after the list was
    // taken.
    if (index == 0) continue;
    addresses.push_back({
        .index = index,
        .subnet = {address->ip(), count_mask_bits(mask->ip())},
        .is_up = (entry->ifa_flags & IFF_UP) != 0,
        .is_loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0,
    });
  }
  return addresses;
}

}  // namespace corvane::os
