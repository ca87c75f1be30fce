// What TCP and UDP sockets have in common.
#pragma once

#include <sys/socket.h>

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

}  // namespace corvane::os
