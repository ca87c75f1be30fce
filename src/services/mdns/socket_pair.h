// Opening the multicast sockets of one interface and address family.
#pragma once

#include "os/fd.h"
#include "os/socket_address.h"
#include "services/mdns/error.h"

namespace corvane::mdns {

/// The two sockets on port 5353 that serve one address family of one interface.
struct SocketPair {
  os::Fd receive;           // has joined the group; learns where each datagram came in
  os::Fd send;              // bound to the interface's first address, which unicast comes to
  os::SocketAddress group;  // 224.0.0.251, or ff02::fb on this interface

  static Result<SocketPair, MdnsError> open(const InterfaceSnapshot& interface);
};

}  // namespace corvane::mdns
