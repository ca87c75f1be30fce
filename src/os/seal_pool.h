// A few threads that help a caller through a batch of independent tasks, such as sealing or
// opening the frames or packets of one write. Shared by every endpoint of the process.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

namespace corvane::os {

/// Threads named "corvane-seal", started on first use and kept for the life of the process: they
/// are never joined, so no exit path waits for them, and they hold nothing between batches. A
/// caller always takes part in its own batch, so a batch finishes even when every pool thread is
/// busy with another's. Holds at most one batch per calling thread, and what callers `post`. A
/// pool thread sleeps whenever nothing is queued, and a caller waits for the rest of its batch
/// spinning for at most `kPatience`, then asleep. Batches, whose callers wait, go before posted
/// tasks.
class SealPool {
 public:
  /// At most this many pool threads, and one fewer than the cores this process may run on. Each
  /// thread more is woken more often for less work, and passes more frames between cores: with a
  /// second one, one TCP stream cost more a byte at the same speed, and a third cost more again.
  /// One keeps up with a stream, since a caller that waits for its batch takes part in it.
  static constexpr std::size_t kMaxHelpers = 1;
  static constexpr std::chrono::microseconds kPatience{30};
  static constexpr std::chrono::milliseconds kExitPatience{100};

  static SealPool& shared();

  /// Calls `task(index)` once for every index below `count`, on the calling thread and on pool
  /// threads that are free, in any order and concurrently, and returns when every call has
  /// returned. `task` must not throw, nor call `run`.
  template <class Task>
  void run(std::size_t count, Task&& task) {
    if (count == 0) return;
    auto* const pointer = std::addressof(task);
    using Pointer = decltype(pointer);
    Batch batch{
        .call = [](const void* task,
                   std::size_t index) { (*static_cast<Pointer>(const_cast<void*>(task)))(index); },
        .task = pointer,
        .count = count,
        .unfinished = count};
    run_batch(batch);
  }

  /// Runs `task()` once on a pool thread and returns at once, or runs it before returning where
  /// the pool has no threads. What `task` needs must outlive it, and so must anything it tells
  /// that it finished: the endpoint that posted it may be gone by then. `task` must not throw,
  /// wait for another posted task, or call `run`. The caller bounds how many it posts. When the
  /// process exits, its exit handlers wait up to `kExitPatience` for posted tasks to return and
  /// let go of what they held, before the libraries that those tasks use are torn down.
  void post(std::move_only_function<void()> task);

  /// How many pool threads there are, once started: none on one core or where none could start.
  std::size_t helpers() const;
  /// Whether a pool thread sleeps, so that a `post` now would wake it: a hint, since it may wake or
  /// fall asleep meanwhile. An awake thread takes posted tasks without being woken.
  bool sleeps() const { return sleeping_.load(std::memory_order_relaxed) > 0; }

  /// Starts the pool threads unless they run already, and returns how many there are, so that a
  /// caller can keep work on its own thread where posting it would only run it there.
  std::size_t start();

  SealPool(const SealPool&) = delete;
  SealPool& operator=(const SealPool&) = delete;

 private:
  struct Batch {
    void (*call)(const void* task, std::size_t index);
    const void* task;
    std::size_t count;
    std::size_t next = 0;                 // the first index not yet claimed; under `mutex_`
    std::atomic<std::size_t> unfinished;  // lowered under `mutex_`, read without it
    bool queued = false;                  // on `queue_`; under `mutex_`
  };

  SealPool() = default;
  void start_helpers();
  void run_batch(Batch& batch);
  /// Claims the batch's next index and runs it without the lock. Takes the batch off the queue
  /// when it has claimed the last index.
  void run_next(std::unique_lock<std::mutex>& lock, Batch& batch);
  void serve();
  void wait_for_posted(std::chrono::milliseconds patience) const;

  std::once_flag started_;
  std::atomic<std::size_t> helpers_ = 0;
  std::mutex mutex_;
  std::condition_variable work_;      // a batch was queued
  std::condition_variable finished_;  // a batch's last task returned
  std::deque<Batch*> queue_;          // batches with indices left to claim
  std::deque<std::move_only_function<void()>> posted_;
  std::atomic<std::size_t> unfinished_posted_ = 0;  // posted that have not let go of their state
  std::atomic<std::size_t> sleeping_ =
      0;  // pool threads waiting on `work_`; written under `mutex_`
};

}  // namespace corvane::os
