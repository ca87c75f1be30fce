#include "host/command_gate.h"

#include <algorithm>
#include <thread>

namespace corvane::host {
namespace {

using namespace std::chrono_literals;

constexpr auto kMaxYield = 1ms;
/// A burst of calls is over after this long without one.
constexpr auto kBurstPause = 50us;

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
  const std::lock_guard next(turnstile_);
  return Lock(mutex_);
}

void CommandGate::wait_for_commands() {
  std::uint64_t generation;
  do {
    generation = call_generation_;
    std::this_thread::sleep_for(kBurstPause);
  } while (call_generation_ != generation && Clock::now() < yield_until_);
}

}  // namespace corvane::host
