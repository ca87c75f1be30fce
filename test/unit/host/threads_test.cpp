#include <future>
#include <semaphore>
#include <stdexcept>
#include <thread>

#include <gmock/gmock.h>

#include "host/command_gate.h"
#include "host/doorbell.h"

namespace corvane::host {
namespace {

// Each side holds the lock nearly all of the time and stops only when the other has got in often
// enough, which a lock that lets its holder barge back in would take very long to allow.
TEST(CommandGate, NeitherABusyDriverNorABusyCallerKeepsTheOtherOut) {
  constexpr int kRounds = 200;
  CommandGate gate;
  int batches = 0, calls = 0;
  const auto work = [&](int& count) {
    ++count;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    return batches >= kRounds && calls >= kRounds;
  };

  std::jthread driver([&] {
    for (bool done = false; !done;) {
      auto lock = gate.begin_batch();
      done = work(batches);
      gate.end_batch(std::move(lock));
    }
  });
  for (bool done = false; !done;) {
    const auto lock = gate.enter();
    done = work(calls);
  }
  driver.join();
  EXPECT_LT(std::max(batches, calls), 100 * kRounds);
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
