// The lock around the engine, shared by the driver thread and the threads that call the endpoint.
//
// A plain mutex would let a busy driver take it back again and again, so that a peer could stall
// the host. Here whoever waits goes next: a call waits for at most one batch, and the driver for at
// most one call after the time that it grants to a burst of them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace corvane::host {

class CommandGate {
 public:
  using Lock = std::unique_lock<std::mutex>;

  /// The lock for one call.
  Lock enter();

  /// The lock for one batch of the driver. While calls follow each other closely, they first get as
  /// much time as the previous batch took, up to a millisecond, so that a burst of them does not
  /// alternate with batches.
  Lock begin_batch();
  void end_batch(Lock lock);

 private:
  using Clock = std::chrono::steady_clock;

  Lock take_turn();
  void wait_for_commands();

  std::mutex mutex_;
  std::mutex turnstile_;  // held by the thread that is next
  std::atomic<std::uint64_t> pending_calls_ = 0;
  std::atomic<std::uint64_t> call_generation_ = 0;
  // These two belong to the driver.
  Clock::time_point batch_began_;
  Clock::time_point yield_until_;
};

}  // namespace corvane::host
