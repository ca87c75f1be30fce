#include "host/command_gate.h"

#include <algorithm>

#include "os/spin.h"

namespace corvane::host {
namespace {

using namespace std::chrono_literals;

constexpr auto kMaxYield = 1ms;
/// A burst of calls is over after this long without one.
constexpr auto kBurstPause = 10us;

/// A short hold, such as one call's, is waited out awake, since putting a thread to sleep and
/// waking it costs both sides more. A longer one, such as a busy driver's batch, is not.
constexpr auto kLockSpin = 20us;

}  // namespace

void CommandGate::Handover::run() noexcept {
  try {
    invoke_(context_);
  } catch (...) {
    failure_ = std::current_exception();
  }
  // Notified under the lock, so that the caller cannot return and destroy the record before.
  const std::lock_guard lock(mutex_);
  done_ = true;
  finished_.notify_one();
}

void CommandGate::Handover::wait() {
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return done_; });
  if (failure_) std::rethrow_exception(failure_);
}

CommandGate::Announcement::Announcement(CommandGate& gate) : gate_(gate) {
  ++gate_.call_generation_;
  ++gate_.pending_calls_;
}

bool CommandGate::try_take(bool is_driver) {
  if (held_.load(std::memory_order_relaxed) || (!is_driver && driver_waiting_)) return false;
  const std::lock_guard lock(mutex_);
  if (held_) return false;
  held_ = true;
  return true;
}

CommandGate::Lock CommandGate::take(bool is_driver) {
  if (os::spin_until(kLockSpin, [&] { return try_take(is_driver); })) return Lock(*this);
  std::unique_lock lock(mutex_);
  std::size_t& sleepers = is_driver ? sleeping_driver_ : sleeping_callers_;
  ++sleepers;
  freed_.wait(lock, [&] {
    if (is_driver) return !held_.load();
    return passed_to_caller_ || (!held_ && !driver_waiting_);
  });
  --sleepers;
  // Either way the lock is this thread's now; a passed one never stopped being held.
  passed_to_caller_ = false;
  held_ = true;
  return Lock(*this);
}

CommandGate::Lock CommandGate::enter() {
  const Announcement announced(*this);
  return take(false);
}

CommandGate::Lock CommandGate::enter_or_hand_over(Handover& handover) {
  const Announcement announced(*this);
  // Behind a batch as long as the last one, a spin would only delay the handover.
  const bool batches_are_short = Clock::duration(last_batch_.load()) < kLockSpin;
  if (os::spin_until(batches_are_short ? kLockSpin : 0us, [&] { return try_take(false); })) {
    return Lock(*this);
  }
  const std::lock_guard lock(mutex_);
  // A waiting driver takes the lock next, and runs the call after its batch.
  if (!held_ && !driver_waiting_) {
    held_ = true;
    return Lock(*this);
  }
  handovers_.push_back(&handover);
  return {};
}

bool CommandGate::try_defer(const Deferred& deferred) {
  const std::lock_guard lock(mutex_);
  // Once it is not held, no holder is left to run it.
  if (!held_) return false;
  deferred_.push_back(deferred);
  return true;
}

void CommandGate::run_deferred() noexcept {
  while (true) {
    {
      const std::lock_guard lock(mutex_);
      if (deferred_.empty()) return;
      running_.swap(deferred_);
    }
    for (const Deferred& deferred : running_) deferred.invoke(deferred);
    running_.clear();
  }
}

void CommandGate::release() noexcept {
  std::vector<Handover*> round;
  while (true) {
    run_deferred();
    {
      const std::lock_guard lock(mutex_);
      // What was left meanwhile goes first, before the lock can be let go.
      if (!deferred_.empty()) continue;
      if (handovers_.empty()) {
        // A call that fell asleep waiting goes before the driver comes back.
        if (sleeping_callers_ > 0 && !passed_to_caller_) {
          passed_to_caller_ = true;
        } else {
          held_ = false;
        }
        if (sleeping_callers_ + sleeping_driver_ > 0) freed_.notify_all();
        return;
      }
      round.swap(handovers_);
    }
    for (Handover* handover : round) handover->run();
    round.clear();
  }
}

CommandGate::Lock CommandGate::take_for_batch() {
  driver_waiting_ = true;
  Lock lock = take(true);
  driver_waiting_ = false;
  return lock;
}

CommandGate::Lock CommandGate::begin_batch() {
  Lock lock = take_for_batch();
  // The calls that waited for the last batch have had their turn, so one that waits now is part
  // of a burst. A lone call never costs the driver a pause.
  if (pending_calls_ > 0 && Clock::now() + kBurstPause < yield_until_) {
    lock.unlock();
    wait_for_commands();
    lock = take_for_batch();
  }
  batch_began_ = Clock::now();
  return lock;
}

void CommandGate::end_batch(Lock lock) {
  const auto ended = Clock::now();
  last_batch_ = (ended - batch_began_).count();
  lock.unlock();
  const auto now = Clock::now();
  yield_until_ = now + std::min<Clock::duration>(now - batch_began_, kMaxYield);
}

void CommandGate::wait_for_commands() {
  while (Clock::now() < yield_until_) {
    const std::uint64_t generation = call_generation_;
    if (!os::spin_until(kBurstPause, [&] { return call_generation_ != generation; })) return;
  }
}

}  // namespace corvane::host
