// The settings of discovery, which bound what peers can make the address book hold, and their
// checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/time.h"

namespace corvane::discovery {

enum class DiscoveryConfigError : std::uint8_t {
  EmptyTopic,
  TopicTooLong,
  ZeroBeaconInterval,
  AnnouncedAddrsOutOfRange,
  ZeroKnownPeers,
  ZeroAddrsPerPeer,
  ZeroBeaconPeerTtl,
  ZeroObservedTtl,
  ZeroDialWindow,
  ZeroDialLimits,
  ZeroPendingViolations,
  KeyTooLarge,
};

std::string_view to_string(DiscoveryConfigError error);

struct BeaconConfig {
  std::string topic = "_peer-discovery._p2p._pubsub";
  Millis beacon_interval_ms = 10'000;
  /// Bounds the addresses put into our beacon, and those taken from one that arrives.
  std::size_t max_announced_addrs = 16;

  Result<void, DiscoveryConfigError> validate() const;
};

/// The address book and its dialling.
struct BookConfig {
  std::size_t max_known_peers = 128;
  /// For each of the two sources, and for what is shown of both together.
  std::size_t max_addrs_per_peer = 16;
  /// The backoff after a failed dial. May be 0.
  Millis dial_retry_ms = 30'000;
  /// How long a peer's beacon addresses outlive its latest beacon.
  Millis beacon_peer_ttl_ms = 35'000;
  /// The longest life that an mDNS answer can give an address.
  Millis max_observed_ttl_ms = 360'000;
  /// The sliding window in which dials caused by mDNS are counted.
  Millis mdns_dial_window_ms = 60'000;
  std::uint32_t mdns_dials_per_peer = 3;
  std::uint32_t mdns_dials_total = 32;
  std::uint32_t max_pending_violations = 4;
  bool auto_dial = true;
  /// Dial only peers that order after this one, so that of two only one dials.
  bool dial_tie_break = true;

  Result<void, DiscoveryConfigError> validate() const;
};

}  // namespace corvane::discovery
