// What TCP and UDP sockets have in common.
#pragma once

#include <sys/socket.h>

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

/// Reads one datagram, cut to the buffer, and returns its length.
Result<std::size_t, IoError> receive_from(const Fd& socket, MutableByteSpan buffer,
                                          SocketAddress& source);

}  // namespace corvane::os
