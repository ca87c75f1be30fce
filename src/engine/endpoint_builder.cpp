// The setters, and the checks that `bind` makes before it opens anything.
#include "engine/endpoint_builder.h"

#include <utility>

#include "core/containers.h"
#include "core/invalid_limit.h"
#include "engine/assembly.h"

namespace corvane::engine {
namespace {

using enum EndpointOptionsErrorKind;

// Keeps the order of first insertion: adding a, b and a again leaves a, b.
void push_unique(std::vector<std::string>& names, std::string_view name) {
  if (!contains(names, name)) names.emplace_back(name);
}

/// A transport's own policies, with the names under which they are reported.
struct TransportPolicies {
  // For both policies here, `Prefer` means inherit. The names are string literals, so the views
  // stay valid wherever an error carries them.
  PqKexPolicy kex;
  std::string_view kex_name;
  PqAuthPolicy auth;
  std::string_view auth_name;
};

// `Prefer` passes whatever the endpoint asks for, because `bind` overwrites it with the endpoint's
// policy later. With the endpoint at `Prefer` and `own.kex` at `Require`, the check fails; the
// other way round it passes. When both policies disagree, only the key exchange is reported.
BindResult<> check_inherited(const EndpointBuilder& builder, const TransportPolicies& own) {
  if (own.kex != PqKexPolicy::Prefer && own.kex != builder.pq_kex_policy) {
    return fail(
        limit_error({own.kex_name,
                     "must be left at Prefer to inherit the endpoint's key-exchange policy, "
                     "or equal it; set the policy with EndpointBuilder::pq_kex_policy"}));
  }
  if (own.auth != PqAuthPolicy::Prefer && own.auth != builder.pq_auth_policy) {
    return fail(
        limit_error({own.auth_name,
                     "must be left at Prefer to inherit the endpoint's authentication policy, "
                     "or equal it; set the policy with EndpointBuilder::pq_auth_policy"}));
  }
  return {};
}

BindResult<> check_timeouts(const EndpointBuilder& builder) {
  if (auto valid = builder.timeouts.validate(); !valid)
    return fail(BindError::Swarm{valid.error()});
  return {};
}

BindResult<> check_policies(const EndpointBuilder& builder) {
  // An absent identity counts as hybrid because `bind` generates a hybrid one whenever `Require`
  // asks for it. A supplied identity is never replaced, so its actual kind decides.
  const bool hybrid = !builder.identity || builder.identity->is_hybrid();  // or it can be made so
  if (auto valid = check_pq_policies(builder.pq_kex_policy, builder.pq_auth_policy, hybrid);
      !valid) {
    return fail(PqPolicy,
                "endpoint post-quantum policy: {}; see EndpointBuilder::pq_kex_policy and "
                "pq_auth_policy",
                valid.error());
  }
  return {};
}

BindResult<> check_tcp_policies(const EndpointBuilder& builder) {
  return check_inherited(builder, {builder.tcp.pq_kex, "TcpConfig::pq_kex", builder.tcp.pq_auth,
                                   "TcpConfig::pq_auth"});
}

BindResult<> check_circuit_policies(const EndpointBuilder& builder) {
  return check_inherited(builder, {builder.circuit.pq_kex, "CircuitLimits::pq_kex",
                                   builder.circuit.pq_auth, "CircuitLimits::pq_auth"});
}

BindResult<> check_webtransport_auth(const EndpointBuilder& builder) {
  // Null when there is no such address; otherwise the first one is enough to name in the error.
  const Multiaddr* address = builder.listen.first_webtransport();
  if (!address || builder.pq_auth_policy != PqAuthPolicy::Require) return {};
  return fail(WebTransportNeedsClassicalAuth,
              "`{}` is a WebTransport listen address, which PqAuthPolicy::Require refuses: "
              "browsers cannot prove a post-quantum identity",
              *address);
}

// `require_pq_auth` is not a free setting: `bind` derives it from the endpoint's policy after the
// checks. Setting it without `PqAuthPolicy::Require` is refused here, since the derivation would
// otherwise turn it back to false unnoticed. Under `Require` either value passes, and only
// `allow_unsigned` can conflict.
BindResult<> check_gossipsub_auth(const EndpointBuilder& builder) {
  const auto& config = builder.capabilities.gossipsub;
  if (!config) return {};
  const bool required = builder.pq_auth_policy == PqAuthPolicy::Require;
  if (!required && config->require_pq_auth) {
    return fail(
        BindError::Gossipsub{{"require_pq_auth",
                              "follows the endpoint's authentication policy; set "
                              "EndpointBuilder::pq_auth_policy(PqAuthPolicy::Require) instead"}});
  }
  if (required && config->allow_unsigned) {
    return fail(BindError::Gossipsub{
        {"allow_unsigned", "PqAuthPolicy::Require refuses unsigned messages"}});
  }
  return {};
}

BindResult<> check_inbound_limits(const EndpointBuilder& builder) {
  // Any one of three conditions is enough to pass: no limits, no QUIC listen address, or a window
  // of at least `kMaxVarint`, which counts as unlimited. One limit with a QUIC address and a
  // window of `kMaxVarint - 1` is refused.
  if (builder.inbound_limits.empty() || builder.listen.of_kind(TransportKind::Quic).empty() ||
      builder.quic.connection_receive_window >= quic::kMaxVarint) {
    return {};
  }
  return fail(InboundLimitNeedsUnlimitedWindow,
              "QUIC connection_receive_window (limits.quic.connectionReceiveWindow) must be "
              "unlimited when protocol_with_inbound_limit (inboundStreamLimits) is set; queued "
              "streams can otherwise exhaust connection credit");
}

BindResult<> check_protocols(const EndpointBuilder& builder) {
  // The setters for manual and limited protocols add their names to this list too, so one loop
  // covers all three kinds.
  for (const std::string& name : builder.protocols) {
    if (auto valid = swarm::SwarmState::validate_service_protocol(name); !valid) {
      return fail(BindError::Swarm{valid.error()});
    }
  }
  return {};
}

BindResult<> check_certificates(const EndpointBuilder& builder) {
  // `Derived` is the one certificate setting that makes sense without a WebTransport listener, so
  // it passes.
  if (builder.webtransport_certificates.is<quic::WebTransportCertificates::Derived>() ||
      builder.listen.first_webtransport()) {
    return {};
  }
  return fail(
      WebTransportCertificateWithoutListener,
      "a WebTransport certificate was configured, but no listen address is "
      "`/ip4|ip6/udp/<port>/quic-v1/webtransport`; add one with EndpointBuilder::listen_on");
}

/// Of several faults, the first in this order is reported.
constexpr BindResult<> (*kChecks[])(const EndpointBuilder&) = {
    check_timeouts,         check_policies,          check_tcp_policies,
    check_circuit_policies, check_webtransport_auth, check_gossipsub_auth,
    check_inbound_limits,   check_protocols,         check_certificates,
};

}  // namespace

void EndpointBuilder::protocol(std::string_view name) { push_unique(protocols, name); }

void EndpointBuilder::manual_ack_protocol(std::string_view name) {
  // The name goes into the general list first, which is what gets it validated; the second list
  // only marks it.
  protocol(name);
  push_unique(manual_ack_protocols, name);
}

void EndpointBuilder::protocol_with_inbound_limit(std::string_view name, std::uint64_t limit) {
  protocol(name);
  // A repeated call replaces the limit: 8 and then 16 for one name leaves 16, with the name still
  // listed once.
  inbound_limits.insert_or_assign(std::string(name), limit);
}

Result<void, EndpointOptionsError> EndpointBuilder::listen_on_multiaddr(Multiaddr address) {
  return listen.add(std::move(address));
}

Result<void, EndpointOptionsError> EndpointBuilder::listen_default() {
  // Port 0 leaves the choice to the operating system. IPv4 is added first and stays in `listen` if
  // adding IPv6 fails.
  for (const Protocol& any : {Protocol(Protocol::Ip4{}), Protocol(Protocol::Ip6{})}) {
    if (auto added = listen.add({any, Protocol::Udp{0}, Protocol::QuicV1{}}); !added) return added;
  }
  return {};
}

BindResult<std::unique_ptr<Endpoint>> EndpointBuilder::bind() && {
  // Must precede the checks, so that `check_gossipsub_auth` also sees the configuration that
  // discovery brings in by default.
  if (capabilities.discovery && !capabilities.gossipsub) capabilities.gossipsub.emplace();
  for (const auto check : kChecks) {
    if (auto valid = check(*this); !valid) return fail(std::move(valid.error()));
  }
  const bool pq_auth = pq_auth_policy == PqAuthPolicy::Require;
  // Has to follow the checks: `check_policies` judged the identity as supplied or absent.
  if (!identity) identity = pq_auth ? Keypair::generate_hybrid() : Keypair::generate_ed25519();
  // Can only raise the flag or leave it alone, since `check_gossipsub_auth` has refused true
  // without `Require`.
  if (capabilities.gossipsub) capabilities.gossipsub->require_pq_auth = pq_auth;
  // After the checks, a transport's policy differs from the endpoint's only where it was `Prefer`,
  // so no explicit choice is lost. Assigning earlier would make the inheritance checks pass every
  // time.
  tcp.pq_kex = circuit.pq_kex = pq_kex_policy;
  tcp.pq_auth = circuit.pq_auth = pq_auth_policy;

  // Runs on the final settings, after gossipsub has its derived flag, and before `assemble` takes
  // the builder away.
  auto services = validate_services(capabilities);
  if (!services) return fail(std::move(services.error()));
  return assemble(std::move(*this), std::move(*services));
}

}  // namespace corvane::engine
