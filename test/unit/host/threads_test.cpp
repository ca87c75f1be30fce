/*
 * Tests the gate that a batch driver and callers share, and how a throwing doorbell is rung again.
 * Most gate tests hold the lock on the test's own thread, start a second thread, wait until the
 * kernel reports it asleep, and then let go to see what ran in between. The results travel in
 * plain variables, so the tests read them while holding the gate, on the thread that wrote them,
 * or after a join.
 */
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <functional>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "core/format.h"
#include "host/command_gate.h"
#include "host/doorbell.h"

namespace corvane::host {
namespace {

/// Runs `body` on a new thread, and returns once that thread is blocked.
std::jthread run_until_blocked(std::function<void()> body) {
  // Zero names no task, so until the thread stores its id the file below fails to open and
  // `status` stays empty. That also keeps the captured reference valid, since this function can't
  // return before the store.
  std::atomic<pid_t> id = 0;
  std::jthread thread([&id, body = std::move(body)] {
    id = ::gettid();
    body();
  });
  // The state letter follows the command name in parentheses, and S means sleeping. A `body` that
  // returns without blocking would keep this loop going for ever.
  for (std::string status; !status.contains(") S ");) {
    std::this_thread::yield();
    std::getline(std::ifstream(fmt::format("/proc/self/task/{}/stat", id.load())), status);
  }
  return thread;
}

TEST(CommandGate, WhoeverWaitsGoesBeforeTheHolderComesBack) {
  for (int round = 0; round < 20; ++round) {
    CommandGate gate;
    bool called = false, driven = false;

    CommandGate::Lock lock = gate.begin_batch();
    std::jthread caller = run_until_blocked([&] {
      const auto call = gate.enter();
      called = true;
    });
    gate.end_batch(std::move(lock));
    // Asking again at once is the point: a plain mutex would often hand the lock straight back to
    // this thread, leaving `called` false.
    lock = gate.begin_batch();
    EXPECT_TRUE(called);
    lock.unlock();

    CommandGate fresh;
    lock = fresh.enter();
    std::jthread driver = run_until_blocked([&] {
      const auto batch = fresh.begin_batch();
      driven = true;
    });
    lock.unlock();
    lock = fresh.enter();
    EXPECT_TRUE(driven);
    // `lock` is declared before `fresh` and destroyed after it, so it must let go of that gate
    // here.
    lock.unlock();
  }
}

TEST(CommandGate, ACallThatFindsABatchSleepsAndIsRunByTheDriverBeforeItsNextBatch) {
  for (const bool throws : {false, true}) {
    CommandGate gate;
    std::thread::id ran_on;
    bool rethrown = false;

    CommandGate::Lock lock = gate.begin_batch();
    std::jthread caller = run_until_blocked([&] {
      try {
        // The gate is held, so this call sleeps, and an exception thrown on the driver's thread
        // has to come back out of `run` here.
        gate.run([&] {
          ran_on = std::this_thread::get_id();
          if (throws) throw std::runtime_error("a broken invariant");
        });
      } catch (const std::runtime_error&) {
        rethrown = true;
      }
    });
    // Runs the sleeping call on this thread, which is why `ran_on` can be read next without a
    // join.
    gate.end_batch(std::move(lock));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    // `rethrown` is set by the caller after it wakes, so it is settled only once that thread has
    // ended.
    caller.join();
    EXPECT_EQ(rethrown, throws);
  }
}

/// Appends `value` to a log that only the gate's holder writes.
struct Logged {
  std::vector<int>* log;
  int value;
  void operator()() const { log->push_back(value); }
};

TEST(CommandGate, ACallLeftToTheHolderRunsBeforeItLetsGoAndBeforeLaterCallsOfItsThread) {
  for (const bool holder_is_driver : {true, false}) {
    SCOPED_TRACE(holder_is_driver ? "the driver holds" : "a caller holds");
    CommandGate gate;
    std::vector<int> log;
    EXPECT_FALSE(gate.defer(Logged{&log, 0}));  // nobody to leave it to

    CommandGate::Lock lock = holder_is_driver ? gate.begin_batch() : gate.enter();
    std::jthread caller = run_until_blocked([&] {
      EXPECT_TRUE(gate.defer(Logged{&log, 1}));
      EXPECT_TRUE(gate.defer(Logged{&log, 2}));
      // The two calls before return at once, so this is the one that blocks the thread. It must
      // not overtake them.
      gate.run([&] { log.push_back(3); });
    });
    EXPECT_TRUE(log.empty());
    if (holder_is_driver) {
      gate.end_batch(std::move(lock));
    } else {
      lock.unlock();
    }
    caller.join();
    EXPECT_THAT(log, testing::ElementsAre(1, 2, 3));
  }
}

TEST(CommandGate, ACallLeftWhileTheLeftCallsRunStillRunsBeforeTheLockGoes) {
  CommandGate gate;
  std::vector<int> log;
  bool still_held = false;
  CommandGate::Lock lock = gate.enter();
  ASSERT_TRUE(gate.defer([&gate, &log, &still_held] {
    log.push_back(1);
    // Left calls run with the gate still held, so this one is accepted, and `unlock` has to look
    // at the queue again before it really lets go.
    still_held = gate.defer(Logged{&log, 2});
  }));
  lock.unlock();
  EXPECT_TRUE(still_held);
  EXPECT_THAT(log, testing::ElementsAre(1, 2));

  // And the holder can run them before its own call goes on.
  lock = gate.enter();
  ASSERT_TRUE(gate.defer(Logged{&log, 3}));
  gate.run_deferred();
  log.push_back(4);
  lock.unlock();
  EXPECT_THAT(log, testing::ElementsAre(1, 2, 3, 4));
}

// Threads that leave calls, and make calls of their own, while a driver runs batches: no call is
// lost, and each thread's take effect in the order made.
TEST(CommandGate, NoLeftCallIsLostAndEachThreadsCallsKeepTheirOrder) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 2000;
  CommandGate gate;
  std::array<std::vector<int>, kThreads> seen;  // written only by the gate's holder
  std::atomic<bool> done = false;
  std::jthread driver([&] {
    while (!done) gate.end_batch(gate.begin_batch());
  });
  {
    std::vector<std::jthread> callers;
    for (int thread = 0; thread < kThreads; ++thread) {
      callers.emplace_back([&, thread] {
        for (int call = 0; call < kCalls; ++call) {
          Logged logged{&seen[thread], call};
          // Calls 0, 3, 6 and so on go straight to `run`; the others are left if somebody holds
          // the gate and run here if nobody does. A `run` that overtook an earlier left call would
          // show up as a wrong order in `seen`.
          if (call % 3 == 0 || !gate.defer(logged)) gate.run(Logged(logged));
        }
      });
    }
  }
  // The inner scope has joined the callers by now, so the driver kept running batches for as long
  // as they made calls.
  done = true;
  driver.join();
  std::vector<int> in_order(kCalls);
  std::iota(in_order.begin(), in_order.end(), 0);
  for (const auto& calls : seen) EXPECT_EQ(calls, in_order);
}

/// Counts its rings, and throws from the first `failures` of them.
struct FlakyDoorbell final : EventDoorbell {
  void on_events_ready() override {
    if (++rings <= failures) throw std::runtime_error("a broken host");
  }
  void watch(std::shared_ptr<EventState>) override {}

  int failures = 0;
  int rings = 0;
};

// Each pair is the number of failures and the rings expected. With two failures the second
// exception must stay inside `ring`, or it would end the test.
TEST(Doorbell, RetriesAThrowingRingOnceAndSwallowsASecondFailure) {
  for (const auto& [failures, rings] : {std::pair{0, 1}, {1, 2}, {2, 2}}) {
    FlakyDoorbell doorbell;
    doorbell.failures = failures;
    ring(doorbell);
    EXPECT_EQ(doorbell.rings, rings) << failures << " failures";
  }
}

}  // namespace
}  // namespace corvane::host
