/*
 * Runs listeners and streams without blocking and reports what happens to them as queued events.
 * Readiness comes in through `dispatch`, or, before `attach`, from `poll` marking every stream
 * itself; either way it only puts handles on `ready_`. `poll` accepts connections and fixes how
 * many of those handles the round serves, and `next_event` then serves them one at a time,
 * whenever the event queue is empty. Streams are looked up by handle at each step, so a handle
 * that outlives its stream is harmless in `ready_`.
 */
#include "transport/tcp/std_provider.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/containers.h"
#include "os/socket.h"

namespace corvane::tcp {
namespace {

constexpr int kListenBacklog = 128;

auto io_failure(TcpOperation operation, IoError error) {
  return fail(TcpError::Io{operation, std::move(error)});
}

Multiaddr to_multiaddr(const os::SocketAddress& address) {
  return {address.host(), Protocol::Tcp{address.port()}};
}

/// `if_name` is the reason for refusing a DNS name.
TcpResult<os::SocketAddress> host_and_port(const Multiaddr& addr, std::string_view context,
                                           fmt::format_string<const Multiaddr&> if_name) {
  const auto invalid = [&](fmt::format_string<const Multiaddr&> reason) {
    return fail(TcpError::InvalidAddress{context, fmt::format(reason, addr)});
  };
  const auto parts = addr.components();
  // Exactly two components, so an address with anything after the port is refused and not cut
  // short.
  if (parts.size() != 2 || !parts[1].is<Protocol::Tcp>()) {
    return invalid("{} is not a bare /host/tcp/port address");
  }
  if (!parts[0].is_host()) return invalid("{} has no host component");
  const auto address = os::SocketAddress::from_multiaddr(addr);
  // The shape has been checked by now, so a failed conversion is put down to a name, and each
  // caller words that for its own operation.
  if (!address) return invalid(if_name);
  return *address;
}

bool is_about(const TcpEvent& event, SocketHandle handle) {
  return match(event, [&](const auto& kind) {
    // Listener events have no `handle`, so `abort` leaves them in the queue.
    if constexpr (requires { kind.handle; }) return kind.handle == handle;
    return false;
  });
}

}  // namespace

TcpResult<Multiaddr> StdTcpProvider::listen(const Multiaddr& addr) {
  auto local =
      host_and_port(addr, kListenContext, "listen needs an /ip4 or /ip6 host; names are dial-only");
  if (!local) return fail(std::move(local.error()));
  auto socket = os::TcpListener::bind(*local, kListenBacklog);
  if (!socket) return io_failure(TcpOperation::BindListener, socket.error());
  // Asked of the socket, because a request for port 0 leaves the choice of port to the system.
  const auto bound = os::local_address(socket->fd());
  if (!bound) return io_failure(TcpOperation::ReadBoundAddress, bound.error());
  // Registered under the index that the listener is about to get, before the list changes, so a
  // failure leaves nothing to undo in it.
  if (registration_) {
    auto added = registration_->add_listener(listeners_.size(), socket->fd());
    if (!added) return fail(std::move(added.error()));
  }
  listeners_.push_back({std::move(*socket), to_multiaddr(*bound)});
  return listeners_.back().addr;
}

TcpResult<SocketHandle> StdTcpProvider::connect(const Multiaddr& addr) {
  auto remote = host_and_port(addr, kDialContext,
                              "{} names a host; resolve it to /ip4 or /ip6 first (this provider "
                              "does not resolve names)");
  if (!remote) return fail(std::move(remote.error()));
  auto stream = os::TcpStream::connect(*remote);
  if (!stream) return io_failure(TcpOperation::StartConnect, stream.error());
  return adopt(std::move(*stream), /*connected=*/false);
}

TcpResult<std::size_t> StdTcpProvider::send(SocketHandle handle, ByteSpan bytes) {
  Socket* socket = find_value(streams_, handle);
  if (!socket) return fail(TcpError::NotOpen{handle});
  // A send before the connect is done does not set `write_blocked`, so `Connected`, not
  // `Writable`, tells the owner to try again.
  if (!socket->connected || socket->write_blocked) return 0;
  const auto written = socket->stream.write(bytes);
  if (!written && !written.error().would_block()) {
    return io_failure(TcpOperation::WriteStream, written.error());
  }
  const std::size_t count = written.value_or(0);
  // Any short write blocks: if 10,000 of 16,384 bytes are taken, further sends return 0 without a
  // system call until `mark_writable` clears the flag.
  socket->write_blocked = count < bytes.size();
  if (socket->write_blocked) fit_unsent_limit(*socket);
  return count;
}

int StdTcpProvider::unsent_limit_for(os::SendQueue queue) {
  // With a capacity of 300,000, up to 200,000 queued bytes keep the small limit; one more gives
  // 100,000. A third below `kUnsentLimit` is raised to it, and the upper bound keeps the cast to
  // `int` in range.
  if (3 * queue.queued <= 2 * queue.capacity) return kUnsentLimit;
  return static_cast<int>(std::clamp<std::size_t>(queue.capacity / 3, kUnsentLimit, INT_MAX));
}

void StdTcpProvider::fit_unsent_limit(Socket& socket) {
  const auto queue = socket.stream.send_queue();
  if (!queue) return;
  const int limit = unsent_limit_for(*queue);
  // An unchanged limit costs no system call, and a new one is remembered only if the socket took
  // it, so that a failed attempt is repeated after the next refused write.
  if (limit != socket.unsent_limit && socket.stream.set_unsent_limit(limit)) {
    socket.unsent_limit = limit;
  }
}

TcpResult<> StdTcpProvider::close_write(SocketHandle handle) {
  Socket* socket = find_value(streams_, handle);
  if (!socket) return fail(TcpError::NotOpen{handle});
  socket->write_closed = true;
  const auto shut = socket->stream.shutdown_write();
  // Both directions are finished, so the stream goes even if the shutdown failed. This erases the
  // entry that `socket` points to, which must not be used afterwards.
  if (socket->read_closed) close(handle, std::nullopt);
  if (!shut) return io_failure(TcpOperation::HalfCloseStream, shut.error());
  return {};
}

void StdTcpProvider::abort(SocketHandle handle) {
  // The handle may stay in `ready_`, where `serve` skips it; taking it out would upset the count
  // in `left_in_round_`. No `Closed` is reported.
  streams_.erase(handle);
  events_.erase_if([&](const TcpEvent& event) { return is_about(event, handle); });
}

void StdTcpProvider::poll(Timestamp now) {
  // Comes before the count below, so that new streams are already read in this round.
  accept_connections(now.monotonic_ms);
  if (!registration_) {
    for (auto& [handle, socket] : streams_) {
      mark_ready(handle, socket);
      mark_writable(handle, socket);
    }
  }
  // Streams that become ready again while they are served queue up behind this count and wait for
  // the next round, so a busy one gets a single turn.
  left_in_round_ = ready_.size();
}

std::optional<TcpEvent> StdTcpProvider::next_event() {
  // Serving may yield no event, as when a read would block, hence the loop. Only this loop pops
  // from `ready_`, so the count never exceeds what it holds and `value()` is there.
  while (events_.empty() && left_in_round_ > 0) {
    --left_in_round_;
    serve(pop_front(ready_).value());
  }
  return pop_front(events_);
}

Deadline StdTcpProvider::next_deadline() const {
  // Zero asks for a poll at once: edge-triggered readiness that is already noted here is not
  // reported again.
  if (!events_.empty() || !ready_.empty()) return 0;
  Deadline deadline;
  for (const Listener& listener : listeners_) {
    // A listener is still ready after a poll if the accept budget ran out before its connections
    // did.
    deadline = earliest(deadline, listener.ready ? 0 : listener.retry_at);
  }
  return deadline;
}

std::vector<Multiaddr> StdTcpProvider::local_addresses() const {
  std::vector<Multiaddr> addresses;
  for (const Listener& listener : listeners_) addresses.push_back(listener.addr);
  return addresses;
}

Result<void, IoError> StdTcpProvider::attach(os::Registry registry, os::TokenSpace space,
                                             os::WakeHandle /*waker*/) {
  Registration registration{std::move(registry), space};
  if (auto registered = register_all(registration); !registered) {
    return fail(IoError(IoErrorKind::Other, to_string(registered.error())));
  }
  // Set only when every socket is registered; if that fails, an unattached provider goes on trying
  // all sockets in each round.
  registration_ = std::move(registration);
  return {};
}

// Odd token indices name listeners and even ones streams. None is ever reused, so an event that
// outlives its socket finds nothing, and closing a socket is all it takes to deregister it.
void StdTcpProvider::dispatch(const os::ReadinessEvent& event) {
  const auto index = registration_ ? registration_->space.index_of(event.token) : std::nullopt;
  if (!index) return;
  // Index 7 is listener 3 and index 6 is stream 3.
  if (*index % 2 == 1) {
    if (*index / 2 < listeners_.size()) listeners_[*index / 2].ready = true;
    return;
  }
  const SocketHandle handle{*index / 2};
  Socket* socket = find_value(streams_, handle);
  if (!socket) return;
  // Sticky, because the end may be reported only once while several reads are still needed to
  // reach it.
  socket->end_reported |= event.read_closed || event.error;
  // A pending connect counts as ready on any event, since its completion shows as writability.
  if (event.readable || socket->end_reported || !socket->connected) mark_ready(handle, *socket);
  if (event.writable || event.error) mark_writable(handle, *socket);
}

TcpResult<> StdTcpProvider::Registration::add_listener(std::size_t index, const os::Fd& fd) const {
  return add(2 * index + 1, fd, os::Interest::Readable);
}

// Edge-triggered, a standing interest in writing costs one event after each refused write.
TcpResult<> StdTcpProvider::Registration::add_stream(SocketHandle handle, const os::Fd& fd) const {
  return add(2 * handle.value, fd, os::Interest::Both);
}

TcpResult<> StdTcpProvider::Registration::add(std::uint64_t index, const os::Fd& fd,
                                              os::Interest interest) const {
  const os::Token token = space.token(index);
  // An index too large for the token space does not survive the way there and back; its events
  // would otherwise reach another socket.
  if (space.index_of(token) != index) return fail(TcpError::ResourceExhausted{"readiness tokens"});
  const auto added = registry.add(fd, token, interest);
  if (!added) return io_failure(TcpOperation::RegisterSocket, added.error());
  return {};
}

// Registers all sockets or none.
TcpResult<> StdTcpProvider::register_all(const Registration& registration) const {
  std::vector<const os::Fd*> added;
  TcpResult<> status;
  for (std::size_t i = 0; status && i < listeners_.size(); ++i) {
    status = registration.add_listener(i, listeners_[i].socket.fd());
    if (status) added.push_back(&listeners_[i].socket.fd());
  }
  for (auto it = streams_.begin(); status && it != streams_.end(); ++it) {
    status = registration.add_stream(it->first, it->second.stream.fd());
    if (status) added.push_back(&it->second.stream.fd());
  }
  if (!status) {
    for (const os::Fd* fd : added) (void)registration.registry.remove(*fd);
  }
  return status;
}

TcpResult<SocketHandle> StdTcpProvider::adopt(os::TcpStream stream, bool connected) {
  if (auto set = stream.set_no_delay(); !set) {
    return io_failure(TcpOperation::ConfigureStream, set.error());
  }
  (void)stream.set_unsent_limit(kUnsentLimit);  // only latency and speed depend on it
  // Used up even if the registration below fails, so that no handle is ever given out twice.
  const SocketHandle handle{next_handle_++};
  if (registration_) {
    auto added = registration_->add_stream(handle, stream.fd());
    if (!added) return fail(std::move(added.error()));
  }
  Socket& socket = streams_.emplace(handle, Socket{std::move(stream), connected}).first->second;
  if (connected) mark_ready(handle, socket);
  return handle;
}

void StdTcpProvider::accept_connections(Millis now) {
  std::size_t budget = kAcceptBudget;
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    // With three listeners and a cursor of 4 the order is 1, 2, 0. The budget is shared, so a
    // fixed order would let a busy first listener starve the rest.
    Listener& listener = listeners_[(accept_cursor_ + i) % listeners_.size()];
    // After a failure a listener is tried in every poll, even one that comes before `retry_at`,
    // which only makes sure that there is a poll.
    listener.ready |= !registration_ || listener.retry_at;
    for (; listener.ready && budget > 0; --budget) {
      if (!accept_one(listener, now)) break;
    }
  }
  ++accept_cursor_;
}

