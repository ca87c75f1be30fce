#include "os/seal_pool.h"

#include <sys/prctl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

namespace corvane::os {
namespace {

using namespace std::chrono_literals;

std::string thread_name() {
  char name[16] = {};
  ::prctl(PR_GET_NAME, name);
  return name;
}

TEST(SealPool, RunsEveryTaskOnceWhileCallersShareThePool) {
  auto& pool = SealPool::shared();
  std::vector<std::thread> callers;
  for (int caller = 0; caller < 4; ++caller) {
    callers.emplace_back([&pool] {
      for (const std::size_t count : {0, 1, 2, 3, 7, 64, 1000}) {
        std::vector<std::atomic<int>> runs(count);
        pool.run(count, [&](std::size_t index) { runs[index].fetch_add(1); });
        for (std::size_t i = 0; i < count; ++i)
          ASSERT_EQ(runs[i].load(), 1) << i << " of " << count;
      }
    });
  }
  for (auto& caller : callers) caller.join();
}

TEST(SealPool, PoolThreadsTakePartUnderTheirName) {
  auto& pool = SealPool::shared();
  pool.run(1, [](std::size_t) {});
  if (pool.helpers() == 0) GTEST_SKIP() << "this process may run on one core only";

  // Each task waits for the others, so they can only finish if they run side by side.
  const std::size_t count = pool.helpers() + 1;
  std::latch all_started(static_cast<std::ptrdiff_t>(count));
  std::vector<std::string> names(count);
  pool.run(count, [&](std::size_t index) {
    names[index] = thread_name();
    all_started.arrive_and_wait();
  });
  EXPECT_EQ(std::ranges::count(names, "corvane-seal"), pool.helpers());
}

TEST(SealPool, ABatchFinishesOnItsCallerWhileEveryPoolThreadIsBusy) {
  auto& pool = SealPool::shared();
  pool.run(1, [](std::size_t) {});
  const auto helpers = static_cast<std::ptrdiff_t>(pool.helpers());
  if (helpers == 0) GTEST_SKIP() << "this process may run on one core only";

  std::latch helpers_busy(helpers);
  std::latch release(1);
  // Its caller blocks in its own first task, so each pool thread gets one of the others.
  std::thread occupier([&] {
    pool.run(pool.helpers() + 1, [&](std::size_t) {
      if (thread_name() == "corvane-seal") helpers_busy.count_down();
      release.wait();
    });
  });
  helpers_busy.wait();

  const auto caller = std::this_thread::get_id();
  std::vector<std::thread::id> ran_on(16);
  pool.run(ran_on.size(), [&](std::size_t index) { ran_on[index] = std::this_thread::get_id(); });
  EXPECT_EQ(std::ranges::count(ran_on, caller), 16);

  release.count_down();
  occupier.join();
}

TEST(SealPool, PostedTasksRunOnceOnPoolThreadsWhileBatchesRunBeside) {
  auto& pool = SealPool::shared();
  pool.run(1, [](std::size_t) {});
  if (pool.helpers() == 0) GTEST_SKIP() << "this process may run on one core only";

  // One posted task holds a pool thread until a batch has run beside it.
  std::latch posted_started(1);
  std::latch release(1);
  std::string first_name;
  pool.post([&] {
    first_name = thread_name();
    posted_started.count_down();
    release.wait();
  });
  posted_started.wait();
  pool.run(64, [](std::size_t) {});
  release.count_down();

  constexpr int kTasks = 500;
  std::vector<std::atomic<int>> runs(kTasks);
  std::atomic<int> unfinished = kTasks;
  std::latch all_done(1);
  const auto poster = std::this_thread::get_id();
  std::atomic<int> on_poster = 0;
  for (int i = 0; i < kTasks; ++i) {
    pool.post([&, i] {
      runs[i].fetch_add(1);
      if (std::this_thread::get_id() == poster) on_poster.fetch_add(1);
      if (unfinished.fetch_sub(1) == 1) all_done.count_down();
    });
  }
  all_done.wait();
  EXPECT_EQ(first_name, "corvane-seal");
  EXPECT_EQ(on_poster.load(), 0);
  for (int i = 0; i < kTasks; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
}

TEST(SealPool, APostedTaskLetsGoOfWhatItHeldOnceItRan) {
  auto& pool = SealPool::shared();
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  std::latch ran(1);
  pool.post([held = std::move(held), &ran] { ran.count_down(); });
  ran.wait();
  // The task is dropped after it counted down; give that thread a moment to get there.
  for (int i = 0; i < 1000 && !watch.expired(); ++i) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(watch.expired());
}

// A posted task may use a library whose exit handlers free what it uses, so the process's exit
// waits for it; in a process of its own, since only there the pool starts afresh.
TEST(SealPoolDeathTest, AnExitWaitsForPostedTasksToReturn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto& pool = SealPool::shared();
        if (pool.start() == 0) std::exit(3);
        pool.post([] {
          std::this_thread::sleep_for(20ms);
          std::fputs("returned\n", stderr);
        });
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "returned");
}

}  // namespace
}  // namespace corvane::os
