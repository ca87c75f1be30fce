// Binding and the operations. The poll is in quic_transport_poll.cpp.

#include "transport/quic/quic_transport.h"

#include <algorithm>
#include <utility>

#include "core/containers.h"
#include "transport/quic/addresses.h"
#include "transport/quic/engine/endpoint.h"
#include "transport/quic/quic_connection.h"
#include "transport/quic/tls/tls_identity.h"
#include "transport/quic/webtransport_listener.h"

namespace corvane::quic {
namespace {

/// A write of this size is sent by the next poll and not by its caller. The polling thread also
/// takes the acknowledgements, so the records of all those packets stay in one core's cache.
constexpr std::size_t kBulkWrite = 16 * 1024;

// The second check needs the addresses: a policy that the identity satisfies can still be at odds
// with a WebTransport address, whose clients cannot meet `Require`.
Result<void, QuicBindError> check_policies(const QuicNodeConfig& config,
                                           std::span<const Multiaddr> listen_addrs) {
  const auto policy = check_pq_policies(config.pq_kex, config.pq_auth, config.identity.is_hybrid());
  if (!policy) {
    return fail(QuicBindErrorKind::Policy, "QUIC post-quantum policy: {}", policy.error());
  }
  const auto webtransport = std::ranges::find_if(listen_addrs, &Multiaddr::is_webtransport);
  if (config.pq_auth == PqAuthPolicy::Require && webtransport != listen_addrs.end()) {
    return fail(QuicBindErrorKind::InvalidAddress,
                "`{}` is not a QUIC bind address: PqAuthPolicy::Require cannot serve WebTransport: "
                "browsers present no post-quantum identity",
                *webtransport);
  }
  return {};
}

// One socket that may fragment is enough, since the single endpoint serves them all. The
// constructor passes the negated answer to it.
bool may_fragment(const std::vector<Socket>& sockets) {
  return std::ranges::any_of(sockets,
                             [](const Socket& socket) { return socket.udp.may_fragment(); });
}

/// How the pool sends a train that it sealed: on the socket of its family, as `socket_for` picks
/// it. The sockets outlive the trains, which close their line first.
TrainLine::Send pool_send(const std::vector<Socket>& sockets) {
  // These point into the vector's elements, so it must not grow or be reassigned while the
  // returned function is in use. For this reason the constructor passes its own `sockets_` and not
  // the parameter.
  std::vector<const os::UdpSocket*> udp;
  for (const Socket& socket : sockets) udp.push_back(&socket.udp);
  return [udp = std::move(udp)](const os::Datagrams& datagrams) -> Result<void, IoError> {
    for (const os::UdpSocket* const socket : udp) {
      if (socket->local_address().family() == datagrams.path.remote.family()) {
        return socket->send_message(datagrams);
      }
    }
    return fail(IoError(IoErrorKind::Other, "no socket of the train's family"));
  };
}

}  // namespace

// Policies, addresses and limits are checked before any socket is bound, so a bad configuration
// touches nothing. A later failure returns with `sockets` still local, which closes those already
// bound.
Result<std::unique_ptr<QuicTransport>, QuicBindError> QuicTransport::bind(
    QuicNodeConfig config, std::span<const Multiaddr> listen_addrs) {
  if (auto allowed = check_policies(config, listen_addrs); !allowed) return fail(allowed.error());
  const auto shapes = listen_shapes(listen_addrs);
  if (!shapes) return fail(shapes.error());
  const auto settings = transport_config(config.limits, config.identity.is_hybrid());
  if (!settings) return fail(settings.error());

  std::vector<Socket> sockets;
  for (const ListenShape& shape : *shapes) {
    auto socket = bind_socket(shape, config);
    if (!socket) return fail(socket.error());
    sockets.push_back(std::move(*socket));
  }
  auto tls = TlsIdentity::create(config.identity, config.pq_kex, config.pq_auth);
  if (!tls) return fail(tls.error());
  // Stays a success with a null listener when no address asks for WebTransport. The null pointer
  // is what `local_addresses_revision` later tests.
  Result<std::unique_ptr<WebTransportListener>, QuicBindError> webtransport;
  if (std::ranges::any_of(listen_addrs, &Multiaddr::is_webtransport)) {
    webtransport = WebTransportListener::create(config, *settings);
  }
  if (!webtransport) return fail(webtransport.error());
  return std::unique_ptr<QuicTransport>(new QuicTransport(
      std::move(config), *settings, std::move(sockets), std::move(*tls), std::move(*webtransport)));
}

// The later initializers read `config_` and `sockets_` and not the parameters, which have been
// moved from by then. The members must therefore be declared ahead of those built from them.
QuicTransport::QuicTransport(QuicNodeConfig config, const TransportSettings& settings,
                             std::vector<Socket> sockets, TlsIdentity tls,
                             std::unique_ptr<WebTransportListener> webtransport)
    : config_(std::move(config)),
      settings_(settings),
      sockets_(std::move(sockets)),
      tls_(std::make_unique<TlsIdentity>(std::move(tls))),
      webtransport_(std::move(webtransport)),
      endpoint_(std::make_unique<Endpoint>(!may_fragment(sockets_))),
      handshakes_(config_.limits.max_connections),
      trains_(pool_send(sockets_)) {}

// Sends what is already waiting, then closes each connection, then sends what the closes produced.
// The trains are cleared while the sockets still exist, because the pool sends through pointers to
// them.
QuicTransport::~QuicTransport() {
  settle_deferred();
  trains_.clear();  // what the pool still seals, it frees
  for (Socket& socket : sockets_) socket.flush();
  // Goes by id and looks each connection up again after its `close`, so one that is gone by then
  // is skipped.
  for (const ConnectionId conn : keys_of(connections_)) {
    // Two steps, so that a WebTransport client is sent the session's close before the connection's.
    static_cast<void>(close(conn));
    if (QuicConnection* const connection = find(conn)) {
      connection->hurry_close();
      static_cast<void>(service(*connection, read_clock()));
    }
  }
  static_cast<void>(send_sealed(true, std::nullopt, trains_.pushed()));
  for (Socket& socket : sockets_) socket.flush();
}

std::vector<ConnectionNamespace> QuicTransport::namespaces() const {
  std::vector<ConnectionNamespace> namespaces;
  for (const Socket& socket : sockets_) namespaces.push_back(socket.id_allocator.ns());
  return namespaces;
}

// What can fail without touching another connection comes first. An inbound handshake is displaced
// only once the engine has accepted the new connection, so a dial that fails earlier costs nobody
// their place.
TransportResult<ConnectionId> QuicTransport::dial(const PeerAddr& addr) {
  constexpr std::string_view kOp = "dial target";
  if (addr.transport_addr().is_webtransport()) {
    return fail(TransportError::Unsupported{
        "native WebTransport dialing; dial the peer's /quic-v1 address"});
  }
  const auto remote = extract_target_socket_addr(addr.transport_addr(), kOp);
  if (!remote) return fail(remote.error());
  const auto socket = socket_for(*remote, kOp);
  if (!socket) return fail(socket.error());
  // A full table that holds inbound handshakes makes room by ending the one that gives way.
  const std::optional<ConnectionId> displaced = is_full() ? handshakes_.victim() : std::nullopt;
  if (is_full() && !displaced) return fail(TransportError::ResourceExhausted{"QUIC connections"});
  const auto conn = (*socket)->id_allocator.allocate();
  if (!conn) return conn;
  SslPtr session = tls_->client_session(addr.peer_id());
  if (!session) return fail(TransportError::Unsupported{"a TLS 1.3 QUIC client configuration"});

  const Nanos now = read_clock();
  auto engine = endpoint_->connect(*conn, {(*socket)->local_addr(), *remote}, settings_,
                                   std::move(session), now);
  if (!engine) {
    return fail(TransportError::DialFailed{*conn, "QUIC connect error: " + engine.error()});
  }
  if (displaced) displace(*displaced, now);
  const auto& connection = connections_[*conn] = std::make_unique<QuicConnection>(
      std::move(*engine), ConnectionEndpoint::from_peer_addr(addr), config_.limits, events_);
  // This first service sends the opening of the handshake. A send error here fails the dial,
  // whereas `operate` ignores one, as a loss that QUIC recovers from.
  if (const auto sent = service(*connection, now); !sent) {
    remove(*conn);  // the caller hears of it here, so no event follows
    return fail(TransportError::DialFailed{*conn, fmt::format("udp send error: {}", sent.error())});
  }
  return conn;
}

// Binds nothing: it matches the request against a socket from `bind` and marks that shape as
// listening. Calling it again returns the address but adds no second event.
TransportResult<Multiaddr> QuicTransport::listen(const Multiaddr& addr) {
  constexpr std::string_view kOp = "listen address";
  const auto requested = extract_listen_socket_addr(addr, kOp);
  if (!requested) return fail(requested.error());
  const auto found = socket_for(*requested, kOp);
  if (!found) return fail(found.error());
  Socket& socket = **found;
  // The whole address must match, port included. After binding to port 0, the request has to name
  // the port that the system chose.
  if (socket.local_addr() != *requested) {
    return fail(TransportError::InvalidAddress{
        kOp, fmt::format("listen address {} does not match bound socket {}; use the bound "
                         "local_addr()",
                         *requested, socket.local_addr())});
  }
  if (!socket.serves.of(addr)) {
    return fail(TransportError::InvalidAddress{
        kOp, fmt::format("{}: the socket at {} was not bound for this shape; bind it with a {} "
                         "address",
                         addr, socket.local_addr(),
                         addr.is_webtransport() ? "/quic-v1/webtransport" : "/quic-v1")});
  }
  Multiaddr served = served_address(socket, addr.is_webtransport());
  // `exchange` yields the old flag, so the event is sent only on the change from false to true.
  // Each shape of a socket has its own flag.
  if (!std::exchange(socket.listening.of(addr), true)) {
    events_.push_back(TransportEvent::NewListenAddr{served});
  }
  return served;
}

// The frame for operations on one connection: look it up, send any bulk data still waiting, run
// the operation, then service it. The outcome is taken before the service, so it says whether the
// operation was accepted and not whether its packets went out.
template <class Operation>
auto QuicTransport::operate(ConnectionId conn, Operation operation) {
  QuicConnection* const connection = find(conn);
  using Outcome = decltype(operation(*connection));
  if (connection == nullptr) return Outcome(fail(TransportError::ConnectionNotFound{conn}));
  // A bulk write that waits for the poll gets its chance before a reset or a close discards it.
  if (std::erase(touched_, conn) != 0) {
    static_cast<void>(transmit(*connection, read_clock(), false));
  }
  Outcome outcome = operation(*connection);
  // To QUIC, a datagram that could not be sent is one that was lost.
  static_cast<void>(service(*connection, read_clock()));
  trains_.hand_over();  // no train of this call waits for the next poll's
  return outcome;
}

TransportResult<StreamId> QuicTransport::open_stream(ConnectionId conn) {
  return operate(conn, [](QuicConnection& connection) { return connection.open_stream(); });
}

// Small writes are serviced at once through `operate`. From `kBulkWrite` on, 16'384 bytes
// included, the connection is only marked for the next poll. An unknown connection takes the first
// path whatever the size, and gets its error there.
TransportResult<> QuicTransport::send_stream(ConnectionId conn, StreamId stream, Bytes data) {
  const auto send = [&](QuicConnection& connection) {
    return connection.send_stream(stream, std::move(data));
  };
  // The size is read before `send` can run, because `send` moves `data` away.
  QuicConnection* const connection = data.size() >= kBulkWrite ? find(conn) : nullptr;
  if (connection == nullptr) return operate(conn, send);
  touch(conn);
  // Only bytes that reach the engine can fill a train. A write that finds it full must not hold
  // back what is there, with the acknowledgements that would travel with it.
  const std::uint64_t unsent = connection->engine().streams().unsent();
  auto sent = send(*connection);
  // Compares the engine's unsent bytes around the write. If they go from 0 to 20'000, the write
  // counts as bulk. If they stay at 40'000 because the bytes were queued outside the engine or
  // refused, it does not, though the connection stays touched.
  if (connection->engine().streams().unsent() > unsent) bulk_written_.insert(conn);
  return sent;
}

TransportResult<> QuicTransport::close_stream_write(ConnectionId conn, StreamId stream) {
  return operate(conn,
                 [&](QuicConnection& connection) { return connection.close_stream_write(stream); });
}

TransportResult<> QuicTransport::reset_stream(ConnectionId conn, StreamId stream) {
  // `unsettled_` stands for connections that are gone but still have received bytes to
  // acknowledge. When it does not know the stream, `operate` handles the reset or reports an
  // unknown connection.
  if (unsettled_.abandon(conn, stream)) return {};
  return operate(conn,
                 [&](QuicConnection& connection) { return connection.streams().reset(stream); });
}

TransportResult<> QuicTransport::ack_stream(ConnectionId conn, StreamId stream,
                                            std::uint64_t count) {
  // An acknowledgement can arrive after its connection has gone, and is then booked in
  // `unsettled_`. There is nothing left to service in that case, hence the null check further
  // down.
  QuicConnection* const connection = find(conn);
  const auto acked = connection == nullptr ? unsettled_.ack(conn, stream, count)
                                           : connection->streams().ack(stream, count);
  if (!acked) return fail(acked.error());
  // A needless service would send an ACK by itself that could have gone with the reply.
  if (connection != nullptr && *acked) {
    static_cast<void>(service(*connection, read_clock()));
    trains_.hand_over();
  }
  return {};
}

void QuicTransport::set_control_stream(ConnectionId conn, StreamId stream, bool is_control) {
  // An unknown connection is ignored, as there is no result to report it in.
  if (QuicConnection* const connection = find(conn)) {
    connection->streams().set_control(stream, is_control);
  }
}

bool QuicTransport::has_pending_writes() const {
  // Covers data held back here, datagrams queued on a socket, and bytes that a peer has yet to
  // acknowledge. Handing everything to the kernel is thus not enough to make this false.
  return !send_blocked_.empty() || std::ranges::any_of(sockets_, [](const Socket& socket) {
    return !socket.queue.empty();
  }) || std::ranges::any_of(connections_, [](const auto& entry) {
    return entry.second->has_pending_writes();
  });
}

TransportResult<> QuicTransport::close(ConnectionId conn) {
  // The service inside `operate` sends the close. For a WebTransport client this may be only the
  // first step, which `hurry_close` or later services finish.
  return operate(conn, [](QuicConnection& connection) {
    connection.close(read_clock());
    return TransportResult<>();
  });
}

// A socket bound for both shapes yields two addresses, plain QUIC first.
std::vector<Multiaddr> QuicTransport::local_addresses() const {
  std::vector<Multiaddr> addresses;
  for (const Socket& socket : sockets_) {
    if (socket.serves.quic) addresses.push_back(served_address(socket, false));
    if (socket.serves.webtransport) addresses.push_back(served_address(socket, true));
  }
  return addresses;
}

std::optional<std::uint64_t> QuicTransport::local_addresses_revision() const {
  // Without WebTransport no address carries a certificate hash, so the revision stays at 0.
  return webtransport_ ? webtransport_->certificates.revision() : 0;
}

std::vector<Multiaddr> QuicTransport::active_inbound_connection_sources() const {
  std::vector<Multiaddr> sources;
  for (const auto& [conn, connection] : connections_) {
    // The connection's state is not looked at, so inbound handshakes and connections that are
    // closing are counted too.
    if (connection->engine().side() == Side::Server) {
      sources.push_back(connection->endpoint().remote_addr);
    }
  }
  return sources;
}

TransportResult<> QuicTransport::send_datagram(const Multiaddr& target, ByteSpan payload) {
  constexpr std::string_view kOp = "raw udp target";
  const auto remote = extract_target_socket_addr(target, kOp);
  if (!remote) return fail(remote.error());
  const auto socket = socket_for(*remote, kOp);
  if (!socket) return fail(socket.error());
  // The payload then goes straight to the socket, past its queue, and a failure is the caller's to
  // handle: nothing here retries it.
  settle_deferred();
  if (const auto sent = (*socket)->udp.send_to(*remote, payload); !sent) {
    return fail(TransportError::io("sending a raw UDP datagram", sent.error()));
  }
  return {};
}

Socket* QuicTransport::socket_for(os::IpFamily family) {
  for (Socket& socket : sockets_) {
    // The first socket of the family wins, so with several of one family the later ones are not
    // picked here.
    if (socket.local_addr().family() == family) return &socket;
  }
  return nullptr;
}

TransportResult<Socket*> QuicTransport::socket_for(const os::SocketAddress& address,
                                                   std::string_view op) {
  if (Socket* const socket = socket_for(address.family())) return socket;
  return fail(TransportError::InvalidAddress{
      op, fmt::format("{0} is an {1} address, but no {1} socket is bound", address,
                      address.family() == os::IpFamily::V4 ? "ipv4" : "ipv6")});
}

// Builds the QUIC address, then appends the WebTransport part and one hash for each announced
// certificate, in that order. `webtransport` may be true only if the listener exists, as
// `webtransport_` is dereferenced unchecked.
Multiaddr QuicTransport::served_address(const Socket& socket, bool webtransport) const {
  Multiaddr addr = quic_multiaddr(socket.local_addr());
  if (!webtransport) return addr;
  addr.push(Protocol::WebTransport{});
  for (const Certhash& hash : webtransport_->certificates.announced()) {
    addr.push(Protocol::Certhash{hash});
  }
  return addr;
}

bool QuicTransport::is_full() const {
  // Connections that are gone but not settled keep their place: with a limit of 1024, 1000 open
  // and 24 unsettled ones fill the table.
  return connections_.size() + unsettled_.size() >= config_.limits.max_connections;
}

// The engine forgets it at once, so the peer hears nothing more, and the connection manager hears
// what a handshake's idle timeout would tell it.
void QuicTransport::displace(ConnectionId conn, Nanos now) {
  // `conn` must be in the table, since the result of `find` is not checked. In `dial` it comes
  // from `victim`, and nothing is removed in between.
  QuicConnection& connection = *find(conn);
  connection.engine().expire();
  static_cast<void>(service(connection, now));
}

// The map owns each connection through a `unique_ptr`, so the pointer returned stays valid while
// other entries come and go, until this one is removed.
QuicConnection* QuicTransport::find(ConnectionId conn) {
  const auto* const connection = find_value(connections_, conn);
  return connection == nullptr ? nullptr : connection->get();
}

}  // namespace corvane::quic
