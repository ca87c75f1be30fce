#include "engine/service_setup.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/containers.h"
#include "core/endian.h"
#include "engine/engine.h"
#include "engine/gossipsub_driver.h"
#include "engine/nat_driver.h"
#include "protocol/autonat/messages.h"
#include "protocol/dcutr/messages.h"
#include "protocol/relay/messages.h"
#include "services/discovery/beacon_agent.h"
#include "services/discovery/peer_discovery_agent.h"
#include "services/mdns/mdns_driver.h"
#include "services/mdns/mdns_sockets.h"
#include "services/pubsub/protocol.h"

namespace corvane::engine {
namespace {

using swarm::SwarmState;

/// The first of equal entries keeps its place.
std::vector<PeerAddr> merge_unique(const std::vector<PeerAddr>& configured,
                                   const std::vector<PeerAddr>& extra) {
  std::vector<PeerAddr> merged;
  for (const std::vector<PeerAddr>* list : {&configured, &extra}) {
    for (const PeerAddr& addr : *list) {
      if (!contains(merged, addr)) merged.push_back(addr);
    }
  }
  return merged;
}

std::optional<nat::NatConfig> nat_config_for(const Capabilities& asked) {
  if (!asked.nat && asked.relays.empty() && asked.autonat_servers.empty()) return std::nullopt;
  nat::NatConfig config = asked.nat.value_or(nat::NatConfig{});
  if (!asked.nat && asked.relays.empty()) config.reservation_policy = nat::ReservationPolicy::Never;
  config.relays = merge_unique(config.relays, asked.relays);
  config.autonat_servers = merge_unique(config.autonat_servers, asked.autonat_servers);
  return config;
}

/// Checks `config`, if there is one, and reports its refusal as a `Kind`.
template <class Kind, class Config>
BindResult<> check(const std::optional<Config>& config) {
  if (!config) return {};
  if (auto valid = config->validate(); !valid) return fail(Kind{valid.error()});
  return {};
}

struct Registration {
  bool wanted;
  Result<void, swarm::SwarmError> (SwarmState::*add)(std::string_view);
  std::string_view protocol;
};

BindResult<> register_protocols(SwarmState& state, std::initializer_list<Registration> list) {
  for (const auto& [wanted, add, protocol] : list) {
    if (!wanted) continue;
    if (auto added = (state.*add)(protocol); !added) return fail(BindError::Swarm{added.error()});
  }
  return {};
}

BindResult<std::uint64_t> random_u64(EntropySource& entropy) {
  std::array<std::uint8_t, sizeof(std::uint64_t)> bytes;
  if (auto filled = entropy.fill_bytes(bytes); !filled) {
    return fail(BindError::Entropy{filled.error()});
  }
  return load_be<std::uint64_t>(bytes);
}

BindResult<> install_nat(Engine& engine, nat::NatConfig config,
                         circuit::CircuitTransport& circuits) {
  swarm::SwarmCore& swarm = engine.swarm();
  const bool relays = !config.relays.empty();
  auto registered = register_protocols(
      swarm.state(),
      {{relays, &SwarmState::add_outbound_protocol, relay::kHopProtocol},
       {relays, &SwarmState::add_inbound_protocol, relay::kStopProtocol},
       {relays, &SwarmState::add_advertised_protocol, relay::kStopProtocol},
       {relays && config.punches(), &SwarmState::add_protocol, dcutr::kProtocol},
       {!config.autonat_servers.empty(), &SwarmState::add_protocol, autonat::kProtocol}});
  if (!registered) return registered;
  const auto jitter_seed = random_u64(swarm.entropy());
  if (!jitter_seed) return fail(jitter_seed.error());

  nat::NatAgent agent(swarm.local_peer(), std::move(config), *jitter_seed);
  engine.install(std::make_unique<NatDriver>(std::move(agent), swarm, circuits));
  return {};
}

BindResult<> install_gossipsub(Engine& engine, const pubsub::GossipsubConfig& config,
                               const Keypair& identity) {
  swarm::SwarmCore& swarm = engine.swarm();
  auto registered =
      register_protocols(swarm.state(), {{true, &SwarmState::add_protocol, pubsub::kMeshsubV11},
                                         {true, &SwarmState::add_protocol, pubsub::kMeshsubV10}});
  if (!registered) return registered;
  const auto first_seqno = random_u64(swarm.entropy());
  if (!first_seqno) return fail(first_seqno.error());
  const auto shuffle_seed = random_u64(swarm.entropy());
  if (!shuffle_seed) return fail(shuffle_seed.error());

  pubsub::GossipsubAgent agent(config, identity, *first_seqno, *shuffle_seed);
  engine.install(std::make_unique<GossipsubDriver>(std::move(agent), swarm));
  return {};
}

BindResult<> install_mdns(Engine& engine, const mdns::MdnsConfig& config, os::SharedPoll& poll) {
  auto sockets = mdns::MdnsSockets::create(config);
  if (!sockets) return fail(BindError::MdnsSockets{sockets.error()});
  if (auto attached = poll.attach_host_source(**sockets); !attached) {
    return fail(BindError::Io{"attaching the mDNS sockets", attached.error()});
  }
  std::array<std::uint8_t, 32> seed;
  if (auto filled = engine.swarm().entropy().fill_bytes(seed); !filled) {
    return fail(BindError::Entropy{filled.error()});
  }
  auto agent = mdns::MdnsAgent::create(engine.swarm().local_peer(), config, seed);
  if (!agent) return fail(BindError::MdnsConfig{agent.error()});
  engine.install(
      std::make_unique<mdns::MdnsDriver>(std::move(*agent), std::move(*sockets), config));
  return {};
}

BindResult<> install_discovery(Engine& engine, const ValidatedServices& services,
                               const Keypair& identity) {
  std::optional<discovery::BeaconAgent> beacons;
  if (services.beacons) {
    auto agent = discovery::BeaconAgent::create(identity.public_key(), *services.beacons);
    if (!agent) return fail(BindError::Discovery{agent.error()});
    if (!engine.subscribe(agent->topic(), Timestamp{})) {
      return fail(BindError::Invariant{"validated discovery topic was rejected by pubsub"});
    }
    beacons.emplace(std::move(*agent));
  }
  auto book = discovery::PeerDiscoveryAgent::create(identity.peer_id(), services.book);
  if (!book) return fail(BindError::Discovery{book.error()});
  engine.install(std::move(*book), std::move(beacons));
  return {};
}

}  // namespace

BindResult<ValidatedServices> validate_services(const Capabilities& capabilities) {
  ValidatedServices services{nat_config_for(capabilities), capabilities.gossipsub,
                             capabilities.discovery, capabilities.mdns, capabilities.book};
  BindResult<> valid = check<BindError::Gossipsub>(services.gossipsub);
  if (valid) valid = check<BindError::Discovery>(services.beacons);
  if (valid) valid = check<BindError::Discovery>(std::optional(services.book));
  if (valid) valid = check<BindError::MdnsConfig>(services.mdns);
  if (!valid) return fail(std::move(valid.error()));

  if (services.nat) {
    if (auto usable = nat::validate(*services.nat); !usable) {
      return fail(BindError::Nat{usable.error()});
    }
  } else if (services.beacons || services.mdns) {
    // It has no relay and no server, and only keeps track of the attempts and their paths.
    services.nat = nat::NatConfig{.reservation_policy = nat::ReservationPolicy::Never};
  }
  return services;
}

BindResult<> install_services(Engine& engine, ValidatedServices services, const Keypair& identity,
                              circuit::CircuitTransport& circuits, os::SharedPoll& poll) {
  BindResult<> done;
  if (services.nat) done = install_nat(engine, std::move(*services.nat), circuits);
  if (done && services.gossipsub) done = install_gossipsub(engine, *services.gossipsub, identity);
  if (done && services.mdns) done = install_mdns(engine, *services.mdns, poll);
  if (done && (services.beacons || services.mdns)) {
    done = install_discovery(engine, services, identity);
  }
  return done;
}

}  // namespace corvane::engine
