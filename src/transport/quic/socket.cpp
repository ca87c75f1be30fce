/*
 * Reduces the configured bind addresses to the sockets they need, and opens and binds one UDP
 * socket for a given shape. `listen_shapes` only checks and merges, so a bad list is refused
 * before a port is taken. `bind_socket` then turns one shape into a `Socket` that carries its own
 * send queue and connection ID allocator, and reports a failure at any step together with the
 * address and the operation.
 */
#include "transport/quic/socket.h"

#include <map>
#include <string_view>
#include <utility>

#include "os/socket.h"
#include "transport/quic/addresses.h"

namespace corvane::quic {
namespace {

auto socket_failure(const os::SocketAddress& address, std::string_view operation,
                    const IoError& error) {
  return fail(QuicBindErrorKind::Socket, "QUIC socket {}: {} failed ({}): {}", address, operation,
              error.kind(), error);
}

Result<os::Fd, IoError> open_bound(const os::SocketAddress& address) {
  auto socket = os::open_socket(address.family(), os::SocketType::Datagram);
  if (!socket) return socket;
  if (address.family() == os::IpFamily::V6) {
    // Leaves the port free for the IPv4 socket.
    if (auto set = os::set_option(*socket, IPPROTO_IPV6, IPV6_V6ONLY, 1); !set) {
      return fail(std::move(set).error());
    }
  }
  // Comes after the option, since IPV6_V6ONLY cannot be changed once the socket is bound.
  if (auto bound = os::bind(*socket, address); !bound) return fail(std::move(bound).error());
  return socket;
}

}  // namespace

Result<std::vector<ListenShape>, QuicBindError> listen_shapes(std::span<const Multiaddr> addrs) {
  std::map<os::SocketAddress, Shapes> merged;
  for (const Multiaddr& addr : addrs) {
    const auto address = extract_listen_socket_addr(addr, "bind address");
    if (!address) {
      return fail(QuicBindErrorKind::InvalidAddress, "`{}` is not a QUIC bind address: {}", addr,
                  address.error().reason);
    }
    // Addresses that resolve to the same socket address share an entry, and each sets only its own
    // kind's flag: a QUIC and a WebTransport address on one port give one shape that serves both.
    merged[*address].of(addr) = true;
  }

  std::vector<ListenShape> shapes;
  for (const auto& [address, serves] : merged) shapes.push_back({address, serves});
  if (shapes.size() == 1) return shapes;
  if (shapes.size() == 2 && shapes[0].address.family() != shapes[1].address.family()) return shapes;
  // An empty list ends here too, with a count of 0. The count is taken after merging, so three
  // addresses on two IPv4 ports are reported as 2.
  return fail(QuicBindErrorKind::AddressCount,
              "QUIC binds one /ip4 address, one /ip6 address, or one of each; got {} address(es)",
              shapes.size());
}

Result<Socket, QuicBindError> bind_socket(const ListenShape& shape, const QuicNodeConfig& config) {
  const bool v4 = shape.address.family() == os::IpFamily::V4;
  auto fd = open_bound(shape.address);
  if (!fd) return socket_failure(shape.address, v4 ? "bind" : "bind ipv6-only", fd.error());
  // For port 0 the kernel picks the port during the bind, so the address is read back rather than
  // taken from the shape.
  const auto local = os::local_address(*fd);
  if (!local) return socket_failure(shape.address, "read local address", local.error());
  auto udp = os::UdpSocket::create(std::move(*fd), *local);
  if (!udp) return socket_failure(*local, "configure", udp.error());
  return Socket{.udp = std::move(*udp),
                .queue = SendQueue(config.limits.max_pending_datagrams),
                .id_allocator = ConnectionIdAllocator(config.namespaces[v4 ? 0 : 1]),
                .serves = shape.serves};
}

}  // namespace corvane::quic
