#include "transport/secure_mux/seal_queue.h"

#include <time.h>

#include <array>
#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "os/seal_pool.h"

namespace corvane::secure_mux {
namespace {

using namespace std::chrono_literals;

std::chrono::nanoseconds thread_cpu_time() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// A writer that must write all it has at once waits for runs that the pool has not come to yet
// asleep, and goes on once the last is sealed.
TEST(SealQueue, AWriterWaitsAsleepForThePoolToSealItsRuns) {
  auto& pool = os::SealPool::shared();
  if (pool.start() == 0) GTEST_SKIP() << "this process may run on one core only";
  static_assert(os::SealPool::kMaxHelpers == 1, "the task below must hold every pool thread");
  std::promise<void> release;
  pool.post([held = release.get_future().share()] { held.wait(); });

  SealQueue queue;
  std::array frames{yamux::Frame{.length = 3, .payload = ByteVec{1, 2, 3}}};
  // Without reserved nonces the sealing fails, which the queue reports only once it is done.
  queue.post(frames, {}, noise::encrypted_len(yamux::kHeaderLen + 3));
  ASSERT_FALSE(queue.is_ready());

  auto waited = std::async(std::launch::async, [&] {
    const auto began = thread_cpu_time();
    queue.wait();
    return thread_cpu_time() - began;
  });
  EXPECT_EQ(waited.wait_for(50ms), std::future_status::timeout);
  release.set_value();
  ASSERT_EQ(waited.wait_for(10s), std::future_status::ready);
  EXPECT_LT(waited.get(), 10ms);  // of the 50 ms and more that it waited
  EXPECT_TRUE(queue.is_ready());
  EXPECT_FALSE(queue.pop());
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace corvane::secure_mux
