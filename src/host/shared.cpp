/*
 * Moves an endpoint through its stop and interrupts its driver's sleep when there is work, all
 * under the gate's lock.
 */
#include "host/shared.h"

#include <utility>

namespace corvane::host {

void Shared::begin_stop(Millis timeout) {
  if (lifecycle != Lifecycle::Running) return;
  lifecycle = Lifecycle::Stopping;
  close_timeout = timeout;
  events.mark_stopping();
  wake_driver();
}

void Shared::finish_stop(CommandGate::Lock lock) {
  lifecycle = Lifecycle::Stopped;
  events.mark_stopping();
  // Declared outside the unlocked stretch but destroyed at the end of the function, so the
  // engine's destructor runs without the lock.
  const auto leftover = std::move(endpoint);
  lock.unlock();
}

void Shared::wake_driver() {
  // Clearing the mark makes further calls do nothing until the driver sleeps again.
  if (std::exchange(driver_asleep_until, std::nullopt)) endpoint->wait_handle().interrupt();
}

void Shared::wake_driver_if_due() {
  if (!driver_asleep_until) return;
  const Millis idle = endpoint->block_timeout();
  // With now at 100, idle 20 and a sleep until 150, 120 < 150 wakes it.
  if (idle == 0 || saturating_add(endpoint->now().monotonic_ms, idle) < *driver_asleep_until) {
    wake_driver();
  }
}

}  // namespace corvane::host
