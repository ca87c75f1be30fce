// The deadlines by which the connection manager gives up on a negotiation, a first identify record
// or a ping.
#pragma once

#include "core/result.h"
#include "core/time.h"
#include "swarm/swarm_error.h"

namespace corvane::swarm {

struct SwarmTimeouts {
  /// How long a stream may take to agree on its protocol.
  Millis negotiation_ms = 30'000;
  /// How long a new connection may take to deliver the peer's first identify record.
  Millis identify_ms = 30'000;
  /// How long a ping may wait for its answer.
  Millis ping_ms = 10'000;

  /// Names the first that is zero.
  Result<void, SwarmError> validate() const {
    if (negotiation_ms == 0) return fail(SwarmError::ZeroDeadline{"negotiation_ms"});
    if (identify_ms == 0) return fail(SwarmError::ZeroDeadline{"identify_ms"});
    if (ping_ms == 0) return fail(SwarmError::ZeroDeadline{"ping_ms"});
    return {};
  }
};

}  // namespace corvane::swarm
