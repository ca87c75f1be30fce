// Batched UDP: segmentation and receive offload, ECN, and the local address of each datagram.
//
// The socket is never connected and never asks for ICMP errors, so nothing that arrives from the
// network can make a receive fail.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/bytes.h"
#include "core/io_error.h"
#include "core/result.h"
#include "os/fd.h"
#include "os/socket_address.h"

namespace corvane::os {

struct UdpPath {
  /// When its IP address is unspecified, the kernel chooses the source.
  SocketAddress local;
  SocketAddress remote;
};

/// One datagram, or a train of them on one path that the kernel handles in one piece.
struct Datagrams {
  UdpPath path;
  std::uint8_t ecn = 0;  ///< the two bits of the IP header
  ByteSpan contents;
  /// The length of each datagram but the last, which may be shorter; 0 for a single one.
  std::size_t segment_size = 0;

  /// At least 1: an empty datagram counts too.
  std::size_t count() const {
    if (segment_size == 0 || contents.empty()) return 1;
    return (contents.size() + segment_size - 1) / segment_size;
  }

  /// The datagram at `index`, which is below `count()`.
  Datagrams at(std::size_t index) const {
    if (segment_size == 0) return *this;
    const ByteSpan rest = contents.subspan(index * segment_size);
    return {path, ecn, rest.first(std::min(segment_size, rest.size()))};
  }
};

/// Room for one receive. Sockets can share it; each receive overwrites the one before.
class ReceiveBatch {
 public:
  ReceiveBatch() = default;
  /// Room for fewer trains than the default, from 1 to `kSlots`, and as many fewer datagrams
  /// where the socket does not coalesce them.
  explicit ReceiveBatch(std::size_t trains) : buffer_(trains * kSlotSize) {}

  std::span<const Datagrams> messages() const { return messages_; }
  /// Whether the socket had no more than these.
  bool drained() const { return drained_; }

 private:
  friend class UdpSocket;

  /// Holds the longest train, and so any datagram.
  static constexpr std::size_t kSlotSize = 65'536;
  static constexpr std::size_t kSlots = 4;

  ByteBlock buffer_{kSlots * kSlotSize};
  std::vector<Datagrams> messages_;
  bool drained_ = true;
};

class UdpSocket {
 public:
  /// The most that one train may hold.
  static constexpr std::size_t kMaxTrainBytes = 65'507;

  /// Configures a socket that is bound to `local`, and raises its buffers towards 4 MiB.
  static Result<UdpSocket, IoError> create(Fd socket, const SocketAddress& local);

  const Fd& fd() const { return fd_; }
  const SocketAddress& local_address() const { return local_; }

  /// How many datagrams `send` takes at once. It drops to 1 if the device cannot segment.
  std::size_t max_segments() const { return max_segments_; }
  /// Whether the kernel may fragment, which would make probing for the path's MTU meaningless.
  bool may_fragment() const { return may_fragment_; }

  /// A datagram that is too large for the device counts as sent, and so as lost.
  Result<void, IoError> send(const Datagrams& datagrams);
  /// One system call, without the fallbacks of `send` and without changing the socket, so that
  /// another thread may make it while this one sends. What fails to go may be given to `send`.
  Result<void, IoError> send_message(const Datagrams& datagrams) const;
  /// Sends with no options, and reports every failure.
  Result<void, IoError> send_to(const SocketAddress& remote, ByteSpan contents);

  /// Leaves `batch` empty when nothing has arrived. A datagram that did not fit reads as empty.
  /// Another thread may receive while this one sends.
  Result<void, IoError> receive(ReceiveBatch& batch) const;

 private:
  UdpSocket(Fd socket, const SocketAddress& local) : fd_(std::move(socket)), local_(local) {}

  Result<void, IoError> send_one_by_one(const Datagrams& datagrams);

  Fd fd_;
  SocketAddress local_;
  std::size_t max_segments_ = 1;
  bool coalesces_ = false;
  bool may_fragment_ = true;
};

}  // namespace corvane::os
