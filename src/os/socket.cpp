/*
 * Wraps the socket calls so that failures come back as an `IoError` made from `errno`, and
 * addresses as `SocketAddress`. The sockets opened here never block, so a send or receive that
 * would have to wait comes back as an error as well. `receive_from` does the most: one `recvmsg`
 * fills in the data, the sender and the control messages, from which it reads where the datagram
 * arrived.
 */
#include "os/socket.h"

#include <netinet/in.h>

#include <bit>

#include "os/control_message.h"

namespace corvane::os {

Result<Fd, IoError> open_socket(IpFamily family, SocketType type) {
  const int domain = family == IpFamily::V4 ? AF_INET : AF_INET6;
  const int kind = type == SocketType::Stream ? SOCK_STREAM : SOCK_DGRAM;
  // Setting both flags in the call itself leaves no moment in which another thread could fork and
  // exec with the descriptor still inheritable.
  return Fd::adopt(::socket(domain, kind | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

Result<int, IoError> get_int_option(const Fd& socket, int level, int name) {
  int value = 0;
  socklen_t length = sizeof value;
  if (::getsockopt(socket.get(), level, name, &value, &length) < 0) return fail(IoError::last());
  return value;
}

Result<void, IoError> bind(const Fd& socket, const SocketAddress& address) {
  return check(::bind(socket.get(), address.data(), address.size()));
}

Result<SocketAddress, IoError> local_address(const Fd& socket) {
  SocketAddress address;
  socklen_t length = SocketAddress::kCapacity;
  // After a bind to port 0, this is how the caller learns the port that the kernel chose.
  if (::getsockname(socket.get(), address.data(), &length) < 0) return fail(IoError::last());
  return address;
}

Result<void, IoError> send_to(const Fd& socket, ByteSpan datagram,
                              const SocketAddress& destination) {
  // The byte count is dropped, since a datagram is sent whole or not at all.
  return check(::sendto(socket.get(), datagram.data(), datagram.size(), 0, destination.data(),
                        destination.size()));
}

Result<ReceivedFrom, IoError> receive_from(const Fd& socket, MutableByteSpan buffer) {
  ReceivedFrom received;
  iovec contents{buffer.data(), buffer.size()};
  // The kernel writes `cmsghdr` records here, so the bytes need that type's alignment. There is
  // room for one `in6_pktinfo`, the larger of the two payloads read below.
  struct alignas(cmsghdr) {
    std::uint8_t bytes[CMSG_SPACE(sizeof(in6_pktinfo))];
  } control;
  msghdr message{.msg_name = received.source.data(),
                 .msg_namelen = SocketAddress::kCapacity,
                 .msg_iov = &contents,
                 .msg_iovlen = 1,
                 .msg_control = &control,
                 .msg_controllen = sizeof control};
  const ssize_t count = ::recvmsg(socket.get(), &message, 0);
  // On a datagram socket a count of zero is an empty datagram, not the end of a stream, so it
  // passes as a success.
  if (count < 0) return fail(IoError::last());
  received.len = static_cast<std::size_t>(count);

  for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header)) {
    if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO) {
      const auto info = control_value<in_pktinfo>(header);
      received.arrival = {static_cast<std::uint32_t>(info.ipi_ifindex),
                          std::bit_cast<Ipv4Address>(info.ipi_addr)};
    } else if (header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_PKTINFO) {
      const auto info = control_value<in6_pktinfo>(header);
      received.arrival = {info.ipi6_ifindex, std::bit_cast<Ipv6Address>(info.ipi6_addr)};
    }
  }
  return received;
}

}  // namespace corvane::os
