/*
 * Makes stream sockets and wraps their system calls, turning failures into `IoError`. An outgoing
 * connection takes two steps: `connect` starts it, and `finish_connect` later tells whether it
 * failed, succeeded or is still running. On the other side, a listener is bound once and then
 * gives out each accepted connection as a `TcpStream` with its peer's address. Reading and writing
 * share one loop that hides interruptions by signals.
 */
#include "os/tcp_socket.h"

#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "os/socket.h"

namespace corvane::os {
namespace {

constexpr int kOn = 1;

// Repeats a call that a signal interrupted before it moved any bytes. Other failures go to the
// caller, among them EAGAIN from a socket that is not ready. The count may be smaller than the
// buffer.
template <class Call>
Result<std::size_t, IoError> transfer(Call call) {
  while (true) {
    const ssize_t count = call();
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return fail(IoError::last());
  }
}

}  // namespace

Result<TcpStream, IoError> TcpStream::connect(const SocketAddress& remote) {
  auto fd = open_socket(remote.family(), SocketType::Stream);
  if (!fd) return fail(std::move(fd.error()));
  // EINPROGRESS is the usual answer of a non-blocking socket: the handshake goes on in the
  // background.
  if (::connect(fd->get(), remote.data(), remote.size()) < 0 && errno != EINPROGRESS) {
    return fail(IoError::last());
  }
  return TcpStream(std::move(*fd));
}

Result<std::optional<SocketAddress>, IoError> TcpStream::finish_connect() const {
  // Reading SO_ERROR also clears it, so a failure is reported here once. It is 0 both during the
  // attempt and after success, which is why the peer's address is asked for next.
  auto pending = get_int_option(fd_, SOL_SOCKET, SO_ERROR);
  if (!pending) return fail(std::move(pending.error()));
  if (*pending != 0) return fail(IoError::from_errno(*pending));
  SocketAddress remote;
  socklen_t length = SocketAddress::kCapacity;
  if (::getpeername(fd_.get(), remote.data(), &length) < 0) return std::nullopt;
  return remote;
}

Result<void, IoError> TcpStream::set_no_delay() const {
  return set_option(fd_, IPPROTO_TCP, TCP_NODELAY, kOn);
}

Result<void, IoError> TcpStream::set_unsent_limit(int bytes) const {
  return set_option(fd_, IPPROTO_TCP, TCP_NOTSENT_LOWAT, bytes);
}

Result<SendQueue, IoError> TcpStream::send_queue() const {
  std::array<std::uint32_t, SK_MEMINFO_VARS> info{};
  socklen_t length = sizeof info;
  if (::getsockopt(fd_.get(), SOL_SOCKET, SO_MEMINFO, info.data(), &length) < 0) {
    return fail(IoError::last());
  }
  return SendQueue{info[SK_MEMINFO_WMEM_QUEUED], info[SK_MEMINFO_SNDBUF]};
}

Result<std::size_t, IoError> TcpStream::read(MutableByteSpan buffer) const {
  return transfer([&] { return ::recv(fd_.get(), buffer.data(), buffer.size(), 0); });
}

Result<std::size_t, IoError> TcpStream::write(ByteSpan bytes) const {
  // Without the flag, writing to a connection that the peer has closed would raise SIGPIPE, which
  // ends the process by default. With it the call gives EPIPE.
  return transfer([&] { return ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); });
}

Result<void, IoError> TcpStream::shutdown_write() const {
  return check(::shutdown(fd_.get(), SHUT_WR));
}

Result<TcpListener, IoError> TcpListener::bind(const SocketAddress& local, int backlog) {
  auto fd = open_socket(local.family(), SocketType::Stream);
  if (!fd) return fail(std::move(fd.error()));
  // This and the IPv6 option act on the bind, so they must come before it. Reuse lets a restarted
  // listener have its port while old connections are still in TIME_WAIT.
  auto status = set_option(*fd, SOL_SOCKET, SO_REUSEADDR, kOn);
  if (status && local.family() == IpFamily::V6) {
    status = set_option(*fd, IPPROTO_IPV6, IPV6_V6ONLY, kOn);
  }
  if (status) status = os::bind(*fd, local);
  if (status) status = check(::listen(fd->get(), backlog));
  if (!status) return fail(std::move(status.error()));
  return TcpListener(std::move(*fd));
}

Result<TcpListener::Accepted, IoError> TcpListener::accept() const {
  SocketAddress remote;
  socklen_t length = SocketAddress::kCapacity;
  // On Linux an accepted socket does not inherit the listener's non-blocking mode, so the flags
  // ask for it again.
  auto fd = Fd::adopt(::accept4(fd_.get(), remote.data(), &length, SOCK_NONBLOCK | SOCK_CLOEXEC));
  if (!fd) return fail(std::move(fd.error()));
  return Accepted{TcpStream(std::move(*fd)), remote};
}

}  // namespace corvane::os
