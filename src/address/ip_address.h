// IP addresses as plain values, in network byte order.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

struct Ipv4Address {
  std::array<std::uint8_t, 4> octets{};

  /// Four decimal numbers as a multiaddress has them: each may have a '+' and leading zeros.
  static std::optional<Ipv4Address> from_str(std::string_view text);

  constexpr bool is_unspecified() const { return octets == decltype(octets){}; }
  constexpr bool is_loopback() const { return octets[0] == 127; }
  constexpr bool is_multicast() const { return (octets[0] & 0xf0) == 224; }

  auto operator<=>(const Ipv4Address&) const = default;
};

struct Ipv6Address {
  std::array<std::uint8_t, 16> octets{};

  /// The forms of RFC 4291, without brackets or a zone.
  static std::optional<Ipv6Address> from_str(std::string_view text);

  constexpr bool is_unspecified() const { return octets == decltype(octets){}; }
  constexpr bool is_loopback() const {
    return octets == decltype(octets){0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  }
  constexpr bool is_multicast() const { return octets[0] == 0xff; }

  /// One of the eight 16-bit groups.
  constexpr std::uint16_t segment(std::size_t index) const {
    return static_cast<std::uint16_t>(octets[2 * index] << 8 | octets[2 * index + 1]);
  }

  /// The IPv4 address inside `::ffff:a.b.c.d`.
  std::optional<Ipv4Address> to_ipv4_mapped() const;

  auto operator<=>(const Ipv6Address&) const = default;
};

using IpAddress = std::variant<Ipv4Address, Ipv6Address>;

std::string to_string(const Ipv4Address& address);

/// The canonical form of RFC 5952.
std::string to_string(const Ipv6Address& address);

}  // namespace corvane
