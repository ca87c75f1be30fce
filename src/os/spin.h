// A short busy wait, for hand-overs between the driver and a calling thread that are quicker than
// putting a thread to sleep and waking it.
#pragma once

#include <chrono>

namespace corvane::os {

/// Tells the processor that this thread only waits, so that a sibling thread on the same core
/// runs faster and the loop draws less power.
inline void relax_cpu() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

/// Asks `is_ready` for at most `patience`, and gives its last answer. Putting a thread to sleep and
/// waking it costs both sides more than a short wait does. It does not yield: on a busy machine
/// that would give up a whole time slice.
bool spin_until(std::chrono::microseconds patience, auto is_ready) {
  if (is_ready()) return true;
  const auto end = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < end) {
    relax_cpu();
    if (is_ready()) return true;
  }
  return false;
}

}  // namespace corvane::os
