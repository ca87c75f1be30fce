// Conversions between our paths and ngtcp2's, which point at their addresses.
#pragma once

#include <ngtcp2/ngtcp2.h>

#include "os/udp_socket.h"

namespace corvane::quic {

/// For ngtcp2 to read.
inline ngtcp2_path borrow_path(const os::UdpPath& path) {
  return {.local = {const_cast<sockaddr*>(path.local.data()), path.local.size()},
          .remote = {const_cast<sockaddr*>(path.remote.data()), path.remote.size()}};
}

/// Of a path that ngtcp2 got from `borrow_path`.
inline os::UdpPath copy_path(const ngtcp2_path& path) {
  return {os::SocketAddress::from_raw(path.local.addr, path.local.addrlen).value(),
          os::SocketAddress::from_raw(path.remote.addr, path.remote.addrlen).value()};
}

}  // namespace corvane::quic
