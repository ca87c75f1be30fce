// The operating system as the engine's wait loop and close see it, so that tests can stand in for
// it. Used by one thread at a time; other threads can only interrupt its wait.
#pragma once

#include "core/io_error.h"
#include "core/result.h"
#include "core/time.h"
#include "engine/names.h"

namespace corvane::engine {

/// What waiting and closing need of the operating system.
class Platform : public Clock {
 public:
  virtual Expander& resolver() = 0;

  /// Waits for readiness, at most for `timeout`, and tells the transports of it.
  virtual Result<void, IoError> harvest(Millis timeout) = 0;

  /// Whether another thread has interrupted the wait since the last call.
  virtual bool take_interrupted() = 0;

  /// Whether a harvest has found anything but a transport ready since the last call.
  virtual bool take_host_ready() = 0;
};

}  // namespace corvane::engine
