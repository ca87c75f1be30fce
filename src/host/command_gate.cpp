#include "host/command_gate.h"

#include <algorithm>

#include "host/spin.h"

namespace corvane::host {
namespace {

using namespace std::chrono_literals;

constexpr auto kMaxYield = 1ms;
/// A burst of calls is over after this long without one.
constexpr auto kBurstPause = 10us;

/// A call waits out a batch awake: most are over by then, and a driver that has to wake a
/// sleeping caller at the end of each batch loses more time than the caller saves.
constexpr auto kLockSpin = 1000us;

CommandGate::Lock acquire(std::mutex& mutex) {
  CommandGate::Lock lock(mutex, std::defer_lock);
  if (!spin_until(kLockSpin, [&] { return lock.try_lock(); })) lock.lock();
  return lock;
}

}  // namespace

CommandGate::Lock CommandGate::enter() {
  ++call_generation_;
  ++pending_calls_;
  Lock lock = take_turn();
  --pending_calls_;
  return lock;
}

CommandGate::Lock CommandGate::begin_batch() {
  Lock lock = take_turn();
  // The call that waited for the last batch has had its turn, so one that waits now is part of a
  // burst. A lone call never costs the driver a pause.
  if (pending_calls_ > 0 && Clock::now() + kBurstPause < yield_until_) {
    lock.unlock();
    wait_for_commands();
    lock = take_turn();
  }
  batch_began_ = Clock::now();
  return lock;
}

void CommandGate::end_batch(Lock lock) {
  lock.unlock();
  const auto now = Clock::now();
  yield_until_ = now + std::min<Clock::duration>(now - batch_began_, kMaxYield);
}

CommandGate::Lock CommandGate::take_turn() {
  const Lock next = acquire(turnstile_);
  return acquire(mutex_);
}

void CommandGate::wait_for_commands() {
  while (Clock::now() < yield_until_) {
    const std::uint64_t generation = call_generation_;
    if (!spin_until(kBurstPause, [&] { return call_generation_ != generation; })) return;
  }
}

}  // namespace corvane::host
