/*
 * Checks the settings of discovery and gives each error its text. Both `validate` functions stop
 * at the first broken rule, so of several mistakes one is reported. The `create` functions of the
 * two agents call them before they build anything, and the agents' code relies on the ranges
 * checked here.
 */
#include "services/discovery/config.h"

#include "services/discovery/beacon.h"

namespace corvane::discovery {
namespace {

using enum DiscoveryConfigError;

constexpr std::size_t kMaxTopicLen = 1024;

}  // namespace

std::string_view to_string(DiscoveryConfigError error) {
  switch (error) {
    case EmptyTopic: return "discovery topic must be non-empty";
    case TopicTooLong: return "discovery topic exceeds the maximum length";
    case ZeroBeaconInterval: return "beacon interval must be non-zero";
    case AnnouncedAddrsOutOfRange:
      return "maximum announced addresses must be between 1 and MAX_BEACON_ADDRS";
    case ZeroKnownPeers: return "maximum known peers must be non-zero";
    case ZeroAddrsPerPeer: return "maximum addresses per peer must be non-zero";
    case ZeroBeaconPeerTtl: return "beacon peer TTL must be non-zero";
    case ZeroObservedTtl: return "maximum observed TTL must be non-zero";
    case ZeroDialWindow: return "mDNS dial window must be non-zero";
    case ZeroDialLimits: return "mDNS dial limits must be non-zero";
    case ZeroPendingViolations: return "maximum pending violations must be non-zero";
    case KeyTooLarge: return "local public key exceeds the discovery beacon payload budget";
  }
  broken_invariant("unknown discovery configuration error");
}

Result<void, DiscoveryConfigError> BeaconConfig::validate() const {
  if (topic.empty()) return fail(EmptyTopic);
  if (topic.size() > kMaxTopicLen) return fail(TopicTooLong);
  if (beacon_interval_ms == 0) return fail(ZeroBeaconInterval);
  // `Beacon::decode` refuses a whole beacon with more than 64 addresses, so a larger setting could
  // produce beacons that no such decoder accepts.
  if (max_announced_addrs == 0 || max_announced_addrs > Beacon::kMaxAddrs) {
    return fail(AnnouncedAddrsOutOfRange);
  }
  return {};
}

Result<void, DiscoveryConfigError> BookConfig::validate() const {
  if (max_known_peers == 0) return fail(ZeroKnownPeers);
  // With a limit of 0, `PeerAddresses::add_mdns` would search an empty list for a record to
  // replace and dereference its end.
  if (max_addrs_per_peer == 0) return fail(ZeroAddrsPerPeer);
  if (beacon_peer_ttl_ms == 0) return fail(ZeroBeaconPeerTtl);
  if (max_observed_ttl_ms == 0) return fail(ZeroObservedTtl);
  // A charge with a window of 0 would end at once and never count against the limits.
  if (mdns_dial_window_ms == 0) return fail(ZeroDialWindow);
  // With either limit at 0, `maybe_dial` would refuse every dial that mDNS causes.
  if (mdns_dials_per_peer == 0 || mdns_dials_total == 0) return fail(ZeroDialLimits);
  if (max_pending_violations == 0) return fail(ZeroPendingViolations);
  return {};
}

}  // namespace corvane::discovery
