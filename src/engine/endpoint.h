// An engine on the operating system, bound and listening. `EndpointBuilder` makes one.
//
// Used by one thread at a time. Only its `WaitHandle` is for the others.
#pragma once

#include <memory>

#include "core/time.h"
#include "engine/closing.h"
#include "engine/engine.h"
#include "engine/std_platform.h"
#include "engine/wait_loop.h"
#include "os/shared_poll.h"

namespace corvane::engine {

class Endpoint {
 public:
  /// `transports` belongs to `engine` and is attached to `poll`.
  Endpoint(std::unique_ptr<Engine> engine, os::SharedPoll poll, os::PollSource& transports);

  /// Tells the peers that are still connected, without waiting for anything.
  ~Endpoint();

  Engine& engine() { return *engine_; }
  const Engine& engine() const { return *engine_; }

  /// For the engine's operations between waits.
  Timestamp now() const { return platform_.now(); }
  Expander& resolver() { return platform_.resolver(); }

  /// `deadline` is on the clock of `now`: without one it never times out, with 0 it never blocks.
  WaitOutcome wait(Deadline deadline) { return WaitLoop(*engine_, platform_).wait(deadline); }

  /// How long a caller that sleeps by itself may leave the endpoint without a `wait`.
  Millis block_timeout(Deadline deadline = std::nullopt) {
    return WaitLoop(*engine_, platform_).block_timeout(deadline);
  }

  os::WaitHandle wait_handle() const { return platform_.wait_handle(); }

  /// Blocks for at most `budget`. All that is left to do then is to destroy the endpoint, which
  /// releases its sockets.
  CloseReport close_within(Millis budget, EventOverflow overflow = {}) {
    return engine::close_within(*engine_, platform_, budget, std::move(overflow));
  }

 private:
  StdPlatform platform_;  // outlives the engine, whose sockets are registered with its poll
  std::unique_ptr<Engine> engine_;
};

}  // namespace corvane::engine
