#include "os/seal_pool.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "os/spin.h"
#include "os/thread.h"

namespace corvane::os {
namespace {

std::size_t usable_cores() {
  cpu_set_t cores;
  if (::sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return static_cast<std::size_t>(CPU_COUNT(&cores));
}

}  // namespace

SealPool& SealPool::shared() {
  // Never destroyed: its threads may still be waiting on it while the process exits.
  static SealPool* const pool = new SealPool;
  return *pool;
}

std::size_t SealPool::helpers() const { return helpers_.load(std::memory_order_relaxed); }

std::size_t SealPool::start() {
  std::call_once(started_, [this] { start_helpers(); });
  return helpers();
}

void SealPool::start_helpers() {
  const std::size_t wanted = std::min(kMaxHelpers, usable_cores() - 1);
  for (std::size_t i = 0; i < wanted; ++i) {
    if (!spawn_detached("corvane-seal", [this] { serve(); })) break;
    helpers_.fetch_add(1, std::memory_order_relaxed);
  }
  // Registered after the exit handlers of the libraries that posted tasks use, which are set up
  // before any such task can be posted, so it runs before them.
  if (helpers() > 0) std::atexit([] { shared().wait_for_posted(kExitPatience); });
}

void SealPool::wait_for_posted(std::chrono::milliseconds patience) const {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (unfinished_posted_.load(std::memory_order_acquire) != 0 &&
         std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

void SealPool::run_batch(Batch& batch) {
  const std::size_t threads = start();
  std::unique_lock lock(mutex_);
  if (batch.count > 1 && threads > 0) {
    queue_.push_back(&batch);
    batch.queued = true;
    for (std::size_t i = std::min(sleeping_.load(std::memory_order_relaxed), batch.count - 1);
         i > 0; --i)
      work_.notify_one();
  }
  while (batch.next < batch.count) run_next(lock, batch);
  lock.unlock();
  spin_until(kPatience, [&] { return batch.unfinished.load(std::memory_order_acquire) == 0; });
  // Taken even after a successful spin: the thread that finished last releases the lock only
  // after its last touch of the batch.
  lock.lock();
  finished_.wait(lock, [&] { return batch.unfinished.load(std::memory_order_relaxed) == 0; });
}

void SealPool::post(std::move_only_function<void()> task) {
  if (start() == 0) {
    task();
    return;
  }
  unfinished_posted_.fetch_add(1, std::memory_order_relaxed);
  std::unique_lock lock(mutex_);
  posted_.push_back(std::move(task));
  const bool wake = sleeping_.load(std::memory_order_relaxed) > 0;
  lock.unlock();
  if (wake) work_.notify_one();
}

void SealPool::run_next(std::unique_lock<std::mutex>& lock, Batch& batch) {
  const std::size_t index = batch.next++;
  if (batch.next == batch.count && batch.queued) {
    std::erase(queue_, &batch);
    batch.queued = false;
  }
  lock.unlock();
  batch.call(batch.task, index);
  lock.lock();
  if (batch.unfinished.fetch_sub(1, std::memory_order_release) == 1) finished_.notify_all();
}

// A pool thread sleeps as soon as nothing is queued: spinning for the next batch cost more than
// waking for it, since batches that pay for the pool are far apart.
void SealPool::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!queue_.empty()) {
      run_next(lock, *queue_.front());
      continue;
    }
    if (!posted_.empty()) {
      auto task = std::move(posted_.front());
      posted_.pop_front();
      lock.unlock();
      task();
      task = nullptr;  // what it held goes before the lock is taken again
      unfinished_posted_.fetch_sub(1, std::memory_order_release);
      lock.lock();
      continue;
    }
    sleeping_.fetch_add(1, std::memory_order_relaxed);
    work_.wait(lock, [&] { return !queue_.empty() || !posted_.empty(); });
    sleeping_.fetch_sub(1, std::memory_order_relaxed);
  }
}

}  // namespace corvane::os
