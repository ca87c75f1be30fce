// The platform of a real endpoint: one shared readiness poll, the system's clocks and a resolver
// that wakes the poll when a lookup ends. Used by one thread at a time; its `wait_handle` is for
// the others.
#pragma once

#include <utility>

#include "engine/platform.h"
#include "engine/resolver.h"
#include "os/name_lookup.h"
#include "os/poll.h"
#include "os/shared_poll.h"
#include "os/std_clock.h"

namespace corvane::engine {

/// One readiness poll for all sockets, the system's clocks and its resolver.
class StdPlatform final : public Platform {
 public:
  /// `transports` is attached to `poll`, and must be alive at every `harvest`.
  StdPlatform(os::SharedPoll poll, os::PollSource& transports)
      : poll_(std::move(poll)),
        transports_(transports),
        resolver_(os::system_lookup, [waker = poll_.wake_handle()] { waker.wake(); }) {}

  Timestamp now() const override { return clock_.now(); }
  Expander& resolver() override { return resolver_; }
  Result<void, IoError> harvest(Millis timeout) override {
    return poll_.harvest(transports_, timeout);
  }
  bool take_interrupted() override { return poll_.take_interrupted(); }
  bool take_host_ready() override { return poll_.take_host_ready(); }

  os::WaitHandle wait_handle() const { return poll_.wait_handle(); }

 private:
  os::SharedPoll poll_;
  os::PollSource& transports_;
  Resolver resolver_;
  os::StdClock clock_;
};

}  // namespace corvane::engine
