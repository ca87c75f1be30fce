/*
 * Checks which addresses a subnet counts as its own, using a table of pairs on either side of a
 * prefix boundary.
 */
#include "os/interfaces.h"

#include <gtest/gtest.h>

namespace corvane::os {
namespace {

// Tries IPv4 first; any other text has to parse as IPv6.
IpAddress ip(std::string_view text) {
  if (const auto v4 = Ipv4Address::from_str(text)) return *v4;
  return Ipv6Address::from_str(text).value();
}

// Multicast DNS answers only neighbours, so this decides which senders are heard.
TEST(Subnet, ContainsExactlyTheAddressesThatShareItsPrefix) {
  struct Case {
    std::string_view subnet;
    std::uint8_t prefix_len;
    std::string_view other;
    bool contained;
  };
  const Case cases[] = {
      {"10.0.0.1", 24, "10.0.0.9", true},
      {"10.0.0.1", 24, "10.0.1.1", false},
      {"10.0.0.1", 20, "10.0.15.255", true},
      {"10.0.0.1", 20, "10.0.16.0", false},
      {"192.168.1.4", 31, "192.168.1.5", true},
      {"192.168.1.4", 31, "192.168.1.6", false},
      {"192.168.1.4", 32, "192.168.1.4", true},
      {"192.168.1.4", 32, "192.168.1.5", false},
      {"192.168.1.4", 0, "8.8.8.8", true},
      {"fe80::1", 64, "fe80::abcd:1", true},
      {"fe80::1", 64, "fe80:0:0:1::1", false},
      {"2001:db8::1", 127, "2001:db8::", true},
      {"2001:db8::1", 127, "2001:db8::2", false},
      {"::", 0, "2001:db8::2", true},
      // Another family is never a neighbour, whatever the prefix.
      {"0.0.0.0", 0, "::", false},
      {"::", 0, "0.0.0.0", false},
      {"::ffff:10.0.0.1", 120, "10.0.0.1", false},
  };
  for (const auto& [subnet, prefix_len, other, contained] : cases) {
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Subnet{ip(subnet), prefix_len}.contains(ip(other))), contained)
        << subnet << "/" << int{prefix_len} << " " << other;
  }
}

}  // namespace
}  // namespace corvane::os
