// Protocol logic never reads a clock: it is handed readings.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/saturating.h"

namespace corvane {

/// A duration, or an instant on the endpoint's monotonic clock.
using Millis = std::uint64_t;

/// When something next has to run; nothing while no timer is pending. 0 means at once.
using Deadline = std::optional<Millis>;

constexpr Deadline earliest(Deadline a, Deadline b) {
  if (a && b) return std::min(*a, *b);
  return a ? a : b;
}

template <class... More>
constexpr Deadline earliest(Deadline a, Deadline b, Deadline c, More... more) {
  return earliest(earliest(a, b), c, more...);
}

/// One clock reading.
struct Timestamp {
  /// Readings stop one short of the largest value, so a saturated deadline never falls due.
  static constexpr Millis kMaxMonotonicMs = kMaxU64 - 1;

  /// For certificate validity only. Absent when the wall clock is before 1970.
  std::optional<std::uint64_t> unix_secs;
  Millis monotonic_ms = 0;

  bool operator==(const Timestamp&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;

  virtual Timestamp now() const = 0;
};

}  // namespace corvane
