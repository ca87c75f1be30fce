// The bounds on turning one circuit into a direct connection: a deadline for the whole upgrade and
// at most `kMaxRounds` DCUtR rounds within it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/time.h"

namespace corvane::nat {

/// The time and the rounds that one circuit has for becoming a direct connection. No deadline taken
/// from it lies beyond its end.
class UpgradeWindow {
 public:
  static constexpr std::uint32_t kMaxRounds = 3;

  struct Round {
    Millis started_at;
    Millis deadline;
  };

  UpgradeWindow(Millis started_at, Millis ends_at) : started_at_(started_at), ends_at_(ends_at) {}

  Millis started_at() const { return started_at_; }
  Millis ends_at() const { return ends_at_; }
  Millis capped(Millis time) const { return std::min(time, ends_at_); }

  /// How many have been started.
  std::uint32_t rounds() const { return rounds_; }
  bool has_rounds_left() const { return rounds_ < kMaxRounds; }

  /// The round whose DCUtR exchange is running.
  const std::optional<Round>& round() const { return round_; }

  /// False when the rounds or the time are used up.
  bool start_round(Millis now, Millis timeout) {
    if (!has_rounds_left() || now >= ends_at_) return false;
    ++rounds_;
    round_ = Round{now, capped(saturating_add(now, timeout))};
    return true;
  }

  void end_exchange() { round_.reset(); }

  Millis next_deadline() const { return round_ ? round_->deadline : ends_at_; }

 private:
  Millis started_at_;
  Millis ends_at_;
  std::uint32_t rounds_ = 0;
  std::optional<Round> round_;
};

}  // namespace corvane::nat
