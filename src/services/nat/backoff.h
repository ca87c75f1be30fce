// The delays before a relay reservation is tried again after a failure.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/saturating.h"
#include "core/split_mix64.h"
#include "core/time.h"

namespace corvane::nat {

/// Delays that double with each failure up to a cap. Up to a fifth of jitter is added below the cap
/// and taken off at it, so that the clients of a failed relay do not come back together.
class Backoff {
 public:
  static constexpr Millis kCapMs = 60'000;

  Backoff(Millis base, std::uint64_t jitter_seed) : base_(base), jitter_(jitter_seed) {}

  /// Counts one more failure.
  Millis next_delay() {
    const std::uint64_t random = jitter_.next();
    const Millis plain = saturating_shl(base_, failures_++);
    const Millis delay = saturating_add(plain, plain < 5 ? 0 : random % (plain / 5));
    const Millis cap = std::max(kCapMs, base_);
    return delay < cap ? delay : std::max(base_, cap - random % (cap / 5));
  }

  void reset() { failures_ = 0; }

 private:
  Millis base_;
  SplitMix64 jitter_;
  std::uint64_t failures_ = 0;
};

}  // namespace corvane::nat
