/*
 * Turns a checked builder into a listening endpoint. The QUIC and TCP transports go into one
 * TransportSet, which the circuit transport wraps; the swarm core takes that, and the engine takes
 * the core. The poll attaches to the inner set, and services are installed before listening
 * starts. The first failure returns as a BindError, and what was built up to then is destroyed
 * with its owners.
 */
#include "engine/assembly.h"

#include <utility>
#include <vector>

#include "os/shared_poll.h"
#include "os/std_entropy.h"
#include "transport/circuit/circuit_transport.h"
#include "transport/quic/quic_transport.h"
#include "transport/tcp/std_provider.h"
#include "transport/tcp/transport.h"
#include "transport/transport_set.h"

namespace corvane::engine {
namespace {

using enum EndpointOptionsErrorKind;

BindResult<> add_member(TransportSet& set, TransportKind kind,
                        std::vector<ConnectionNamespace> namespaces,
                        std::unique_ptr<BlockingTransport> transport) {
  const auto inserted = set.insert(kind, std::move(namespaces), std::move(transport));
  if (inserted) return {};
  return fail(TransportConflict, "the endpoint's transports conflict: {}", inserted.error());
}

// Binds all QUIC addresses in one transport; without any it adds nothing and succeeds.
BindResult<> bind_quic(EndpointBuilder& builder, TransportSet& set) {
  const std::vector<Multiaddr> addrs = builder.listen.of_kind(TransportKind::Quic);
  if (addrs.empty()) return {};
  // The certificates are moved out of builder, so this can run only once for each builder.
  auto transport = quic::QuicTransport::bind(
      {.identity = *builder.identity,
       .limits = builder.quic,
       .pq_auth = builder.pq_auth_policy,
       .pq_kex = builder.pq_kex_policy,
       .webtransport_certificates = std::move(builder.webtransport_certificates)},
      addrs);
  if (!transport) return fail(BindError::Quic{std::move(transport.error())});
  // Read before the call below, whose arguments may be evaluated in any order: the transport could
  // be moved from before its namespaces are asked for.
  std::vector<ConnectionNamespace> namespaces = (*transport)->namespaces();
  return add_member(set, TransportKind::Quic, std::move(namespaces), std::move(*transport));
}

BindResult<> bind_tcp(EndpointBuilder& builder, TransportSet& set) {
  const std::vector<Multiaddr> addrs = builder.listen.of_kind(TransportKind::Tcp);
  if (addrs.empty()) return {};
  const ConnectionNamespace ns = builder.tcp.id_namespace;
  // Checked before the transport is made, so a wrong namespace opens no TCP socket.
  if (ns != ConnectionNamespace::TcpIp4 && ns != ConnectionNamespace::TcpIp6) {
    return fail(
        TcpNamespace,
        "a TCP transport must allocate in a TCP namespace, not {}; see TcpConfig::namespace", ns);
  }
  auto transport = tcp::TcpTransport::with_config(std::make_unique<tcp::StdTcpProvider>(),
                                                  *builder.identity, builder.tcp);
  if (!transport) return fail(limit_error(transport.error()));
  for (const Multiaddr& addr : addrs) {
    // The first refused address ends the whole bind; the transport goes, with the addresses it
    // already had.
    if (auto bound = (*transport)->listen(addr); !bound) {
      return fail(BindError::Listen{std::move(bound.error())});
    }
  }
  return add_member(set, TransportKind::Tcp, {ns}, std::move(*transport));
}

/// The kind of the first listen address comes first, and so do its addresses in what peers are
/// told.
BindResult<std::unique_ptr<TransportSet>> bind_transports(EndpointBuilder& builder) {
  if (builder.listen.all().empty()) {
    return fail(NoTransport,
                "an endpoint needs at least one transport to bind; add a listen address with "
                "EndpointBuilder::listen_on or listen_default");
  }
  auto set = std::make_unique<TransportSet>();
  const bool tcp_first = builder.listen.all().front().transport_kind() == TransportKind::Tcp;
  // Each function skips a kind without addresses. For a list of TCP, QUIC, TCP, bind_tcp runs
  // first and takes both TCP addresses, then bind_quic takes the one between them.
  for (const auto bind : {tcp_first ? bind_tcp : bind_quic, tcp_first ? bind_quic : bind_tcp}) {
    if (auto bound = bind(builder, *set); !bound) return fail(std::move(bound.error()));
  }
  return set;
}

BindResult<EngineParts> engine_parts(const EndpointBuilder& builder) {
  EngineParts parts{.connect_timeout_ms = builder.connect_timeout_ms,
                    .write_budget = builder.write_budget};
  for (const std::string& name : builder.manual_ack_protocols) parts.acks.set_manual(name);
  for (const std::string& name : builder.protocols) {
    // A refused name ends the bind with the text for a full table.
    if (!parts.protocols.try_intern(name)) {
      return fail(BindError::Invariant{ProtocolTable::kFullText});
    }
  }
  return parts;
}

swarm::SwarmBuilder swarm_builder(const EndpointBuilder& builder) {
  swarm::SwarmBuilder swarm(*builder.identity);
  swarm.agent_version = builder.agent_version;
  swarm.timeouts = builder.timeouts;
  swarm.race_window_ms = builder.race_window_ms;
  swarm.inbound_stream_limits = builder.inbound_limits;
  // The same names that engine_parts interns, in the same order.
  for (const std::string& name : builder.protocols) swarm.protocol(name);
  return swarm;
}

BindResult<os::SharedPoll> open_poll(TransportSet& transports) {
  auto poll = os::SharedPoll::create();
  if (!poll) return fail(BindError::Io{"opening the readiness poll", poll.error()});
  if (auto attached = poll->attach_transports(transports); !attached) {
    return fail(BindError::Io{"attaching the transport", attached.error()});
  }
  return std::move(*poll);
}

BindResult<> start_listening(swarm::SwarmCore& swarm) {
  const auto listening = swarm.listen_on_bound_addrs();
  if (listening) return {};
  // A transport's refusal is reported as Listen, just like a refused TCP address in bind_tcp;
  // anything else becomes Invariant.
  if (const auto* refusal = listening.error().as<swarm::DriverError::Transport>()) {
    return fail(BindError::Listen{refusal->error});
  }
  return fail(BindError::Invariant{"listening on bound addresses failed outside the transport"});
}

}  // namespace

BindResult<std::unique_ptr<Endpoint>> assemble(EndpointBuilder builder,
                                               ValidatedServices services) {
  auto bound = bind_transports(builder);
  if (!bound) return fail(std::move(bound.error()));
  auto parts = engine_parts(builder);
  if (!parts) return fail(std::move(parts.error()));

  // Each layer takes ownership of the one below, and none of them moves.
  TransportSet& transports = **bound;
  // Shared by the circuit transport and the swarm.
  const auto entropy = std::make_shared<os::StdEntropy>();
  auto wrapped = circuit::CircuitTransport::with_limits(std::move(*bound), *builder.identity,
                                                        builder.circuit, entropy);
  if (!wrapped) return fail(limit_error(wrapped.error()));
  // Taken before the move below empties the pointer; install_services needs the circuits after the
  // swarm owns them.
  circuit::CircuitTransport& circuits = **wrapped;
  // The set now belongs to the circuit transport, but it stays at the same heap address, so the
  // reference taken before the move still reaches it.
  auto poll = open_poll(transports);
  if (!poll) return fail(std::move(poll.error()));
  auto swarm = swarm_builder(builder).build_core(std::move(*wrapped), entropy);
  if (!swarm) return fail(BindError::Swarm{std::move(swarm.error())});

  auto engine = std::make_unique<Engine>(std::move(*swarm), std::move(*parts));
  auto ready = install_services(*engine, std::move(services), *builder.identity, circuits, *poll);
  // Skipped when a service could not be installed, so that first error is the one returned.
  if (ready) ready = start_listening(engine->swarm());
  if (!ready) return fail(std::move(ready.error()));
  return std::make_unique<Endpoint>(std::move(engine), std::move(*poll), transports);
}

}  // namespace corvane::engine
