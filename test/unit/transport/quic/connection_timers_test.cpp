/*
 * Checks when ConnectionTimers asks to be woken and which connections it then hands out. The
 * current time is passed in as an offset from the fixed kNow rather than read from a clock, so the
 * expected instants are exact. A deadline under a second ahead is kept to the millisecond, while
 * one a second or more ahead may wait 25 ms longer to share a wake-up.
 */
#include "transport/quic/connection_timers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::quic {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr Nanos kMs = kNanosPerMilli;
constexpr Nanos kNow = 1'000'000 * kMs;
constexpr ConnectionId kA{1}, kB{2}, kC{3};

TEST(ConnectionTimersTest, OnlyTimersASecondAheadMayFireLate) {
  struct Case {
    Nanos ahead;
    Nanos wake;
  };
  for (const auto& [ahead, wake] :
       {Case{0, 0}, Case{25 * kMs, 25 * kMs}, Case{999 * kMs, 999 * kMs},
        Case{1'000 * kMs, 1'025 * kMs}, Case{15'000 * kMs, 15'025 * kMs}}) {
    ConnectionTimers timers;
    timers.set(kA, kNow + ahead, kNow);
    EXPECT_EQ(timers.next(), kNow + wake) << ahead / kMs << " ms ahead";
  }
}

TEST(ConnectionTimersTest, ALateTimerJoinsAnEarlierWakeUp) {
  ConnectionTimers timers;
  timers.set(kA, kNow + 15'000 * kMs, kNow);                 // a keep-alive
  timers.set(kB, kNow + 15'010 * kMs, kNow + 15'009 * kMs);  // an acknowledgement
  timers.set(kC, kNow + 15'020 * kMs, kNow);
  // The wake-up is the earliest of the latest permitted times: 15,025 ms for kA, 15,010 for kB,
  // which was set 1 ms ahead and gets no slack, and 15,045 for kC.
  EXPECT_EQ(timers.next(), kNow + 15'010 * kMs);
  EXPECT_THAT(timers.take_due(kNow + 15'010 * kMs), UnorderedElementsAre(kA, kB));
  EXPECT_EQ(timers.next(), kNow + 15'045 * kMs);
  EXPECT_THAT(timers.take_due(kNow + 15'019 * kMs), IsEmpty());
  EXPECT_THAT(timers.take_due(kNow + 15'045 * kMs), ElementsAre(kC));
  EXPECT_EQ(timers.next(), std::nullopt);
}

TEST(ConnectionTimersTest, MovingOrClearingATimerLeavesNoStaleEntry) {
  ConnectionTimers timers;
  timers.set(kA, kNow + 15'000 * kMs, kNow);
  timers.set(kA, kNow + 5 * kMs, kNow);
  EXPECT_EQ(timers.next(), kNow + 5 * kMs);
  timers.set(kA, kNow + 20'000 * kMs, kNow + 5 * kMs);
  EXPECT_EQ(timers.next(), kNow + 20'025 * kMs);
  // Moving kA must have removed its 5 ms entry, or it would be handed out here.
  EXPECT_THAT(timers.take_due(kNow + 5 * kMs), IsEmpty());
  timers.set(kA, std::nullopt, kNow);
  EXPECT_EQ(timers.next(), std::nullopt);
  timers.set(kB, kNow + 2'000 * kMs, kNow);
  timers.erase(kB);
  EXPECT_THAT(timers.take_due(kNow + 3'000 * kMs), IsEmpty());
}

}  // namespace
}  // namespace corvane::quic