// False when the listener has nothing more to give for now.
bool StdTcpProvider::accept_one(Listener& listener, Millis now) {
  listener.retry_at.reset();
  auto accepted = listener.socket.accept();
  if (!accepted) {
    // Counts against the budget, so repeated interruptions cannot keep the loop going.
    if (accepted.error().kind() == IoErrorKind::Interrupted) return true;
    if (!accepted.error().would_block()) {
      listener.retry_at = saturating_add(now, kAcceptRetryMs);
      record_failure(listener, TcpError::Io{TcpOperation::AcceptConnection, accepted.error()});
    }
    listener.ready = false;
    return false;
  }
  auto handle = adopt(std::move(accepted->stream), /*connected=*/true);
  if (!handle) {
    record_failure(listener, std::move(handle.error()));
    // Only this connection is lost; the listener goes on with the next.
    return true;
  }
  events_.push_back(TcpEvent::Accepted{*handle, to_multiaddr(accepted->remote)});
  if (std::exchange(listener.failure, std::nullopt)) {
    events_.push_back(TcpEvent::ListenerRecovered{listener.addr});
  }
  return true;
}

void StdTcpProvider::record_failure(Listener& listener, TcpError error) {
  // An error that repeats at each retry is reported once, but the sequence A, B, A is reported
  // three times.
  if (listener.failure == error) return;
  listener.failure = error;
  events_.push_back(TcpEvent::ListenerError{listener.addr, std::move(error)});
}

