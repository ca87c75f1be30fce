// How the driver tells the host that events are waiting without ever waiting for the host. Memory:
// at most one pending ring. Threads: the driver rings; the doorbell runs on a thread of its own.
#pragma once

#include <memory>

#include "core/io_error.h"
#include "core/result.h"

namespace corvane::host {

/// How a host is told that records are waiting. Rung and released on the doorbell thread.
class EventDoorbell {
 public:
  virtual ~EventDoorbell() = default;

  virtual void on_events_ready() = 0;
};

/// Rings the host's doorbell from a thread of its own, so that a slow host never holds up the
/// driver. Rings that come while one is pending merge into it. Once the sender is destroyed, the
/// thread delivers the pending ring, releases the doorbell and ends.
class DoorbellSender {
 public:
  static Result<DoorbellSender, IoError> spawn(std::shared_ptr<EventDoorbell> doorbell);

  DoorbellSender(DoorbellSender&&) = default;
  ~DoorbellSender();

  void on_events_ready();

 private:
  class Channel;

  explicit DoorbellSender(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}

  std::shared_ptr<Channel> channel_;
};

}  // namespace corvane::host
