#pragma once

#include <poll.h>

#include <stdexcept>

#include "address/multiaddr.h"
#include "os/tcp_socket.h"

namespace corvane::test {

inline constexpr int kPatienceMs = 20'000;

/// A bare socket that is connected to `addr`, though maybe not accepted yet.
inline os::TcpStream connect_to(const Multiaddr& addr) {
  auto stream = os::TcpStream::connect(os::SocketAddress::from_multiaddr(addr).value()).value();
  pollfd request{stream.fd().get(), POLLOUT, 0};
  if (::poll(&request, 1, kPatienceMs) != 1) throw std::runtime_error("no connection");
  stream.finish_connect().value().value();
  return stream;
}

}  // namespace corvane::test
