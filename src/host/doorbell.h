// How the driver tells the host that records are waiting. Memory: none of its own. Threads: the
// driver rings and, at its end, releases the doorbell.
#pragma once

#include <chrono>
#include <memory>

namespace corvane::host {

class EventState;

/// How a host is told that records are waiting. It must return promptly and never wait for the
/// endpoint, since the driver rings it itself, outside every lock, between two batches. It may be
/// rung until it is released, which happens on the driver thread, or on the thread that called
/// `start` when the driver could not be started.
class EventDoorbell {
 public:
  virtual ~EventDoorbell() = default;

  virtual void on_events_ready() = 0;

  /// Before the first ring, the queue that the rings are about. A host must ask
  /// `EventState::await_delivery` before each call of its script, on the script's thread, and make
  /// none when that says that nothing is queued: some rings announce a batch that is still running.
  virtual void watch(std::shared_ptr<EventState> events) = 0;
};

/// How long a host's thread waits for an announced batch, which takes a few microseconds when it
/// answers a quick exchange. A longer batch rings again when it ends.
inline constexpr std::chrono::microseconds kAnnouncedBatchPatience{20};

/// Rings the doorbell, and a second time if the first throws: there is no further ring until the
/// host drains. A second failure is swallowed, as the driver must go on.
void ring(EventDoorbell& doorbell) noexcept;

}  // namespace corvane::host
