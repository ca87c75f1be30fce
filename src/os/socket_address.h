// Socket addresses in the kernel's own form, made from and turned into IP addresses and
// multiaddresses.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "address/ip_address.h"
#include "address/multiaddr.h"

namespace corvane::os {

enum class IpFamily : std::uint8_t { V4, V6 };

/// An IP address and port, stored as the kernel's own structure so that it is passed as it is.
class SocketAddress {
 public:
  /// The size to give system calls that fill `data()`.
  static constexpr socklen_t kCapacity = sizeof(sockaddr_in6);

  /// 0.0.0.0:0
  SocketAddress() : SocketAddress(Ipv4Address{}, 0) {}
  SocketAddress(const Ipv4Address& ip, std::uint16_t port);
  SocketAddress(const Ipv6Address& ip, std::uint16_t port, std::uint32_t scope_id = 0);
  SocketAddress(const IpAddress& ip, std::uint16_t port);

  static SocketAddress unspecified(IpFamily family, std::uint16_t port = 0);

  /// Nothing for another family or a length too short.
  static std::optional<SocketAddress> from_raw(const sockaddr* address, socklen_t length);

  /// From an address that starts with `ip4` or `ip6` and then `tcp` or `udp`. What follows is not
  /// looked at.
  static std::optional<SocketAddress> from_multiaddr(const Multiaddr& address);

  IpFamily family() const { return raw_.any.sa_family == AF_INET6 ? IpFamily::V6 : IpFamily::V4; }
  IpAddress ip() const;
  std::uint16_t port() const;
  std::uint32_t scope_id() const { return family() == IpFamily::V6 ? raw_.v6.sin6_scope_id : 0; }
  bool is_unspecified() const;

  /// The `ip4` or `ip6` component.
  Protocol host() const;

  const sockaddr* data() const { return &raw_.any; }
  sockaddr* data() { return &raw_.any; }
  socklen_t size() const { return family() == IpFamily::V6 ? sizeof raw_.v6 : sizeof raw_.v4; }

  bool operator==(const SocketAddress& other) const { return (*this <=> other) == 0; }
  std::strong_ordering operator<=>(const SocketAddress& other) const;

 private:
  union {
    sockaddr_in6 v6;  // the largest comes first, so that `{}` clears all of it
    sockaddr_in v4;
    sockaddr any;
  } raw_{};
};

/// "1.2.3.4:80" or "[::1]:80"
std::string to_string(const SocketAddress& address);

}  // namespace corvane::os
