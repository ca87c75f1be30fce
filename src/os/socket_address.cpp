/*
 * Converts between the program's IP addresses and ports and the `sockaddr` forms that system calls
 * take. The union `raw_` holds either form, and `family()` decides which member the accessors
 * read. Ports are kept in network byte order inside and swapped on the way in and out, while
 * address octets already have the order of the wire and are copied bit for bit. Input from outside
 * comes through `from_raw` and `from_multiaddr`, which return nothing for what they can't
 * represent.
 */
#include "os/socket_address.h"

#include <bit>
#include <cstring>
#include <tuple>

#include "core/format.h"
#include "core/one_of.h"

namespace corvane::os {

SocketAddress::SocketAddress(const Ipv4Address& ip, std::uint16_t port) {
  raw_.v4 = {
      .sin_family = AF_INET, .sin_port = htons(port), .sin_addr = std::bit_cast<in_addr>(ip)};
}

SocketAddress::SocketAddress(const Ipv6Address& ip, std::uint16_t port, std::uint32_t scope_id) {
  raw_.v6 = {.sin6_family = AF_INET6,
             .sin6_port = htons(port),
             .sin6_addr = std::bit_cast<in6_addr>(ip),
             .sin6_scope_id = scope_id};
}

SocketAddress::SocketAddress(const IpAddress& ip, std::uint16_t port)
    : SocketAddress(match(ip, [&](const auto& address) { return SocketAddress(address, port); })) {}

SocketAddress SocketAddress::unspecified(IpFamily family, std::uint16_t port) {
  return family == IpFamily::V4 ? SocketAddress(Ipv4Address{}, port)
                                : SocketAddress(Ipv6Address{}, port);
}

std::optional<SocketAddress> SocketAddress::from_raw(const sockaddr* address, socklen_t length) {
  // The length is checked before the family is read. `sockaddr_in` is the shorter of the two
  // accepted forms, so anything below it can be neither.
  if (!address || length < sizeof(sockaddr_in)) return std::nullopt;
  if (address->sa_family != AF_INET && address->sa_family != AF_INET6) return std::nullopt;
  SocketAddress copy = unspecified(address->sa_family == AF_INET ? IpFamily::V4 : IpFamily::V6);
  // The first check lets 16 bytes through, enough for IPv4; an address marked IPv6 needs 28, and
  // copying it from less would read past its end.
  if (length < copy.size()) return std::nullopt;
  std::memcpy(&copy.raw_, address, copy.size());
  return copy;
}

std::optional<SocketAddress> SocketAddress::from_multiaddr(const Multiaddr& address) {
  const auto parts = address.components();
  // Only the first two components count, an IP address and then TCP or UDP. With ip4, udp and a
  // third component on top, the third is ignored; a DNS name in first place gives nothing.
  if (parts.size() < 2) return std::nullopt;
  const auto* tcp = parts[1].as<Protocol::Tcp>();
  const auto* udp = parts[1].as<Protocol::Udp>();
  // Past this line exactly one of the two pointers is set, which the choice of port relies on.
  if (!tcp && !udp) return std::nullopt;
  const std::uint16_t port = tcp ? tcp->port : udp->port;
  if (const auto* ip = parts[0].as<Protocol::Ip4>()) return SocketAddress(ip->address, port);
  if (const auto* ip = parts[0].as<Protocol::Ip6>()) return SocketAddress(ip->address, port);
  return std::nullopt;
}

IpAddress SocketAddress::ip() const {
  if (family() == IpFamily::V6) return std::bit_cast<Ipv6Address>(raw_.v6.sin6_addr);
  return std::bit_cast<Ipv4Address>(raw_.v4.sin_addr);
}

std::uint16_t SocketAddress::port() const {
  return ntohs(family() == IpFamily::V6 ? raw_.v6.sin6_port : raw_.v4.sin_port);
}

bool SocketAddress::is_unspecified() const {
  return match(ip(), [](const auto& address) { return address.is_unspecified(); });
}

Protocol SocketAddress::host() const {
  return match(
      ip(), [](const Ipv4Address& address) -> Protocol { return Protocol::Ip4{address}; },
      [](const Ipv6Address& address) -> Protocol { return Protocol::Ip6{address}; });
}

std::strong_ordering SocketAddress::operator<=>(const SocketAddress& other) const {
  // Compares decoded values, not raw bytes: port 1 sorts before port 256, which the swapped
  // integers of a little-endian machine would reverse. The scope comes last and keeps apart equal
  // link-local addresses on different interfaces.
  return std::tuple(ip(), port(), scope_id()) <=>
         std::tuple(other.ip(), other.port(), other.scope_id());
}

std::string to_string(const SocketAddress& address) {
  return match(
      address.ip(), [&](const Ipv4Address& ip) { return fmt::format("{}:{}", ip, address.port()); },
      [&](const Ipv6Address& ip) { return fmt::format("[{}]:{}", ip, address.port()); });
}

}  // namespace corvane::os
