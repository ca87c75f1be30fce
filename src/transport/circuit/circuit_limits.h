// The limits and policies of every circuit's secure session.
#pragma once

#include "core/pq_policy.h"
#include "protocol/yamux/config.h"

namespace corvane::circuit {

/// What the secure session of every circuit runs with.
struct CircuitLimits {
  yamux::YamuxConfig yamux;
  PqKexPolicy pq_kex = PqKexPolicy::Prefer;
  PqAuthPolicy pq_auth = PqAuthPolicy::Prefer;
};

}  // namespace corvane::circuit
