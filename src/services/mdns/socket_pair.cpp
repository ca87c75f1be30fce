#include "services/mdns/socket_pair.h"

#include <netinet/in.h>

#include <bit>
#include <cerrno>

#include "os/socket.h"
#include "services/mdns/events.h"

namespace corvane::mdns {
namespace {

constexpr Ipv4Address kGroupV4{{224, 0, 0, 251}};
constexpr Ipv6Address kGroupV6{{0xff, 0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xfb}};
constexpr int kOn = 1;
constexpr int kOff = 0;
constexpr int kHopLimit = 255;  // RFC 6762, section 11

/// Sets a shared UDP socket up step by step. After a step has failed, the others do nothing.
class SocketSetup {
 public:
  explicit SocketSetup(const InterfaceSnapshot& interface) : id_(interface.id) {
    if (auto opened = os::open_socket(interface.family, os::SocketType::Datagram)) {
      socket_ = std::move(*opened);
    } else {
      socket_ = fail(MdnsError::Io{MdnsIoOperation::OpenSocket, id_, opened.error()});
    }
    set(SOL_SOCKET, SO_REUSEADDR, kOn);
    if (interface.family == os::IpFamily::V6) {
      set(IPPROTO_IPV6, IPV6_V6ONLY, kOn);
      set(IPPROTO_IPV6, IPV6_RECVPKTINFO, kOn);
    } else {
      set(IPPROTO_IP, IP_PKTINFO, kOn);
    }
  }

  template <class T>
  void set(int level, int name, const T& value,
           MdnsIoOperation operation = MdnsIoOperation::ConfigureSocket) {
    if (socket_) note(operation, os::set_option(*socket_, level, name, value));
  }

  /// Whether the option took. Where the kernel lacks it (`ENOPROTOOPT`) or, with `EPERM`,
  /// grants it only to privileged processes, the socket stays as it was.
  template <class T>
  bool set_if_granted(int level, int name, const T& value) {
    if (!socket_) return false;
    const auto set = os::set_option(*socket_, level, name, value);
    if (!set && set.error().code() != ENOPROTOOPT && set.error().code() != EPERM) {
      note(MdnsIoOperation::ConfigureSocket, set);
    }
    return set.has_value();
  }

  void bind(const os::SocketAddress& address) {
    if (socket_) note(MdnsIoOperation::Bind, os::bind(*socket_, address));
  }

  Result<os::Fd, MdnsError> finish() { return std::move(socket_); }

 private:
  void note(MdnsIoOperation operation, const Result<void, IoError>& outcome) {
    if (!outcome) socket_ = fail(MdnsError::Io{operation, id_, outcome.error()});
  }

  InterfaceId id_;
  Result<os::Fd, MdnsError> socket_;
};

Result<os::Fd, MdnsError> open_receiver(const InterfaceSnapshot& interface) {
  SocketSetup setup(interface);
  // Wildcard sockets that share a port form one group, in which the kernel picks a receiver by the
  // sender's address and not by the interface, unless each is tied to its own. Linux ties only for
  // privileged processes before 5.7, and not at all before 5.0. An untied socket stays out of the
  // group instead: it hears the IPv4 group on its own interface only, every interface's IPv6
  // group, and some of the unicast datagrams of all interfaces, each with the interface where it
  // came in.
  if (setup.set_if_granted(SOL_SOCKET, SO_BINDTOIFINDEX, interface.os_index)) {
    setup.set(SOL_SOCKET, SO_REUSEPORT, kOn);
  }
  setup.bind(os::SocketAddress::unspecified(interface.family, kMdnsPort));
  if (const auto* own = std::get_if<Ipv4Address>(&interface.addrs.front().address)) {
    const ip_mreqn membership{std::bit_cast<in_addr>(kGroupV4), std::bit_cast<in_addr>(*own),
                              static_cast<int>(interface.os_index)};
    setup.set(IPPROTO_IP, IP_MULTICAST_ALL, kOff);
    setup.set(IPPROTO_IP, IP_ADD_MEMBERSHIP, membership, MdnsIoOperation::JoinGroup);
  } else {
    const ipv6_mreq membership{std::bit_cast<in6_addr>(kGroupV6), interface.os_index};
    // From Linux 4.20 on. Before, other groups are heard too, and dropped on receipt.
    setup.set_if_granted(IPPROTO_IPV6, IPV6_MULTICAST_ALL, kOff);
    setup.set(IPPROTO_IPV6, IPV6_JOIN_GROUP, membership, MdnsIoOperation::JoinGroup);
  }
  return setup.finish();
}

Result<os::Fd, MdnsError> open_sender(const InterfaceSnapshot& interface) {
  SocketSetup setup(interface);
  setup.set(SOL_SOCKET, SO_REUSEPORT, kOn);
  // Unicast answers too leave with the hop limit that tells receivers they come from the link.
  match(
      interface.addrs.front().address,
      [&](const Ipv4Address& own) {
        setup.set(IPPROTO_IP, IP_MULTICAST_IF, std::bit_cast<in_addr>(own));
        setup.set(IPPROTO_IP, IP_MULTICAST_LOOP, kOn);
        setup.set(IPPROTO_IP, IP_MULTICAST_TTL, kHopLimit);
        setup.set(IPPROTO_IP, IP_TTL, kHopLimit);
        setup.bind({own, kMdnsPort});
      },
      [&](const Ipv6Address& own) {
        setup.set(IPPROTO_IPV6, IPV6_MULTICAST_IF, interface.os_index);
        setup.set(IPPROTO_IPV6, IPV6_MULTICAST_LOOP, kOn);
        setup.set(IPPROTO_IPV6, IPV6_MULTICAST_HOPS, kHopLimit);
        setup.set(IPPROTO_IPV6, IPV6_UNICAST_HOPS, kHopLimit);
        setup.bind({own, kMdnsPort, interface.os_index});
      });
  return setup.finish();
}

}  // namespace

Result<SocketPair, MdnsError> SocketPair::open(const InterfaceSnapshot& interface) {
  if (interface.addrs.empty()) return fail(MdnsError::NoInterfaceAddress{interface.id});
  auto receive = open_receiver(interface);
  if (!receive) return fail(receive.error());
  auto send = open_sender(interface);
  if (!send) return fail(send.error());
  return SocketPair{std::move(*receive), std::move(*send),
                    interface.family == os::IpFamily::V4
                        ? os::SocketAddress(kGroupV4, kMdnsPort)
                        : os::SocketAddress(kGroupV6, kMdnsPort, interface.os_index)};
}

}  // namespace corvane::mdns
