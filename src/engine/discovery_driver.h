// Joins the address book to the engine: carries beacons over gossipsub, feeds the book what they
// and mDNS report, and turns its decisions into connect attempts. The outcomes of those attempts go
// back to the book, and nothing of them reaches the host.
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "address/multiaddr.h"
#include "core/ids.h"
#include "core/time.h"
#include "engine/connect_engine.h"
#include "engine/gossipsub_driver.h"
#include "engine/names.h"
#include "services/discovery/beacon_agent.h"
#include "services/discovery/peer_discovery_agent.h"
#include "swarm/swarm_core.h"

namespace corvane::engine {

class DiscoveryDriver {
 public:
  struct Beacons {
    discovery::BeaconAgent agent;
    GossipsubDriver& gossipsub;  // subscribed to the agent's topic
  };

  /// What it refers to must outlive it.
  DiscoveryDriver(discovery::PeerDiscoveryAgent book, std::optional<Beacons> beacons,
                  const swarm::SwarmCore& swarm, ConnectEngine& connect);

  discovery::PeerDiscoveryAgent& book() { return book_; }

  bool is_beacon_topic(std::string_view topic) const {
    return beacons_ && beacons_->agent.topic() == topic;
  }

  /// Keeps the book's view of who is connected up to date.
  void observe(const swarm::SwarmEvent& event);

  /// Runs the timers, reads and sends beacons, and starts and cancels the book's dials.
  void sweep(Expander& expander, Timestamp now);

  /// Takes all that concerns the beacon topic out of the events of gossipsub.
  void take_beacons(Millis now);

  Deadline next_deadline() const;

  /// Adds what the book knows of the peer. Addresses that the request has already stand alone.
  void complete(ConnectRequest& request) const;

  bool owns_attempt(ConnectId id) const { return attempts_.contains(id); }

  /// Takes the outcome if the attempt was started here, and says so.
  bool claim_settled(const ConnectSettled& settled, Millis now);

  /// Cancels its attempts, whose outcomes then are anyone's, and starts no more.
  void shutdown(Timestamp now);

 private:
  bool take_if_on_topic(const pubsub::GossipsubEvent& event, Millis now);
  void send_beacon(Millis now);
  void dial(discovery::DiscoveryAction::Dial action, Expander& expander, Timestamp now);
  void cancel_dial(const PeerId& peer, Timestamp now);

  discovery::PeerDiscoveryAgent book_;
  std::optional<Beacons> beacons_;
  const swarm::SwarmCore& swarm_;
  ConnectEngine& connect_;
  std::vector<Multiaddr> last_local_addrs_;  // as last given to the beacon agent
  std::map<ConnectId, PeerId> attempts_;     // until the outcome is claimed
  bool stopped_ = false;
};

}  // namespace corvane::engine
