// How datagrams and timers reach the connections, and theirs the sockets.

#include <algorithm>
#include <chrono>
#include <utility>

#include "os/seal_pool.h"
#include "transport/quic/addresses.h"
#include "transport/quic/engine/endpoint.h"
#include "transport/quic/quic_connection.h"
#include "transport/quic/quic_transport.h"
#include "transport/quic/tls/tls_identity.h"
#include "transport/quic/webtransport_listener.h"

namespace corvane::quic {
namespace {

/// A poll stops reading a socket after this many datagrams, so that a flood starves nothing.
constexpr std::size_t kReceiveBudget = 128;
/// A poll that reads this many datagrams of one connection from a socket has the seal pool read
/// the socket from then on, and open that connection's packets. Once a pass of the pool opens
/// fewer than `kAheadUntil`, as when the transfer ends or its keys change, the driver reads again.
constexpr std::size_t kAheadFrom = 64;
constexpr std::size_t kAheadUntil = 8;
/// A poll that read no more than this many datagrams, as in a quick exchange of messages, leaves
/// what they make the connections send to the next poll. So the host gets their data a little
/// sooner, and a bulk transfer, whose polls read many, acknowledges as before.
constexpr std::size_t kLoneDatagrams = 2;

/// Asks for the cache lines of `length` bytes at `data`.
void prefetch(const std::uint8_t* data, std::size_t length) {
  constexpr std::size_t kLine = 64;
  for (std::size_t offset = 0; offset < length; offset += kLine) __builtin_prefetch(data + offset);
}

}  // namespace

Nanos QuicTransport::read_clock() {
  const std::chrono::nanoseconds time = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<Nanos>(time.count());
}

Result<void, IoError> QuicTransport::attach(os::Registry registry, os::TokenSpace space,
                                            os::WakeHandle waker) {
  for (std::size_t i = 0; i < sockets_.size(); ++i) {
    Result<void, IoError> added =
        fail(IoError(IoErrorKind::Other, "no token left for a QUIC socket"));
    if (space.index_of(space.token(i)) == i) {
      added = registry.add(sockets_[i].udp.fd(), space.token(i), os::Interest::Readable);
    }
    if (!added) {
      while (i > 0) static_cast<void>(registry.remove(sockets_[--i].udp.fd()));
      return added;
    }
  }
  token_space_ = space;
  waker_ = std::move(waker);
  return {};
}

void QuicTransport::dispatch(const os::ReadinessEvent& event) {
  const auto index = token_space_ ? token_space_->index_of(event.token) : std::nullopt;
  if (index && *index < sockets_.size()) sockets_[*index].readable = true;
}

TransportResult<std::vector<TransportEvent>> QuicTransport::poll(Timestamp now) {
  const Nanos instant = read_clock();
  last_poll_ = {now.monotonic_ms, instant};
  delivered_ = 0;
  tls_->set_time(now.unix_secs);
  rotate_certificate(now);

  // Trains that an earlier call left on the seal pool leave by the end of this poll.
  const std::uint64_t sealing = trains_.pushed();
  settle_deferred();
  for (Socket& socket : sockets_) socket.flush();
  static_cast<void>(send_sealed(false));
  Result<void, IoError> first_failure;
  const std::size_t carried = touched_.size();
  for (Socket& socket : sockets_) {
    if (token_space_ && !wants_turn(socket)) continue;
    if (auto received = receive(socket, instant); first_failure) first_failure = received;
  }
  service_due(instant, carried);
  // One that this poll kept back may wait for the next poll's first long train; one of an earlier
  // poll is due now.
  trains_.hand_over(sealing);
  // The driver sends them once it has let the engine go, so that a call need not wait for that.
  // A socket that still holds datagrams has them sent first, here.
  DeferredSends* const later = DeferredSends::current();
  if (later != nullptr && !trains_.empty() &&
      std::ranges::all_of(sockets_, [](const Socket& socket) { return socket.queue.empty(); })) {
    deferred_.take(trains_);
    later->add(*this);
  } else {
    static_cast<void>(send_sealed(true, std::nullopt, sealing));
  }

  if (!first_failure) {
    return fail(TransportError::io("receiving UDP datagrams", first_failure.error()));
  }
  return std::exchange(events_, {});
}

Deadline QuicTransport::next_deadline() const {
  // Trains left to the driver are followed by a poll at once, which takes back what it did not
  // send, and the buffers of what it did.
  if (!events_.empty() || !touched_.empty() || !trains_.empty() || deferred_.holds()) return 0;
  if (std::ranges::any_of(sockets_, wants_turn)) return 0;
  // Writability is not watched: a full socket is simply tried again in a millisecond.
  if (!send_blocked_.empty() ||
      std::ranges::any_of(sockets_, [](const Socket& socket) { return !socket.queue.empty(); })) {
    return last_poll_ ? saturating_add(last_poll_->caller, 1) : 0;
  }
  return earliest(timer_deadline(), rotation_deadline());
}

void QuicTransport::rotate_certificate(Timestamp now) {
  if (!webtransport_ || !webtransport_->advance(now.unix_secs)) return;
  for (const Socket& socket : sockets_) {
    if (!socket.listening.webtransport) continue;
    events_.push_back(TransportEvent::NewListenAddr{served_address(socket, true)});
  }
}

Deadline QuicTransport::rotation_deadline() const {
  if (!last_poll_ || !webtransport_) return std::nullopt;
  const auto secs = webtransport_->certificates.secs_until_rotation();
  return secs ? Deadline(saturating_add(last_poll_->caller, *secs * 1000)) : std::nullopt;
}

Deadline QuicTransport::timer_deadline() const {
  const std::optional<Nanos> timer = timers_.next();
  if (!last_poll_ || !timer) return std::nullopt;
  const Nanos wait = saturating_sub(*timer, last_poll_->own);
  return saturating_add(last_poll_->caller,
                        saturating_add(wait, kNanosPerMilli - 1) / kNanosPerMilli);
}

bool QuicTransport::wants_turn(const Socket& socket) {
  if (!socket.ahead_for) return socket.readable;
  return socket.ahead->has_ready() || (socket.readable && !socket.ahead->running());
}

Result<void, IoError> QuicTransport::receive(Socket& socket, Nanos now) {
  if (socket.ahead_for) return receive_ahead(socket, now);
  streak_ = {};
  for (std::size_t taken = 0; taken < kReceiveBudget;) {
    auto received = socket.udp.receive(receive_batch_);
    socket.readable = !receive_batch_.drained();
    for (const os::Datagrams& message : receive_batch_.messages()) {
      const std::size_t count = message.count();
      for (std::size_t i = 0; i < count; ++i) route(socket, message.at(i), now);
      taken += count;
    }
    if (!socket.readable) {
      read_ahead(socket);
      return received;
    }
  }
  read_ahead(socket);
  return {};
}

void QuicTransport::read_ahead(Socket& socket) {
  if (streak_.count < kAheadFrom || !waker_ || os::SealPool::shared().start() == 0) return;
  QuicConnection* const connection = find(streak_.conn);
  if (connection == nullptr) return;
  const auto key = connection->engine().rx_1rtt_key();
  if (!key || streak_.last.size() <= key->dcidlen) return;
  socket.ahead_key = OpeningKey::copy_of(*key, streak_.last.subspan(1, key->dcidlen));
  if (socket.ahead_key == nullptr) return;
  if (socket.ahead == nullptr) socket.ahead = std::make_unique<ReceiveAhead>(socket.udp, *waker_);
  socket.ahead_for = streak_.conn;
  socket.ahead_opened = kAheadUntil;
  if (socket.readable) {
    socket.readable = false;
    socket.ahead->start(socket.ahead_key, key->max_pkt_num);
  }
}

Result<void, IoError> QuicTransport::receive_ahead(Socket& socket, Nanos now) {
  ReceiveAhead& ahead = *socket.ahead;
  Result<void, IoError> first_failure;
  for (std::size_t taken = 0; taken < kReceiveBudget;) {
    ReceiveAhead::Batch* const batch = ahead.oldest();
    if (batch == nullptr) break;
    auto opened = batch->opened.begin();
    for (const os::Datagrams& message : batch->received.messages()) {
      const std::size_t count = message.count();
      for (std::size_t i = 0; i < count; ++i) {
        const os::Datagrams datagram = message.at(i);
        OpenedPacket* match = nullptr;
        if (opened != batch->opened.end() && opened->payload > datagram.contents.data() &&
            opened->payload < datagram.contents.data() + datagram.contents.size()) {
          match = &*opened++;
          // The pool's core wrote the next packet: its lines come while this one is read.
          if (opened != batch->opened.end()) {
            prefetch(opened->payload - opened->header_length,
                     opened->header_length + opened->sealed_length);
          }
        }
        route(socket, datagram, now, match);
        if (match != nullptr && match->taken) ++opened_ahead_;
      }
      taken += count;
    }
    socket.ahead_opened += batch->opened.size();
    if (!batch->status && first_failure) first_failure = batch->status;
    ahead.release();
  }
  // A new pass starts once every batch of the last is routed, and not while one runs. One that
  // stopped for want of a free batch left datagrams on the socket, which no readiness announces.
  if (ahead.running() || ahead.has_ready()) return first_failure;
  if (ahead.stopped_full()) socket.readable = true;
  QuicConnection* const connection = find(*socket.ahead_for);
  const auto key = connection != nullptr ? connection->engine().rx_1rtt_key() : std::nullopt;
  if (key && !socket.ahead_key->is_current(*key)) {
    auto fresh = OpeningKey::copy_of(*key, socket.ahead_key->dcid());
    if (fresh != nullptr) socket.ahead_key = std::move(fresh);
  }
  if (!key || !socket.ahead_key->is_current(*key) || socket.ahead_opened < kAheadUntil) {
    socket.ahead_for.reset();
    socket.ahead_key.reset();
    if (!socket.readable) return first_failure;
    auto received = receive(socket, now);
    return first_failure ? received : first_failure;
  }
  if (!socket.readable) return first_failure;
  socket.readable = false;
  socket.ahead_opened = 0;
  ahead.start(socket.ahead_key, key->max_pkt_num);
  return first_failure;
}

void QuicTransport::route(Socket& socket, const os::Datagrams& datagram, Nanos now,
                          OpenedPacket* opened) {
  const ScopedOpenedPacket scope(opened);
  match(
      endpoint_->receive(datagram, now), [](const Arrival::Ignored&) {},
      [&](const Arrival::Delivered& delivered) {
        ++delivered_;
        touch(delivered.conn);
        if (streak_.conn != delivered.conn) streak_ = {.conn = delivered.conn};
        ++streak_.count;
        streak_.last = datagram.contents;
      },
      [&](const Incoming& incoming) { on_incoming(socket, incoming, now); },
      [&](const Arrival::Response& response) {
        if (socket.listening.any()) send_stateless(socket, response.datagram);
      });
}

void QuicTransport::on_incoming(Socket& socket, const Incoming& incoming, Nanos now) {
  // Once the handshakes' share is full, a new one takes the place of one of them.
  if (!socket.listening.any() || (is_full() && !handshakes_.is_full())) return;
  if (config_.limits.require_address_validation && !incoming.is_address_validated()) {
    if (const auto retry = endpoint_->retry(incoming, now)) send_stateless(socket, *retry);
    return;
  }
  const auto conn = socket.id_allocator.allocate();
  WebTransportListener* const web = socket.serves.webtransport ? webtransport_.get() : nullptr;
  SslPtr session = web != nullptr ? tls_->webtransport_server_session(web->certificates.served(),
                                                                      socket.serves.quic)
                                  : tls_->server_session();
  if (!conn || !session) return;
  auto engine = endpoint_->accept(incoming, *conn, web != nullptr ? web->settings : settings_,
                                  std::move(session), now);
  if (!engine) {
    if (engine.error()) send_stateless(socket, *engine.error());
    return;
  }
  const ConnectionEndpoint endpoint{.remote_addr = quic_multiaddr(incoming.datagram.path.remote)};
  connections_[*conn] =
      std::make_unique<QuicConnection>(std::move(*engine), endpoint, config_.limits, events_, web);
  if (const auto displaced = handshakes_.admit(*conn, endpoint.remote_addr)) {
    displace(*displaced, now);
  }
  touch(*conn);
  events_.push_back(TransportEvent::IncomingConnection{*conn, endpoint});
}

void QuicTransport::touch(ConnectionId conn) {
  if (touched_.empty() || touched_.back() != conn) touched_.push_back(conn);
}

// Each connection once, however many datagrams it got.
void QuicTransport::service_due(Nanos now, std::size_t carried) {
  std::vector<ConnectionId> arrivals;
  if (delivered_ <= kLoneDatagrams) arrivals.assign(touched_.begin() + carried, touched_.end());
  const std::vector<ConnectionId> answered_late = std::exchange(answer_later_, {});
  touched_.insert(touched_.end(), send_blocked_.begin(), send_blocked_.end());
  const std::vector<ConnectionId> due = timers_.take_due(now);
  touched_.insert(touched_.end(), due.begin(), due.end());
  std::erase_if(arrivals, [&](ConnectionId conn) {
    return send_blocked_.contains(conn) || std::ranges::find(due, conn) != due.end();
  });
  std::ranges::sort(touched_);
  touched_.erase(std::ranges::unique(touched_).begin(), touched_.end());
  for (const ConnectionId conn : touched_) {
    QuicConnection* const connection = find(conn);
    if (connection == nullptr || answer_later(*connection, now, arrivals, answered_late)) continue;
    static_cast<void>(service(*connection, now, bulk_written_.erase(conn) > 0));
  }
  touched_.clear();
  std::swap(touched_, held_);
  touched_.insert(touched_.end(), answer_later_.begin(), answer_later_.end());
}

bool QuicTransport::answer_later(QuicConnection& connection, Nanos now,
                                 std::span<const ConnectionId> arrivals,
                                 std::span<const ConnectionId> answered_late) {
  const ConnectionId conn = connection.id();
  // One that answered late last time answers now, whatever came meanwhile, so that no trickle of
  // datagrams keeps it from sending.
  if (std::ranges::find(arrivals, conn) == arrivals.end() ||
      std::ranges::find(answered_late, conn) != answered_late.end() || connection.is_connecting() ||
      bulk_written_.contains(conn)) {
    return false;
  }
  const std::size_t before = events_.size();
  connection.service(now);
  // Without anything for the host, such as a bare acknowledgement, there is nothing to hurry.
  if (events_.size() == before || connection.engine().is_drained()) return false;
  answer_later_.push_back(conn);
  return true;
}

Result<void, IoError> QuicTransport::service(QuicConnection& connection, Nanos now,
                                             bool hold_short_train) {
  const ConnectionId conn = connection.id();
  connection.service(now);
  if (!handshakes_.empty() && !connection.is_connecting()) handshakes_.remove(conn);
  const auto finished = transmit(connection, now, hold_short_train);

  if (connection.engine().is_drained()) {
    static_cast<void>(send_sealed(true, std::nullopt, trains_.pushed()));  // all that it wrote
    connection.service(now);  // sending may have ended it, and its reason is still to be read
    unsettled_.insert(conn, connection.streams().unacknowledged());
    events_.push_back(TransportEvent::ConnectionClosed{conn, connection.close_reason()});
    remove(conn);
    return {};
  }
  timers_.set(conn, connection.next_deadline(), now);
  if (finished.value_or(true)) {
    send_blocked_.erase(conn);
  } else {
    send_blocked_.insert(conn);
  }
  if (!finished) return fail(finished.error());
  return {};
}

// The engine encrypts straight into the buffer that the kernel then segments. The packets of a
// long train are sealed on the seal pool while the engine writes the next, and every train leaves
// in order once sealed, at the latest by the end of the next poll: from the pool thread that
// sealed it when those before it have left, and otherwise from here.
//
// A script that streams writes one buffer at a time, each while the driver sends the one before. A
// buffer rarely fills whole trains, and sent at once its last bytes would leave as a train of one
// or two datagrams, which costs the kernel and the peer almost as much as a full one. Held back for
// one poll, they go out with the next buffer when that came in meanwhile, and alone otherwise.
Result<bool, IoError> QuicTransport::transmit(QuicConnection& connection, Nanos now,
                                              bool hold_short_train) {
  Connection& engine = connection.engine();
  // Every address that the engine knows came from one of our sockets, so its family has one.
  Socket& socket = *socket_for(engine.remote_address().family());
  settle_deferred();
  Result<bool, IoError> took_all = send_sealed(false, connection.id());
  while (took_all.value_or(false)) {
    const std::size_t room = std::min(socket.udp.max_segments(),
                                      saturating_sub(socket.queue.room(), trains_.datagrams()));
    if (room == 0) return false;
    if (hold_short_train && engine.has_short_train(os::UdpSocket::kMaxTrainBytes, room)) {
      held_.push_back(connection.id());
      return true;
    }
    if (trains_.empty() && !engine.seals_on_pool()) {
      // A short train, or the handshake: written, sealed and sent here, at once.
      const auto datagrams = engine.poll_transmit(now, transmit_buffer_.span(), room);
      if (!datagrams) return true;
      took_all = socket.send(*datagrams);
      if (took_all && !*took_all) trains_.hold();  // the trains that follow go after it
    } else if (trains_.full()) {
      took_all = send_sealed(true, connection.id(), trains_.popped() + 1);
      continue;
    } else {
      if (!engine.poll_transmit(now, trains_, room)) return true;
      took_all = send_sealed(false, connection.id());
    }
    if (took_all.value_or(false) && engine.wrote_everything()) return true;
  }
  return took_all;
}

// A train that one socket would not take at once leaves its connection blocked, so that the next
// poll services it again.
Result<bool, IoError> QuicTransport::send_sealed(bool wait, std::optional<ConnectionId> writer,
                                                 std::uint64_t through) {
  Result<bool, IoError> outcome = true;
  while (const auto train = trains_.pop(wait && trains_.popped() < through)) {
    auto sent_at_once = socket_for(train->datagrams.path.remote.family())->send(train->datagrams);
    if (sent_at_once && *sent_at_once) {
      if (std::ranges::all_of(sockets_,
                              [](const Socket& socket) { return socket.queue.empty(); })) {
        trains_.passed();
      }
      continue;
    }
    if (train->writer == writer) {
      if (outcome) outcome = std::move(sent_at_once);
    } else if (sent_at_once && connections_.contains(train->writer)) {
      send_blocked_.insert(train->writer);
    }
  }
  return outcome;
}

void QuicTransport::send_stateless(Socket& socket, const os::Datagrams& datagrams) {
  const auto sent = socket.send(datagrams);
  if (sent && !*sent) trains_.hold();
}

void QuicTransport::send_deferred() {
  deferred_.send([this](const os::Datagrams& datagrams) {
    return socket_for(datagrams.path.remote.family())->udp.send(datagrams);
  });
}

void QuicTransport::settle_deferred() { deferred_.settle(trains_); }

void QuicTransport::remove(ConnectionId conn) {
  handshakes_.remove(conn);
  timers_.erase(conn);
  send_blocked_.erase(conn);
  bulk_written_.erase(conn);
  connections_.erase(conn);
}

}  // namespace corvane::quic
