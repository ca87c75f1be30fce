#include "host/construction.h"

#include <algorithm>
#include <utility>

#include "core/saturating.h"
#include "host/error_mapping.h"
#include "host/helpers.h"

namespace corvane::host {
namespace {

using engine::EndpointBuilder;

/// Nothing stands for the default addresses.
using Listen = std::optional<std::vector<Multiaddr>>;

auto refuse(Capability capability, std::string detail) {
  return fail(FfiError::invalid_config(capability, std::move(detail)));
}

/// The text as a string literal.
std::string quoted(std::string_view text) {
  constexpr std::string_view kEscaped{"\"\\\n\r\t\0", 6};
  constexpr std::string_view kEscapes = "\"\\nrt0";
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (const std::size_t index = kEscaped.find(c); index != kEscaped.npos) {
      literal += {'\\', kEscapes[index]};
    } else if (byte < 0x20 || byte == 0x7f) {
      literal += fmt::format("\\u{{{:x}}}", byte);
    } else {
      literal += c;
    }
  }
  return literal + '"';
}

FfiResult<void> check_stream_limits(const EndpointConfig& config) {
  for (const auto& [protocol, limit] : config.inbound_stream_limits) {
    if (limit != 0) continue;
    return refuse(Capability::Options,
                  fmt::format("inboundStreamLimits[{}] must be a positive integer that fits this "
                              "platform's usize",
                              quoted(protocol)));
  }
  return {};
}

FfiResult<Listen> parse_listen(const EndpointConfig& config) {
  if (!config.listen) return std::nullopt;
  if (config.listen->empty()) {
    return refuse(Capability::Options,
                  "listen cannot be empty; omit listen for the QUIC dual-stack defaults, or pass "
                  "complete multiaddresses");
  }
  std::vector<Multiaddr> addresses;
  for (const std::string& text : *config.listen) {
    auto address = Multiaddr::from_str(text);
    if (!address) {
      return fail(FfiError{FfiError::Kind::InvalidAddress,
                           fmt::format("invalid listen address `{}`: {}", text, address.error())});
    }
    addresses.push_back(std::move(*address));
  }
  return addresses;
}

bool listens_on(const Listen& listen, TransportKind kind) {
  if (!listen) return kind == TransportKind::Quic;
  return std::ranges::any_of(
      *listen, [&](const Multiaddr& address) { return address.transport_kind() == kind; });
}

void configure_transports(EndpointBuilder& builder, const EndpointConfig& config,
                          const ResolvedLimits& limits) {
  builder.tcp = limits.tcp;
  builder.quic = limits.quic;
  builder.circuit.yamux = limits.circuit_yamux;
  apply_override(builder.pq_kex_policy, config.pq_kex_policy);
  apply_override(builder.pq_auth_policy, config.pq_auth_policy);
}

void configure_protocols(EndpointBuilder& builder, const EndpointConfig& config) {
  apply_override(builder.agent_version, config.agent_version);
  apply_override(builder.timeouts.negotiation_ms, config.timeouts.negotiation_ms);
  apply_override(builder.timeouts.identify_ms, config.timeouts.identify_ms);
  apply_override(builder.timeouts.ping_ms, config.timeouts.ping_ms);
  builder.capabilities.gossipsub.emplace().allow_unsigned = config.allow_unsigned;
  // A stream holds one write of the host's at most, and the host chose how large that is.
  builder.write_budget = kMaxU64;

  for (const std::string& protocol : config.protocols) builder.manual_ack_protocol(protocol);
  for (const auto& [protocol, limit] : config.inbound_stream_limits) {
    builder.protocol_with_inbound_limit(protocol, limit);
    builder.manual_ack_protocol(protocol);
  }
}

/// Leaves the choice to the engine unless an option departs from what it would choose.
void configure_nat(engine::Capabilities& services, bool force_relay, std::uint64_t max_circuits) {
  const bool has_relays = !services.relays.empty();
  if (!force_relay && (!has_relays || max_circuits == nat::NatConfig().max_circuits)) return;
  services.nat = {
      .max_circuits = max_circuits,
      .force_relay = force_relay,
      .reservation_policy =
          has_relays ? nat::ReservationPolicy::WhenNotPublic : nat::ReservationPolicy::Never,
  };
}

FfiResult<void> configure_discovery(engine::Capabilities& services, const EndpointConfig& config) {
  const auto& discovery = config.discovery;
  const auto& mdns = config.mdns;
  if (discovery && mdns && discovery->auto_dial != mdns->auto_dial) {
    return refuse(Capability::Options,
                  "signed discovery and mDNS must use the same auto_dial policy");
  }
  if (discovery) {
    services.discovery = {.topic = discovery->topic,
                          .beacon_interval_ms = discovery->beacon_interval_ms};
    services.book.beacon_peer_ttl_ms = discovery->peer_ttl_ms;
    services.book.auto_dial = discovery->auto_dial;
  }
  if (mdns) {
    services.mdns = {
        .ttl_ms = mdns->ttl_ms,
        .query_interval_ms = mdns->query_interval_ms,
        .max_packet_size = mdns->max_packet_bytes,
        .max_announced_addrs = mdns->max_announced_addrs,
        .interface_refresh_ms = mdns->interface_refresh_ms,
        .enable_ipv6 = mdns->enable_ipv6,
    };
    services.book.auto_dial = mdns->auto_dial;
  }
  return {};
}

FfiResult<void> configure_listen(EndpointBuilder& builder, const Listen& listen) {
  if (!listen) return mapped(builder.listen_default(), map_options_error);
  for (const Multiaddr& address : *listen) {
    const auto added = builder.listen_on_multiaddr(address);
    if (!added) return fail(map_options_error(added.error()));
  }
  return {};
}

}  // namespace

FfiResult<EndpointBuilder> configure_builder(ByteSpan secret_key, const EndpointConfig& config) {
  if (const auto checked = check_stream_limits(config); !checked) return fail(checked.error());
  auto identity = keypair_from_bytes(secret_key);
  if (!identity) return fail(identity.error());
  auto relays = parse_direct_peer_addrs(config.relays);
  if (!relays) return fail(relays.error());
  auto autonat_servers = parse_direct_peer_addrs(config.autonat_servers);
  if (!autonat_servers) return fail(autonat_servers.error());
  const auto listen = parse_listen(config);
  if (!listen) return fail(listen.error());
  const ResolvedLimits limits =
      resolve_limits(config.limits, listens_on(*listen, TransportKind::Quic),
                     listens_on(*listen, TransportKind::Tcp));

  EndpointBuilder builder;
  builder.identity = std::move(*identity);
  builder.capabilities.relays = std::move(*relays);
  builder.capabilities.autonat_servers = std::move(*autonat_servers);
  configure_transports(builder, config, limits);
  configure_protocols(builder, config);
  configure_nat(builder.capabilities, config.force_relay, limits.max_circuits);
  if (const auto done = configure_discovery(builder.capabilities, config); !done)
    return fail(done.error());
  if (const auto done = configure_listen(builder, *listen); !done) return fail(done.error());
  return builder;
}

}  // namespace corvane::host
