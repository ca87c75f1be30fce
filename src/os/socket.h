// What TCP and UDP sockets have in common.
#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "core/io_error.h"
#include "core/result.h"
#include "os/fd.h"
#include "os/socket_address.h"

namespace corvane::os {

enum class SocketType { Stream, Datagram };

/// A non-blocking, close-on-exec socket.
Result<Fd, IoError> open_socket(IpFamily family, SocketType type);

template <class T>
Result<void, IoError> set_option(const Fd& socket, int level, int name, const T& value) {
  return check(::setsockopt(socket.get(), level, name, &value, sizeof value));
}

Result<int, IoError> get_int_option(const Fd& socket, int level, int name);

Result<void, IoError> bind(const Fd& socket, const SocketAddress& address);

Result<SocketAddress, IoError> local_address(const Fd& socket);

Result<void, IoError> send_to(const Fd& socket, ByteSpan datagram,
                              const SocketAddress& destination);

/// Where a datagram came in, as a socket with `IP_PKTINFO` or `IPV6_RECVPKTINFO` learns it.
struct Arrival {
  std::uint32_t interface = 0;  // the index of the interface that it came in on
  IpAddress destination;        // perhaps a multicast group
};

struct ReceivedFrom {
  std::size_t len = 0;  // as cut to the buffer
  SocketAddress source;
  std::optional<Arrival> arrival;  // none unless the socket asked for it
};

/// Reads one datagram, cut to the buffer.
Result<ReceivedFrom, IoError> receive_from(const Fd& socket, MutableByteSpan buffer);

}  // namespace corvane::os
