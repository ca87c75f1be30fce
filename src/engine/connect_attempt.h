// The record of one connect attempt that has not settled.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "address/peer_addr.h"
#include "core/ids.h"
#include "core/time.h"
#include "engine/connect_types.h"
#include "identity/peer_id.h"

namespace corvane::engine {

/// What a relayed connection to the target does to the attempt.
enum class RelayLegMode : std::uint8_t {
  Upgrade,   ///< it waits for hole punching to end
  Fallback,  ///< it waits for the direct dials and name lookups
  Forced,    ///< it settles at once, and nothing is dialled directly
};

/// A relay leg that is running.
struct RelayLeg {
  RelayLegMode mode;
  /// The one being tried, once NAT traversal has named it.
  std::optional<PeerAddr> relay = {};
  /// A relayed connection that is up while the attempt waits for a better path.
  std::optional<ConnectOutcome::Relayed> provisional = {};
};

struct Attempt {
  bool has_direct_work() const { return !dials.empty() || !pending_names.empty(); }

  /// Whether the attempt has a relayed connection and nothing better to wait for.
  bool settles_relayed() const {
    if (!leg || !leg->provisional) return false;
    return leg->mode == RelayLegMode::Forced ||
           (leg->mode == RelayLegMode::Fallback && !has_direct_work());
  }

  PeerId peer;
  Millis started_at_ms;
  Millis deadline_ms;
  /// Absent when the attempt has none, and once it has failed.
  std::optional<RelayLeg> leg = {};
  std::map<ConnectionId, PeerAddr> dials = {};  // in flight
  std::vector<PeerAddr> pending_names = {};
  std::vector<CandidateFailure> candidate_failures = {};
  std::vector<RelayFailure> relay_failures = {};
  /// A dial was started, or the relay leg started on a relay.
  bool route_tried = false;
};

}  // namespace corvane::engine
