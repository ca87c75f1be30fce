#include "os/socket.h"

namespace corvane::os {

Result<Fd, IoError> open_socket(IpFamily family, SocketType type) {
  const int domain = family == IpFamily::V4 ? AF_INET : AF_INET6;
  const int kind = type == SocketType::Stream ? SOCK_STREAM : SOCK_DGRAM;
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
  if (::getsockname(socket.get(), address.data(), &length) < 0) return fail(IoError::last());
  return address;
}

Result<void, IoError> send_to(const Fd& socket, ByteSpan datagram,
                              const SocketAddress& destination) {
  return check(::sendto(socket.get(), datagram.data(), datagram.size(), 0, destination.data(),
                        destination.size()));
}

Result<std::size_t, IoError> receive_from(const Fd& socket, MutableByteSpan buffer,
                                          SocketAddress& source) {
  socklen_t length = SocketAddress::kCapacity;
  const ssize_t count =
      ::recvfrom(socket.get(), buffer.data(), buffer.size(), 0, source.data(), &length);
  if (count < 0) return fail(IoError::last());
  return static_cast<std::size_t>(count);
}

}  // namespace corvane::os
