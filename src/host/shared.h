// The state that an endpoint's handle and its driver thread hold together.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/endpoint.h"
#include "host/command_gate.h"
#include "host/event_state.h"

namespace corvane::host {

enum class Lifecycle : std::uint8_t {
  Created,   ///< bound, but nothing drives it: `start` leads to `Running`, `stop` to `Stopped`
  Running,   ///< until `stop` or a failure of the driver
  Stopping,  ///< until the driver has taken the engine out and closed it
  Stopped,
};

/// Everything except `gate` and `events` is for the holder of the gate's lock.
struct Shared {
  Shared(std::unique_ptr<engine::Endpoint> endpoint, Texts listen_addrs)
      : events(std::move(listen_addrs)), endpoint(std::move(endpoint)) {}

  bool takes_calls() const {
    return lifecycle == Lifecycle::Created || lifecycle == Lifecycle::Running;
  }

  /// Asks the driver of a running endpoint to close it within `timeout`.
  void begin_stop(Millis timeout);
  /// Destroys the engine, if it is still here, once the lock is released.
  void finish_stop(CommandGate::Lock lock);

  /// Makes a sleeping driver run a turn. One that is awake runs another before it sleeps anyway.
  void wake_driver();
  /// The same, but only if the engine needs a turn before the driver would wake by itself.
  void wake_driver_if_due();

  CommandGate gate;
  EventState events;

  Lifecycle lifecycle = Lifecycle::Created;
  std::unique_ptr<engine::Endpoint> endpoint;  // present at least while it takes calls
  Millis close_timeout = 0;
  Deadline driver_asleep_until;
};

}  // namespace corvane::host
