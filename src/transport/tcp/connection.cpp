#include "transport/tcp/connection.h"

#include <algorithm>
#include <utility>

namespace corvane::tcp {

Connection::Connection(ConnectionId id, SocketHandle socket, Multiaddr remote_addr, bool inbound,
                       secure_mux::SecureMuxSession session)
    : id_(id),
      socket_(socket),
      remote_addr_(std::move(remote_addr)),
      inbound_(inbound),
      session_(std::move(session)) {}

Health Connection::flush(TcpProvider& provider, secure_mux::WriteBuffer& spare,
                         const TcpConfig& config) {
  if (outgoing_.empty()) {
    if (!session_.has_pending_write()) return {};
    outgoing_ = std::move(spare);
  }
  auto written = write_all(provider, saturating_cast<std::size_t>(config.max_buffered_send));
  if (outgoing_.empty()) {
    const std::size_t capacity = outgoing_.capacity();
    if (capacity > spare.capacity() && capacity <= 4 * kMaxBatch) spare = std::move(outgoing_);
    outgoing_ = {};
  }
  return written;
}

// What the seal pool sealed goes to the socket from its own buffer, and only what the socket did
// not take is copied. Bytes in `outgoing_` always go before any that the session still holds.
Health Connection::write_all(TcpProvider& provider, std::size_t max_buffered) {
  while (true) {
    std::optional<Bytes> ready;
    if (outgoing_.empty()) {
      auto taken = session_.take_ready();
      if (!taken) return fail(taken.error().close_reason());
      ready = std::move(*taken);
    }
    if (!ready && (outgoing_.empty() || outgoing_.size() < max_buffered)) {
      // A configured budget bounds what can wait for the socket and the seal pool together;
      // without one, the batch bounds what waits for the socket and `kMaxAhead` the rest.
      auto pulled = max_buffered > 0 ? session_.write_to(outgoing_, max_buffered, max_buffered)
                                     : session_.write_to(outgoing_, batch_, kMaxAhead);
      if (!pulled) return fail(pulled.error().close_reason());
      if (outgoing_.empty()) return {};
    }
    const ByteSpan bytes = ready ? ByteSpan(*ready) : outgoing_.bytes();
    const auto count = provider.send(socket_, bytes);
    if (!count) return fail(Teardown::Error{to_string(count.error())});
    if (ready) {
      outgoing_.append(bytes.subspan(*count));
    } else {
      outgoing_.consume(*count);
    }
    if (*count == 0) break;
    on_written(*count);
  }
  if (!std::exchange(write_blocked_, true)) batch_ = std::max(batch_ / 2, kMinBatch);
  return {};
}

void Connection::on_written(std::size_t count) {
  stall_since_.reset();
  // A peer that reads is alive, even if our ping is still stuck behind the data.
  if (std::exchange(write_blocked_, false)) session_.mark_activity();
  if (count >= batch_ && outgoing_.empty()) batch_ = std::min(2 * batch_, kMaxBatch);
}

Health Connection::check_handshake(Millis now, const TcpConfig& config) {
  if (session_.is_running() || !config.handshake_timeout_ms) return {};
  if (!handshake_deadline_) handshake_deadline_ = saturating_add(now, *config.handshake_timeout_ms);
  if (now >= *handshake_deadline_) return fail(Teardown::TimedOut{});
  return {};
}

Health Connection::check_stall(Millis now, const TcpConfig& config) {
  if (!has_backlog() || !config.send_stall_timeout_ms) return {};
  if (!stall_since_) stall_since_ = now;
  if (saturating_sub(now, *stall_since_) >= *config.send_stall_timeout_ms) {
    return fail(Teardown::Stalled{});
  }
  return {};
}

// A timer that has yet to start asks for a poll at once, because only a poll brings the time.
Deadline Connection::wake_at(const TcpConfig& config) const {
  Deadline deadline = session_.next_deadline();
  if (!session_.is_running() && config.handshake_timeout_ms) {
    deadline = earliest(deadline, handshake_deadline_.value_or(0));
  }
  if (has_backlog() && config.send_stall_timeout_ms) {
    deadline = earliest(
        deadline, stall_since_ ? saturating_add(*stall_since_, *config.send_stall_timeout_ms) : 0);
  }
  return deadline;
}

}  // namespace corvane::tcp
