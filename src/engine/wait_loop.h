// Runs an engine on a platform: turns, and between them blocks for no longer than any timer allows.
// Deadlines are instants on the platform's clock.
#pragma once

#include <variant>

#include "core/one_of.h"
#include "core/time.h"
#include "engine/endpoint_event.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "swarm/swarm_error.h"

namespace corvane::engine {

struct WaitOutcomeKinds {
  /// Taken with `Engine::pop_event`.
  struct Event {
    EndpointEvent event;
  };
  struct TimedOut {};
  /// Another thread interrupted the wait, and no event is queued.
  struct Woken {};
  /// A harvest or a turn failed. The engine can still be used.
  struct DriverFailed {
    swarm::DriverError error;
  };

  using Variant = std::variant<Event, TimedOut, Woken, DriverFailed>;
};
using WaitOutcome = OneOf<WaitOutcomeKinds>;

/// A cheap view of both.
class WaitLoop {
 public:
  /// How long it blocks when there is no deadline at all.
  static constexpr Millis kIdleBlockMs = 60'000;

  WaitLoop(Engine& engine, Platform& platform) : engine_(engine), platform_(platform) {}

  /// Returns a queued event at once. Otherwise it runs at least one turn, even when `deadline` has
  /// passed.
  WaitOutcome wait(Deadline deadline);

  /// How long the caller may go without a turn unless something becomes ready. Zero while an event
  /// is queued.
  Millis block_timeout(Deadline deadline) const;

  /// Harvests for `block_timeout`, unless that is zero. Returns whether it did.
  DriverResult<bool> block(Deadline deadline);

  DriverResult<> harvest(Millis timeout);

  bool has_passed(Deadline deadline) const {
    return deadline && platform_.now().monotonic_ms >= *deadline;
  }

 private:
  Engine& engine_;
  Platform& platform_;
};

}  // namespace corvane::engine
