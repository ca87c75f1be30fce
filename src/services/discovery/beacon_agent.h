// The discovery beacons: this node's own, published on the topic at an interval, and the checks of
// those that others publish. Memory: this node's addresses only.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "address/multiaddr.h"
#include "core/one_of.h"
#include "identity/public_key.h"
#include "services/discovery/beacon.h"
#include "services/discovery/config.h"

namespace corvane::discovery {

struct BeaconEventKinds {
  struct Discovered {
    PeerId peer;
    std::vector<Multiaddr> addrs;  // normalized; possibly none
  };
  struct Violation {
    PeerId peer;
    std::string reason;
  };

  using Variant = std::variant<Discovered, Violation>;
};
using BeaconEvent = OneOf<BeaconEventKinds>;

/// Makes this node's beacon at a fixed interval and checks those of others. Keeps nothing of them.
class BeaconAgent {
 public:
  static Result<BeaconAgent, DiscoveryConfigError> create(const PublicKey& local_key,
                                                          BeaconConfig config);

  const std::string& topic() const { return config_.topic; }
  Millis next_beacon_at_ms() const { return next_beacon_at_ms_; }

  /// A changed list makes the next beacon due at once.
  void set_local_addrs(std::span<const Multiaddr> addrs, Millis now);

  /// The beacon to publish on the topic, when one is due.
  std::optional<ByteVec> handle_tick(Millis now);

  /// What a message on the topic amounts to; nothing when it is this node's own.
  std::optional<BeaconEvent> handle_beacon(const PeerId& publisher, ByteSpan data,
                                           bool is_signed) const;

 private:
  BeaconAgent(ByteVec local_key, BeaconConfig config);

  Beacon local_beacon() const;
  Result<std::vector<Multiaddr>, std::string> read_addrs(const PeerId& publisher,
                                                         ByteSpan data) const;

  BeaconConfig config_;
  ByteVec local_key_;
  PeerId local_peer_;
  std::vector<Multiaddr> local_addrs_;
  Millis next_beacon_at_ms_ = 0;
};

}  // namespace corvane::discovery
