// Every setting of an endpoint, each with its default. Only a listen address has to be added.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address/multiaddr.h"
#include "core/pq_policy.h"
#include "core/result.h"
#include "core/time.h"
#include "engine/bind_error.h"
#include "engine/endpoint.h"
#include "engine/engine.h"
#include "engine/listen_addrs.h"
#include "engine/service_setup.h"
#include "identity/keypair.h"
#include "swarm/inbound_admission.h"
#include "swarm/swarm_builder.h"
#include "swarm/swarm_timeouts.h"
#include "transport/circuit/circuit_limits.h"
#include "transport/quic/config.h"
#include "transport/quic/limits.h"
#include "transport/tcp/config.h"

namespace corvane::engine {

inline constexpr std::string_view kDefaultAgentVersion = "corvane/0.16.0";

struct EndpointBuilder {
  /// Adds a protocol that is served, advertised and may be opened, unless it is there already.
  void protocol(std::string_view name);
  /// The same, and the host acknowledges its received data itself.
  void manual_ack_protocol(std::string_view name);
  /// The same, and at most `limit` streams that peers opened are handled at once.
  void protocol_with_inbound_limit(std::string_view name, std::uint64_t limit);

  Result<void, EndpointOptionsError> listen_on_multiaddr(Multiaddr address);
  /// QUIC on any free port, for all IPv4 and all IPv6 addresses.
  Result<void, EndpointOptionsError> listen_default();

  /// Checks the settings, opens the sockets and starts to listen. No thread is started, and a
  /// failure leaves nothing open.
  BindResult<std::unique_ptr<Endpoint>> bind() &&;

  /// Without one, a new one is made: hybrid if `pq_auth_policy` requires that.
  std::optional<Keypair> identity;
  std::string agent_version{kDefaultAgentVersion};
  ListenAddrs listen;

  /// For every transport. Those in `tcp` and `circuit` must agree with them or be left at `Prefer`.
  PqKexPolicy pq_kex_policy = PqKexPolicy::Prefer;
  PqAuthPolicy pq_auth_policy = PqAuthPolicy::Prefer;

  /// A transport without a listen address is not built, and so cannot dial either.
  tcp::TcpConfig tcp;
  quic::QuicLimits quic;
  quic::WebTransportCertificates webtransport_certificates;
  circuit::CircuitLimits circuit;

  swarm::SwarmTimeouts timeouts;
  Millis race_window_ms = swarm::kDefaultRaceWindowMs;
  Millis connect_timeout_ms = kDefaultConnectTimeoutMs;
  /// For the writes that the transports have not taken yet, on all streams together.
  std::uint64_t write_budget = kDefaultWriteBudget;

  std::vector<std::string> protocols;  // each once; includes the next two
  std::vector<std::string> manual_ack_protocols;
  swarm::InboundLimits inbound_limits;

  Capabilities capabilities;
};

}  // namespace corvane::engine
