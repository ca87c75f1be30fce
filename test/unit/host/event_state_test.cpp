// The hand-over between an announced batch and the host's thread that its ring woke.

#include "host/event_state.h"

#include <chrono>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

namespace corvane::host {
namespace {

using namespace std::chrono_literals;

std::vector<P2pEvent> one_record() {
  std::vector<P2pEvent> records;
  records.emplace_back(P2pEvent::PeerReady{{}, {1}});
  return records;
}

/// How the host hears of a batch: by a ring at its end, or by waiting for it.
struct Outcome {
  bool rang = false;
  bool awaited = false;
};

TEST(EventState, AnAnnouncementRingsOnlyIntoAnEmptyQueueAndOnlyOnce) {
  EventState state({});
  EXPECT_TRUE(state.announce_batch());
  EXPECT_FALSE(state.announce_batch());
  auto records = one_record();
  EXPECT_FALSE(state.ingest(records));  // the ring of the announcement stands for it
  EXPECT_FALSE(state.announce_batch());
  EXPECT_TRUE(state.await_delivery(0us));
  EXPECT_EQ(state.take_delivery(10).size(), 1u);
  EXPECT_TRUE(state.announce_batch());
}

TEST(EventState, TheHostsThreadCallsItsScriptOnlyWhenSomethingIsQueued) {
  EventState state({});
  EXPECT_FALSE(state.await_delivery(0us));  // a ring whose records were drained before
  auto records = one_record();
  EXPECT_TRUE(state.ingest(records));
  EXPECT_TRUE(state.await_delivery(0us));

  // An announced batch that queued nothing.
  ASSERT_EQ(state.take_delivery(10).size(), 1u);
  ASSERT_TRUE(state.announce_batch());
  std::vector<P2pEvent> none;
  std::jthread driver([&] { EXPECT_FALSE(state.ingest(none)); });
  EXPECT_FALSE(state.await_delivery(10s));
}

TEST(EventState, AHostThatGaveUpWaitingIsRungAtTheEndOfTheBatch) {
  EventState state({});
  ASSERT_TRUE(state.announce_batch());
  EXPECT_FALSE(state.await_delivery(0us));
  auto records = one_record();
  EXPECT_TRUE(state.ingest(records));
  EXPECT_TRUE(state.await_delivery(0us));
}

// During a turn the doorbell is still, since the host would be called at once again; once the turn
// is long, what comes waits for the next, for which the host is then called.
TEST(EventState, ATurnHoldsItsRingsAndOnceLongWhatComesForTheNext) {
  EventState state({});
  const auto ingest = [&] {
    auto records = one_record();
    return state.ingest(records);
  };
  ASSERT_TRUE(ingest());

  state.begin_turn();
  EXPECT_EQ(state.take_delivery(10).size(), 1u);
  EXPECT_FALSE(state.announce_batch());
  EXPECT_FALSE(ingest());
  EXPECT_EQ(state.take_delivery(10).size(), 1u);  // a short turn takes what comes
  EXPECT_FALSE(state.end_turn());                 // and left nothing
  EXPECT_TRUE(state.announce_batch());
  EXPECT_FALSE(ingest());

  // What came during the turn waits for the next, so the host is called again.
  ASSERT_EQ(state.take_delivery(10).size(), 1u);
  state.begin_turn();
  EXPECT_FALSE(ingest());
  EXPECT_EQ(state.take_delivery(10).size(), 1u);
  std::this_thread::sleep_for(kMaxTurn);
  EXPECT_FALSE(ingest());
  EXPECT_EQ(state.take_delivery(10).size(), 1u);  // queued before the host looked again
  EXPECT_FALSE(ingest());
  EXPECT_TRUE(state.take_delivery(10).empty());
  EXPECT_TRUE(state.end_turn());
  EXPECT_EQ(state.take_delivery(10).size(), 1u);

  // A host that takes nothing is not called again for it: the queue was not empty, so it did not
  // ring either.
  ASSERT_TRUE(ingest());
  state.begin_turn();
  EXPECT_FALSE(ingest());
  EXPECT_FALSE(state.end_turn());
  EXPECT_EQ(state.take_delivery(10).size(), 2u);
}

TEST(EventState, AnAnnouncedBatchReachesTheHostWhicheverComesFirst) {
  for (const std::chrono::microseconds patience : {0us, 1us, 10'000'000us}) {
    for (int round = 0; round < 2000; ++round) {
      EventState state({});
      ASSERT_TRUE(state.announce_batch());
      Outcome outcome;
      {
        std::jthread host([&] { outcome.awaited = state.await_delivery(patience); });
        auto records = one_record();
        outcome.rang = state.ingest(records);
      }
      // A lost batch would leave the host asleep with a full queue.
      ASSERT_TRUE(outcome.rang || outcome.awaited) << patience.count() << " µs, round " << round;
      // With all the time it needs, the host's thread sees the records whether or not it is rung.
      if (patience > 1s) {
        ASSERT_TRUE(outcome.awaited) << "round " << round;
      }
    }
  }
}

}  // namespace
}  // namespace corvane::host
