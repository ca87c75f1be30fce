#include <unistd.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>

#include <gmock/gmock.h>

#include "core/format.h"
#include "host/command_gate.h"
#include "host/doorbell.h"

namespace corvane::host {
namespace {

/// Runs `body` on a new thread, and returns once that thread is blocked.
std::jthread run_until_blocked(std::function<void()> body) {
  std::atomic<pid_t> id = 0;
  std::jthread thread([&id, body = std::move(body)] {
    id = ::gettid();
    body();
  });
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
        gate.run([&] {
          ran_on = std::this_thread::get_id();
          if (throws) throw std::runtime_error("a broken invariant");
        });
      } catch (const std::runtime_error&) {
        rethrown = true;
      }
    });
    gate.end_batch(std::move(lock));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    caller.join();
    EXPECT_EQ(rethrown, throws);
  }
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
