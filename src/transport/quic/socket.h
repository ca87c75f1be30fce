// The QUIC transport's UDP sockets, at most one per IP family.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "address/multiaddr.h"
#include "os/udp_socket.h"
#include "transport/connection_id_allocator.h"
#include "transport/quic/config.h"
#include "transport/quic/receive_ahead.h"
#include "transport/quic/send_queue.h"

namespace corvane::quic {

/// The two kinds of address that can share a socket.
struct Shapes {
  bool quic = false;
  bool webtransport = false;

  bool any() const { return quic || webtransport; }
  /// The flag for an address of either kind.
  bool& of(const Multiaddr& addr) { return addr.is_webtransport() ? webtransport : quic; }
};

struct Socket {
  os::UdpSocket udp;
  SendQueue queue;
  ConnectionIdAllocator id_allocator;
  Shapes serves;
  Shapes listening;
  /// Datagrams may be waiting. Readiness is reported only once, so this stays set until none are.
  bool readable = false;
  /// While `ahead_for` receives in bulk, the seal pool reads the socket for the driver.
  std::unique_ptr<ReceiveAhead> ahead;
  std::optional<ConnectionId> ahead_for;
  std::shared_ptr<const OpeningKey> ahead_key;
  std::size_t ahead_opened = 0;  // by the pool's last pass

  const os::SocketAddress& local_addr() const { return udp.local_address(); }

  /// How many datagrams the next `send` may carry without any being dropped.
  std::size_t send_room() const { return std::min(udp.max_segments(), queue.room()); }
  Result<bool, IoError> send(const os::Datagrams& datagrams) { return queue.send(udp, datagrams); }
  void flush() { queue.flush(udp); }
};

/// What one socket must be bound to and serve.
struct ListenShape {
  os::SocketAddress address;
  Shapes serves;
};

/// Merges listen addresses into one shape per socket, IPv4 first.
Result<std::vector<ListenShape>, QuicBindError> listen_shapes(std::span<const Multiaddr> addrs);

Result<Socket, QuicBindError> bind_socket(const ListenShape& shape, const QuicNodeConfig& config);

}  // namespace corvane::quic