void StdTcpProvider::mark_ready(SocketHandle handle, Socket& socket) {
  // The flag keeps a stream in `ready_` at most once, however many events name it.
  if (!socket.read_closed && !std::exchange(socket.ready, true)) ready_.push_back(handle);
}

void StdTcpProvider::mark_writable(SocketHandle handle, Socket& socket) {
  if (std::exchange(socket.write_blocked, false)) events_.push_back(TcpEvent::Writable{handle});
}

void StdTcpProvider::serve(SocketHandle handle) {
  Socket* socket = find_value(streams_, handle);
  if (!socket) return;
  // Cleared before the work, so that the read or the connect can queue the stream again for the
  // next round.
  socket->ready = false;
  if (socket->connected) {
    read(handle, *socket);
  } else {
    finish_connect(handle, *socket);
  }
}

void StdTcpProvider::finish_connect(SocketHandle handle, Socket& socket) {
  const auto remote = socket.stream.finish_connect();
  if (!remote) return close(handle, remote.error().message());
  // Still connecting: the stream waits for its next event, or for the next poll when unattached.
  if (!*remote) return;
  socket.connected = true;
  events_.push_back(TcpEvent::Connected{handle, to_multiaddr(**remote)});
  mark_ready(handle, socket);  // the event that reported the connect may have covered data too
}

