// Reading the ancillary data that comes with a datagram.
#pragma once

#include <sys/socket.h>

#include <cstring>

namespace corvane::os {

/// The payload of one control message, which must be at least a `T`.
template <class T>
T control_value(const cmsghdr* header) {
  T value;
  std::memcpy(&value, CMSG_DATA(header), sizeof value);
  return value;
}

}  // namespace corvane::os
