#include <unistd.h>

#include <fstream>
#include <functional>
#include <future>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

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

/// Blocks in every ring until the test lets it go on.
struct HeldDoorbell final : EventDoorbell {
  ~HeldDoorbell() override { released.set_value(rings); }

  void on_events_ready() override {
    ++rings;
    entered.release();
    proceed.acquire();
    if (throws) throw std::runtime_error("a broken host");
  }

  bool throws = false;
  int rings = 0;
  std::counting_semaphore<> entered{0};
  std::counting_semaphore<> proceed{0};
  std::promise<int> released;
};

TEST(DoorbellSender, MergesPendingRingsDeliversTheLastAndRetriesAThrowingOneOnce) {
  for (const bool throws : {false, true}) {
    auto doorbell = std::make_shared<HeldDoorbell>();
    doorbell->throws = throws;
    std::future<int> rings = doorbell->released.get_future();
    {
      DoorbellSender sender = DoorbellSender::spawn(doorbell).value();
      sender.on_events_ready();
      doorbell->entered.acquire();
      for (int ring = 0; ring < 10; ++ring) sender.on_events_ready();
    }
    doorbell->proceed.release(100);
    doorbell.reset();
    EXPECT_EQ(rings.get(), throws ? 4 : 2);
  }
}

}  // namespace
}  // namespace corvane::host
