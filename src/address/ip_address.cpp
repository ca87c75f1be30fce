/*
 * Converts IP addresses between text and octets in network order. IPv4 text is split here at its
 * dots, while IPv6 text goes to `inet_pton`. IPv6 output is put together from segments, with the
 * longest run of zeros shortened, unless the address is IPv4-mapped and gets a dotted tail.
 */
#include "address/ip_address.h"

#include <arpa/inet.h>

#include <algorithm>

#include "address/decimal.h"
#include "core/format.h"

namespace corvane {
namespace {

constexpr std::size_t kSegments = 8;

/// The segments from `begin` up to `end`, joined by colons.
std::string join_segments(const Ipv6Address& address, std::size_t begin, std::size_t end) {
  std::string text;
  for (std::size_t i = begin; i < end; ++i) {
    text += fmt::format("{}{:x}", i == begin ? "" : ":", address.segment(i));
  }
  return text;
}

}  // namespace

std::optional<Ipv4Address> Ipv4Address::from_str(std::string_view text) {
  Ipv4Address address;
  for (std::uint8_t& octet : address.octets) {
    // The last octet takes all the text that is left, so `1.2.3.4.5` fails when `4.5` is read as a
    // number.
    const bool is_last = &octet == &address.octets.back();
    const std::size_t end = is_last ? text.size() : text.find('.');
    if (end == std::string_view::npos) return std::nullopt;
    const auto value = parse_decimal<std::uint8_t>(text.substr(0, end));
    if (!value) return std::nullopt;
    octet = *value;
    if (!is_last) text.remove_prefix(end + 1);
  }
  return address;
}

std::optional<Ipv6Address> Ipv6Address::from_str(std::string_view text) {
  Ipv6Address address;
  if (text.contains('\0')) return std::nullopt;  // it would hide the rest from inet_pton
  if (inet_pton(AF_INET6, std::string(text).c_str(), address.octets.data()) != 1) {
    return std::nullopt;
  }
  return address;
}

std::optional<Ipv4Address> Ipv6Address::to_ipv4_mapped() const {
  constexpr std::array<std::uint8_t, 12> kPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (!std::equal(kPrefix.begin(), kPrefix.end(), octets.begin())) return std::nullopt;
  return Ipv4Address{{octets[12], octets[13], octets[14], octets[15]}};
}

std::string to_string(const Ipv4Address& address) {
  const auto& [a, b, c, d] = address.octets;
  return fmt::format("{}.{}.{}.{}", a, b, c, d);
}

// Not inet_ntop, which also writes `::102:304` with a dotted tail.
std::string to_string(const Ipv6Address& address) {
  if (const auto mapped = address.to_ipv4_mapped()) return "::ffff:" + to_string(*mapped);

  std::size_t gap_end = 0;  // of the first of the longest runs of zeros
  std::size_t gap_len = 0;
  for (std::size_t i = 0, run = 0; i < kSegments; ++i) {
    run = address.segment(i) == 0 ? run + 1 : 0;
    // The strict comparison keeps the first of equal runs: `2001:db8:0:0:1:0:0:1` has runs of two
    // that end before segments 4 and 7, and the result is `2001:db8::1:0:0:1`.
    if (run > gap_len) {
      gap_len = run;
      gap_end = i + 1;
    }
  }
  // A lone zero segment is written as `0`.
  if (gap_len < 2) return join_segments(address, 0, kSegments);
  // Either side may be empty: eight zeros give just `::`.
  return join_segments(address, 0, gap_end - gap_len) +
         "::" + join_segments(address, gap_end, kSegments);
}

}  // namespace corvane
