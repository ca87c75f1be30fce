// The optional services: their settings are checked before any socket is opened, and their drivers
// are installed in the engine last.
#pragma once

#include <optional>
#include <vector>

#include "address/peer_addr.h"
#include "engine/bind_error.h"
#include "identity/keypair.h"
#include "os/shared_poll.h"
#include "services/discovery/config.h"
#include "services/mdns/config.h"
#include "services/nat/config.h"
#include "services/pubsub/config.h"

namespace corvane::circuit {
class CircuitTransport;
}

namespace corvane::engine {

class Engine;

/// The services as they are asked for.
struct Capabilities {
  /// Either list turns NAT traversal on, and is added to the one in `nat`.
  std::vector<PeerAddr> relays;
  std::vector<PeerAddr> autonat_servers;
  std::optional<nat::NatConfig> nat;
  std::optional<pubsub::GossipsubConfig> gossipsub;
  /// Signed beacons. They travel on gossipsub, which gets its defaults unless it is configured.
  std::optional<discovery::BeaconConfig> discovery;
  std::optional<mdns::MdnsConfig> mdns;
  /// For the peers that either of the two finds.
  discovery::BookConfig book;
};

/// The final settings of those that run.
struct ValidatedServices {
  std::optional<nat::NatConfig> nat;
  std::optional<pubsub::GossipsubConfig> gossipsub;
  std::optional<discovery::BeaconConfig> beacons;
  std::optional<mdns::MdnsConfig> mdns;
  discovery::BookConfig book;
};

BindResult<ValidatedServices> validate_services(const Capabilities& capabilities);

/// Registers the services' protocols too. `circuits` is the engine's transport, and the sockets of
/// mDNS are attached to `poll`. After a failure the engine is of no use.
BindResult<> install_services(Engine& engine, ValidatedServices services, const Keypair& identity,
                              circuit::CircuitTransport& circuits, os::SharedPoll& poll);

}  // namespace corvane::engine
