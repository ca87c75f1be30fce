// What the address book tells its owner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "address/multiaddr.h"
#include "core/one_of.h"
#include "core/time.h"
#include "identity/peer_id.h"

namespace corvane::discovery {

enum class DiscoverySource : std::uint8_t { SignedBeacon, Mdns };

struct DiscoveryEventKinds {
  struct PeerDiscovered {
    PeerId peer;
    std::vector<Multiaddr> addrs;
    DiscoverySource source;
  };
  struct PeerUpdated {
    PeerId peer;
    std::vector<Multiaddr> addrs;
    DiscoverySource source;
  };
  struct PeerExpired {
    PeerId peer;
  };
  struct DiscoveryDialFailed {
    PeerId peer;
    std::string reason;
  };
  struct DiscoveryProtocolViolation {
    std::optional<PeerId> peer;
    DiscoverySource source;
    std::string reason;
    std::uint32_t suppressed = 0;  // later ones, dropped while the queue was full
  };

  using Variant = std::variant<PeerDiscovered, PeerUpdated, PeerExpired, DiscoveryDialFailed,
                               DiscoveryProtocolViolation>;
};
using DiscoveryEvent = OneOf<DiscoveryEventKinds>;

struct DiscoveryActionKinds {
  struct Dial {
    PeerId peer;
    std::vector<Multiaddr> addrs;  // never empty
    DiscoverySource source;
  };
  /// The peer has left the book.
  struct CancelDial {
    PeerId peer;
  };

  using Variant = std::variant<Dial, CancelDial>;
};
using DiscoveryAction = OneOf<DiscoveryActionKinds>;

/// A copy of one entry of the book.
struct KnownPeer {
  PeerId peer;
  std::vector<Multiaddr> addrs;
  std::vector<Multiaddr> beacon_addrs;
  std::vector<Multiaddr> mdns_addrs;
  std::optional<Millis> beacon_last_seen_ms;
  std::optional<Millis> mdns_last_seen_ms;
  bool connected = false;
};

}  // namespace corvane::discovery
