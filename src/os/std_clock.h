// The real monotonic and calendar clocks, behind the `Clock` that protocol logic is handed.
#pragma once

#include <chrono>

#include "core/time.h"

namespace corvane::os {

/// The system's clocks; monotonic time counts from this object's creation. For any thread.
class StdClock final : public Clock {
 public:
  Timestamp now() const override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace corvane::os
