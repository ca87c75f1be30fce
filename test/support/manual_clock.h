#pragma once

#include <cstdint>

#include "core/time.h"

namespace corvane::test {

/// A clock that moves only by hand. Its wall time follows its monotonic time.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(std::uint64_t unix_secs_at_start = 1'800'000'000)
      : unix_secs_at_start_(unix_secs_at_start) {}

  Timestamp now() const override { return {unix_secs_at_start_ + now_ms_ / 1000, now_ms_}; }
  Millis now_ms() const { return now_ms_; }

  void advance(Millis duration) { advance_to(saturating_add(now_ms_, duration)); }

  /// An instant in the past leaves it where it is.
  void advance_to(Millis instant) {
    now_ms_ = std::clamp(instant, now_ms_, Timestamp::kMaxMonotonicMs);
  }

 private:
  std::uint64_t unix_secs_at_start_;
  Millis now_ms_ = 0;
};

}  // namespace corvane::test
