#include "engine/wait_loop.h"

#include <algorithm>
#include <utility>

namespace corvane::engine {

WaitOutcome WaitLoop::wait(Deadline deadline) {
  bool after_block = false;
  while (!engine_.has_events()) {
    if (!after_block) {
      if (auto ready = harvest(0); !ready) return WaitOutcome::DriverFailed{ready.error()};
    }
    const Timestamp now = platform_.now();
    if (auto turn = engine_.drive(now, platform_.resolver()); !turn) {
      return WaitOutcome::DriverFailed{turn.error()};
    }
    if (engine_.has_events()) break;
    if (platform_.take_interrupted()) return WaitOutcome::Woken{};

    // A host source earns another turn, but only one that starts after the deadline.
    const bool was_last = !after_block && deadline && now.monotonic_ms >= *deadline;
    if (was_last) return WaitOutcome::TimedOut{};
    after_block = false;
    if (platform_.take_host_ready()) continue;
    if (has_passed(deadline)) return WaitOutcome::TimedOut{};

    const auto blocked = block(deadline);
    if (!blocked) return WaitOutcome::DriverFailed{blocked.error()};
    after_block = *blocked;
  }
  return WaitOutcome::Event{*engine_.pop_event()};
}

Millis WaitLoop::block_timeout(Deadline deadline) const {
  if (engine_.has_events()) return 0;
  const Millis now = platform_.now().monotonic_ms;
  Millis timeout = deadline ? saturating_sub(*deadline, now) : kIdleBlockMs;
  if (const Deadline due = engine_.swarm().next_deadline()) {
    timeout = std::min(timeout, saturating_sub(*due, now));
  }
  // A service that stays due must not make the loop spin.
  if (const Deadline due = engine_.driver_deadline()) {
    timeout = std::min(timeout, std::max<Millis>(saturating_sub(*due, now), 1));
  }
  return timeout;
}

DriverResult<bool> WaitLoop::block(Deadline deadline) {
  const Millis timeout = block_timeout(deadline);
  if (timeout == 0) return false;
  if (auto ready = harvest(timeout); !ready) return fail(std::move(ready.error()));
  return true;
}

DriverResult<> WaitLoop::harvest(Millis timeout) {
  const auto ready = platform_.harvest(timeout);
  if (ready) return {};
  return fail(
      swarm::DriverError::Transport{TransportError::io("waiting for readiness", ready.error())});
}

}  // namespace corvane::engine