void StdTcpProvider::read(SocketHandle handle, Socket& socket) {
  const std::size_t asked = socket.read_len;
  ByteBlock& buffer = free_read_buffer();
  const auto count = socket.stream.read(buffer.span().first(asked));
  if (!count) {
    // `close` destroys `socket`, so nothing may touch it after this.
    if (!count.error().would_block()) close(handle, count.error().message());
  } else if (*count == 0) {
    socket.read_closed = true;
    events_.push_back(TcpEvent::ReadClosed{handle});
    if (socket.write_closed) close(handle, std::nullopt);
  } else {
    events_.push_back(TcpEvent::Data{handle, buffer.share(0, *count)});
    // A filled read of 131,072 bytes makes the next ask for 262,144, and a short one brings it
    // back to 131,072.
    socket.read_len = next_read_len(asked, *count);
    // A short read emptied the socket, and whatever arrives next is reported anew.
    if (*count == asked || socket.end_reported) mark_ready(handle, socket);
  }
}

// The buffer that the last read filled, unless a session still holds what that brought while the
// seal pool opens it; then another that none holds, or a new one in the place of one still held.
ByteBlock& StdTcpProvider::free_read_buffer() {
  if (read_buffer_ != nullptr && !read_buffer_->is_shared()) return *read_buffer_;
  const auto free = std::ranges::find_if(read_buffers_, [](const ByteBlock& block) {
    return block.size() == 0 || !block.is_shared();
  });
  // If all three are held, the last slot gets a new block, and the old one lives on until its
  // bytes are released.
  read_buffer_ = free == read_buffers_.end() ? &read_buffers_.back() : &*free;
  if (read_buffer_->size() == 0 || read_buffer_->is_shared()) {
    *read_buffer_ = ByteBlock(kMaxReadBudget);
  }
  return *read_buffer_;
}

void StdTcpProvider::close(SocketHandle handle, std::optional<std::string> reason) {
  // Ends the lifetime of any `Socket` reference a caller holds. Unlike in `abort`, queued events
  // stay, so the owner sees the last data before `Closed`.
  streams_.erase(handle);
  events_.push_back(TcpEvent::Closed{handle, std::move(reason)});
}

}  // namespace corvane::tcp
