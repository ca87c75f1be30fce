// Non-blocking TCP sockets. No call blocks, and none raises SIGPIPE.
#pragma once

#include <cstddef>
#include <optional>

#include "core/bytes.h"
#include "core/io_error.h"
#include "core/result.h"
#include "os/fd.h"
#include "os/socket_address.h"

namespace corvane::os {

/// The kernel's send queue of one socket, counted as the memory that its buffers take.
struct SendQueue {
  std::size_t queued;    // sent and unacknowledged, or not sent yet
  std::size_t capacity;  // the send buffer, which the kernel grows with the congestion window
};

class TcpStream {
 public:
  /// Starts connecting. The socket becomes ready when `finish_connect` has the outcome.
  static Result<TcpStream, IoError> connect(const SocketAddress& remote);

  explicit TcpStream(Fd fd) : fd_(std::move(fd)) {}

  const Fd& fd() const { return fd_; }

  /// The peer's address once connected; nothing while the attempt is still running.
  Result<std::optional<SocketAddress>, IoError> finish_connect() const;

  Result<void, IoError> set_no_delay() const;
  /// The socket takes no more while the kernel holds this many bytes that it has not sent yet.
  Result<void, IoError> set_unsent_limit(int bytes) const;
  Result<SendQueue, IoError> send_queue() const;

  /// 0 at the end of the stream.
  Result<std::size_t, IoError> read(MutableByteSpan buffer) const;
  Result<std::size_t, IoError> write(ByteSpan bytes) const;
  Result<void, IoError> shutdown_write() const;

 private:
  Fd fd_;
};

class TcpListener {
 public:
  struct Accepted {
    TcpStream stream;
    SocketAddress remote;
  };

  /// An IPv6 listener takes IPv6 only, so that an IPv4 one can have the same port.
  static Result<TcpListener, IoError> bind(const SocketAddress& local, int backlog);

  const Fd& fd() const { return fd_; }

  Result<Accepted, IoError> accept() const;

 private:
  explicit TcpListener(Fd fd) : fd_(std::move(fd)) {}

  Fd fd_;
};

}  // namespace corvane::os
