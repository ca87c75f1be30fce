// The connection table and the poll. The operations on one connection have their own file.
#include "transport/tcp/transport.h"

#include <utility>

#include "core/containers.h"
#include "transport/secure_mux/transport_mapping.h"

namespace corvane::tcp {
namespace {

TransportResult<> check_shape(const Multiaddr& addr, std::string_view op) {
  if (addr.transport_kind() == TransportKind::Tcp) return {};
  return fail(
      TransportError::InvalidAddress{op, fmt::format("{} is not a /tcp transport address", addr)});
}

}  // namespace

Result<std::unique_ptr<TcpTransport>, InvalidLimit> TcpTransport::with_config(
    std::unique_ptr<TcpProvider> provider, Keypair identity, const TcpConfig& config,
    std::unique_ptr<EntropySource> entropy) {
  auto valid = secure_mux::check_limits("TcpConfig::yamux", config.yamux, config.pq_kex,
                                        config.pq_auth, identity);
  if (!valid) return fail(valid.error());
  return std::unique_ptr<TcpTransport>(
      new TcpTransport(std::move(provider), std::move(identity), config, std::move(entropy)));
}

TcpTransport::TcpTransport(std::unique_ptr<TcpProvider> provider, Keypair identity,
                           const TcpConfig& config, std::unique_ptr<EntropySource> entropy)
    : provider_(std::move(provider)),
      entropy_(std::move(entropy)),
      identity_(std::move(identity)),
      config_(config),
      ids_(config.id_namespace),
      handshakes_(config.max_connections) {}

TransportResult<ConnectionId> TcpTransport::dial(const PeerAddr& addr) {
  const Multiaddr& remote = addr.transport_addr();
  if (auto shape = check_shape(remote, kDialContext); !shape) return fail(std::move(shape.error()));
  auto admission = admit(addr.peer_id());
  if (!admission) return fail(std::move(admission.error()));
  const ConnectionId id = admission->id;

  const auto socket = provider_->connect(remote);
  if (!socket) {
    if (socket.error().is<TcpError::InvalidAddress>())
      return fail(to_transport_error(socket.error()));
    return fail(TransportError::DialFailed{id, to_string(socket.error())});
  }
  if (admission->displaced) displace(*admission->displaced);
  carry_on(insert(std::move(*admission), *socket, remote, /*inbound=*/false), {});
  return id;
}

TransportResult<Multiaddr> TcpTransport::listen(const Multiaddr& addr) {
  if (auto shape = check_shape(addr, kListenContext); !shape) return fail(std::move(shape.error()));
  if (contains(provider_->local_addresses(), addr)) return addr;
  auto bound = provider_->listen(addr);
  if (!bound) {
    const auto* io = bound.error().as<TcpError::Io>();
    if (!io) return fail(to_transport_error(bound.error()));
    return fail(TransportError::ListenFailed{addr, io->error.kind(), io->error.message()});
  }
  events_.push(TransportEvent::NewListenAddr{*bound});
  return std::move(*bound);
}

TransportResult<std::vector<TransportEvent>> TcpTransport::poll(Timestamp now) {
  if (events_.empty()) {
    provider_->poll(now);
    while (auto event = provider_->next_event()) on_socket_event(std::move(*event));
    expire_lingering(now.monotonic_ms);
    mark_sealed();
    drive_due(now);
  }
  return events_.take();
}

Deadline TcpTransport::next_deadline() const {
  if (!events_.empty() || !half_closed_.empty()) return 0;
  return earliest(timers_.next(), lingering_.next(), provider_->next_deadline());
}

bool TcpTransport::has_pending_writes() const {
  return !half_closed_.empty() || lingering_.next() ||
         std::ranges::any_of(connections_,
                             [](const auto& entry) { return entry.second.has_unsent_writes(); });
}

std::vector<Multiaddr> TcpTransport::local_addresses() const {
  return provider_->local_addresses();
}

std::optional<std::uint64_t> TcpTransport::local_addresses_revision() const {
  return provider_->local_addresses_revision();
}

std::vector<Multiaddr> TcpTransport::active_inbound_connection_sources() const {
  std::vector<Multiaddr> sources;
  for (const auto& [id, connection] : connections_) {
    if (connection.is_inbound()) sources.push_back(connection.remote_addr());
  }
  return sources;
}

Result<void, IoError> TcpTransport::attach(os::Registry registry, os::TokenSpace space,
                                           os::WakeHandle waker) {
  waker_ = waker;
  for (auto& [id, connection] : connections_) connection.session().set_waker(waker);
  return provider_->attach(std::move(registry), space, std::move(waker));
}

void TcpTransport::dispatch(const os::ReadinessEvent& event) { provider_->dispatch(event); }

// Without a dialled peer, the connection is an inbound one. Once the handshakes' share is full, an
// inbound one always finds room, since it takes the place of one of them; so does a dial in a full
// table that holds any.
TransportResult<TcpTransport::Admission> TcpTransport::admit(std::optional<PeerId> dialled_peer) {
  std::optional<ConnectionId> displaced;
  if (dialled_peer || !handshakes_.is_full()) {
    if (is_full() && dialled_peer) displaced = handshakes_.victim();
    if (is_full() && !displaced) return fail(TransportError::ResourceExhausted{"tcp connections"});
  }
  secure_mux::SecureMuxConfig settings{.identity = identity_,
                                       .inbound = !dialled_peer,
                                       .expected_peer = dialled_peer,
                                       .yamux = config_.yamux,
                                       .pq_kex = config_.pq_kex,
                                       .pq_auth = config_.pq_auth};
  if (auto drawn = settings.draw_secrets(*entropy_); !drawn) {
    return fail(TransportError::Entropy{drawn.error()});
  }
  auto session = secure_mux::SecureMuxSession::create(std::move(settings));
  if (!session) broken_invariant("a session refused policies that were checked");
  const auto id = ids_.allocate();
  if (!id) return fail(TransportError::ResourceExhausted{"tcp connection ids"});
  return Admission{*id, std::move(*session), displaced};
}

Connection& TcpTransport::insert(Admission admission, SocketHandle socket, Multiaddr remote,
                                 bool inbound) {
  const ConnectionId id = admission.id;
  sockets_.emplace(socket, id);
  Connection& connection =
      connections_
          .try_emplace(id, id, socket, std::move(remote), inbound, std::move(admission.session))
          .first->second;
  if (waker_) connection.session().set_waker(*waker_);
  return connection;
}

Connection* TcpTransport::find_by_socket(SocketHandle socket) {
  const ConnectionId* id = find_value(sockets_, socket);
  return id ? &connections_.at(*id) : nullptr;
}

// A socket without a connection is lingering, and what it still receives is discarded.
void TcpTransport::on_socket_event(TcpEvent event) {
  match(
      event, [&](TcpEvent::Accepted& e) { on_accepted(std::move(e)); },
      [&](TcpEvent::Connected& e) { on_connected(std::move(e)); },
      [&](TcpEvent::Data& e) {
        if (Connection* connection = find_by_socket(e.handle)) {
          auto handled = connection->session().handle_shared_input(std::move(e.bytes));
          carry_on(*connection, pump(*connection, std::move(handled)));
        }
      },
      [&](TcpEvent::ReadClosed& e) {
        if (Connection* connection = find_by_socket(e.handle)) {
          end_connection(*connection, Teardown::Error{"remote closed its write side"});
        }
      },
      [&](TcpEvent::Writable& e) {
        if (Connection* connection = find_by_socket(e.handle)) mark_dirty(*connection);
      },
      [&](TcpEvent::Closed& e) { on_closed(std::move(e)); },
      [&](TcpEvent::ListenerError& e) {
        events_.push(TransportEvent::ListenerError{std::move(e.addr), to_transport_error(e.error)});
      },
      [&](TcpEvent::ListenerRecovered& e) {
        events_.push(TransportEvent::ListenerRecovered{std::move(e.addr)});
      });
}

void TcpTransport::on_accepted(TcpEvent::Accepted accepted) {
  auto admission = admit(std::nullopt);
  if (!admission) return provider_->abort(accepted.handle);
  Connection& connection =
      insert(std::move(*admission), accepted.handle, accepted.remote, /*inbound=*/true);
  if (const auto displaced = handshakes_.admit(connection.id(), accepted.remote)) {
    displace(*displaced);
  }
  events_.push(TransportEvent::IncomingConnection{connection.id(), {std::move(accepted.remote)}});
  carry_on(connection, pump(connection, connection.session().start()));
}

void TcpTransport::on_connected(TcpEvent::Connected connected) {
  Connection* connection = find_by_socket(connected.handle);
  if (!connection) return provider_->abort(connected.handle);
  connection->set_remote_addr(std::move(connected.remote));
  carry_on(*connection, pump(*connection, connection->session().start()));
}

void TcpTransport::on_closed(TcpEvent::Closed closed) {
  half_closed_.erase(closed.handle);
  lingering_.erase(closed.handle);
  if (Connection* connection = find_by_socket(closed.handle)) {
    end_connection(*connection, Teardown::Error{closed.reason.value_or("byte stream closed")});
  }
}

// What came before the end is processed first, even where the seal pool is still opening it, and
// a bad frame in it is what ends the connection.
void TcpTransport::end_connection(Connection& connection, Teardown reason) {
  auto health = pump(connection, connection.session().take_opened(/*wait=*/true));
  fail_connection(connection, health ? std::move(reason) : std::move(health.error()));
}

void TcpTransport::expire_lingering(Millis now) {
  for (SocketHandle socket : half_closed_) lingering_.set(socket, saturating_add(now, kLingerMs));
  half_closed_.clear();
  for (SocketHandle socket : lingering_.take_due(now)) provider_->abort(socket);
}

void TcpTransport::drive_due(Timestamp now) {
  for (ConnectionId id : timers_.take_due(now.monotonic_ms)) mark_dirty(connections_.at(id));
  while (const auto id = pop_front(dirty_)) {
    Connection* connection = find_value(connections_, *id);
    if (!connection) continue;
    connection->dirty = false;
    if (auto health = drive(*connection, now); !health) {
      fail_connection(*connection, std::move(health.error()));
    } else {
      timers_.set(*id, connection->wake_at(config_));
      watch_sealing(*connection);
    }
  }
}

Health TcpTransport::drive(Connection& connection, Timestamp now) {
  auto health = connection.check_handshake(now.monotonic_ms, config_);
  if (health) health = pump(connection);
  if (health) health = connection.check_stall(now.monotonic_ms, config_);
  if (health) health = pump(connection, connection.session().poll(now));
  return health;
}

// Moves what the session produced in `step` to the socket and to the events, even if it failed.
// Frames that the seal pool finishes meanwhile are written here too, unless the socket is full.
Health TcpTransport::pump(Connection& connection, secure_mux::SessionResult<> step) {
  connection.session().begin_turn();
  auto flushed = connection.flush(*provider_, spare_buffer_, config_);
  while (connection.session().end_turn() && flushed && !connection.has_backlog()) {
    connection.session().begin_turn();
    flushed = connection.flush(*provider_, spare_buffer_, config_);
  }
  while (auto output = connection.session().poll_output()) {
    if (output->is<secure_mux::SessionOutput::Authenticated>()) handshakes_.remove(connection.id());
    events_.push(secure_mux::to_transport_event(connection.id(), std::move(*output),
                                                connection.remote_addr()));
  }
  if (!step) return fail(step.error().close_reason());
  return flushed;
}

// Ends the handling of one input or operation. The connection may be gone afterwards.
void TcpTransport::carry_on(Connection& connection, Health health) {
  if (!health) return fail_connection(connection, std::move(health.error()));
  mark_dirty(connection);
  timers_.set(connection.id(), connection.wake_at(config_));
  watch_sealing(connection);
}

void TcpTransport::watch_sealing(const Connection& connection) {
  if (connection.uses_pool()) sealing_.insert(connection.id());
}

// The seal pool rang the waker, or will: a connection whose first frames it finished sealing, or
// whose oldest input it finished opening, is driven.
void TcpTransport::mark_sealed() {
  for (auto it = sealing_.begin(); it != sealing_.end();) {
    Connection* connection = find_value(connections_, *it);
    if (!connection || !connection->uses_pool()) {
      it = sealing_.erase(it);
      continue;
    }
    const auto& session = connection->session();
    if (session.has_pending_write() || session.has_opened()) mark_dirty(*connection);
    ++it;
  }
}

void TcpTransport::mark_dirty(Connection& connection) {
  if (!std::exchange(connection.dirty, true)) dirty_.push_back(connection.id());
}

bool TcpTransport::is_full() const {
  return connections_.size() + unsettled_.size() >= config_.max_connections;
}

// The peer sees what a handshake timeout would show it, and so does the connection manager.
void TcpTransport::displace(ConnectionId conn) {
  fail_connection(connections_.at(conn), Teardown::TimedOut{});
}

void TcpTransport::fail_connection(Connection& connection, Teardown reason) {
  provider_->abort(connection.socket());
  remove(connection, std::move(reason));
}

void TcpTransport::remove(Connection& connection, Teardown reason) {
  const ConnectionId id = connection.id();
  handshakes_.remove(id);
  unsettled_.insert(id, connection.session().unsettled_streams());
  timers_.erase(id);
  sockets_.erase(connection.socket());
  connections_.erase(id);
  events_.push(TransportEvent::ConnectionClosed{id, std::move(reason)});
}

}  // namespace corvane::tcp
