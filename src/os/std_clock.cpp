#include "os/std_clock.h"

namespace corvane::os {

Timestamp StdClock::now() const {
  using namespace std::chrono;
  // A signed 64-bit count of nanoseconds stays far below `Timestamp::kMaxMonotonicMs`.
  const auto elapsed = floor<milliseconds>(steady_clock::now() - start_).count();
  const auto wall = floor<seconds>(system_clock::now().time_since_epoch()).count();
  return {
      .unix_secs = wall < 0 ? std::nullopt : std::optional<std::uint64_t>(wall),
      .monotonic_ms = static_cast<Millis>(elapsed),
  };
}

}  // namespace corvane::os
