/*
 * Checks how much received data the host may still acknowledge on each stream. Table cases run
 * steps against a fresh CreditLedger, probe the exact balance between them and count the entries
 * that remain at the end. A separate test fills the ledger with invented streams up to its bound.
 * The EventState tests then go through the queue, where data has to be ingested and taken before
 * it can be acknowledged, and where resetting, abandoning and stopping take that right away.
 */
#include "host/credit_ledger.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gmock/gmock.h>

#include "host/event_state.h"

namespace corvane::host {
namespace {

using E = P2pEvent;

constexpr StreamKey kStream{{1}, {3}};
constexpr StreamKey kSibling{{1}, {5}};  // on the same connection
// Same stream number as kStream on another connection, so a ledger keyed by the stream id alone
// would mix the two.
constexpr StreamKey kElsewhere{{2}, {3}};

// Only the length matters to the ledger. Without the flag the record counts for nothing, because
// its credit is not the host's to return.
E data(StreamKey key, std::size_t length, bool host_returns_credit = true) {
  ReceivedData bytes(Bytes::copy_of(std::string(length, 'x')));
  if (host_returns_credit) bytes.set_host_returns_credit();
  return E::StreamData{{}, key.conn, key.stream, std::move(bytes)};
}

// The steps of a case.
struct Deliver {
  std::function<E()> record;  // records are not copied
};
Deliver delivered(StreamKey key, std::size_t length, bool host_returns_credit = true) {
  // The values are captured by copy and the record is built when the step runs. That keeps the
  // step copyable, which the initializer lists of the case table need.
  return {[=] { return data(key, length, host_returns_credit); }};
}
Deliver closed(StreamKey key) {
  return {[=] { return E::StreamClosed{{}, key.conn, key.stream}; }};
}
Deliver connection_closed(std::uint64_t conn) {
  return {[=] { return E::ConnectionClosed{{}, {conn}}; }};
}
Deliver replaced(std::uint64_t conn, std::uint64_t by) {
  return {[=] { return E::ConnectionReplaced{{}, {conn}, {by}}; }};
}
struct Debit {
  StreamKey key;
  std::uint64_t bytes;
  // Decides what happens to an acknowledgement larger than the balance. If true, the excess stays
  // as a debt: 60 debited early and 100 delivered leaves 40. If false, it is dropped and the later
  // 100 count in full.
  bool data_may_come = false;
};
// Gives back a debit that was refused. It raises the balance of a stream that is still known, but
// does not create an entry for one that has ended.
struct Refund {
  StreamKey key;
  std::uint64_t bytes;
};
// Ends a stream's credit while its data may still be arriving. On a stream without an entry, true
// leaves one behind that keeps later deliveries from counting, and false leaves nothing.
struct Retire {
  StreamKey key;
  bool data_may_come = true;
};
// Removes the stream's entry even when it is retired, for the case where no record of it is left
// to deliver.
struct Forget {
  StreamKey key;
};
struct Disable {};
/// The most that the ledger covers now on the stream: `bytes` but not one more.
struct Covers {
  StreamKey key;
  std::uint64_t bytes;
};
using Step = std::variant<Deliver, Debit, Refund, Retire, Forget, Disable, Covers>;

struct Case {
  std::string name;
  std::vector<Step> steps;
  // The ledger's size after the last step. It catches entries that outlive their stream, which the
  // balance checks alone would miss, since a leftover retired entry also covers nothing.
  std::size_t entries_left;
};

// Balances can be followed by hand. In "acknowledged in parts", 100 less 30 covers 70, less
// another 70 covers 0, and 10 more delivered covers 10. The replacement case moves connection 1 to
// 2: credit of the old connection goes, and that already held on connection 2 stays.
std::vector<Case> cases() {
  return {
      {"what was delivered", {delivered(kStream, 100), Covers{kStream, 100}}, 1},
      {"acknowledged in parts",
       {delivered(kStream, 100), Debit{kStream, 30}, Covers{kStream, 70}, Debit{kStream, 70},
        Covers{kStream, 0}, delivered(kStream, 10), Covers{kStream, 10}},
       1},
      {"of each stream apart",
       {delivered(kStream, 100), delivered(kSibling, 7), Covers{kStream, 100}, Covers{kSibling, 7},
        Covers{kElsewhere, 0}},
       2},
      {"data whose credit the engine returns",
       {delivered(kStream, 100, false), Covers{kStream, 0}},
       0},
      {"an acknowledgement ahead of the data is a debt",
       {Debit{kStream, 60, true}, delivered(kStream, 100), Covers{kStream, 40}},
       1},
      {"but none where no data of the stream can come",
       {Debit{kStream, 60, false}, Covers{kStream, 0}, delivered(kStream, 100),
        Covers{kStream, 100}},
       1},
      {"a refused acknowledgement is refunded",
       {delivered(kStream, 100), Debit{kStream, 100}, Refund{kStream, 100}, Covers{kStream, 100}},
       1},
      {"but an ended stream is not brought back",
       {delivered(kStream, 100), Debit{kStream, 100}, closed(kStream), Refund{kStream, 100},
        Covers{kStream, 0}},
       0},
      {"the stream's end",
       {delivered(kStream, 100), delivered(kSibling, 100), closed(kStream), Covers{kStream, 0},
        Covers{kSibling, 100}},
       1},
      {"its connection's end",
       {delivered(kStream, 100), delivered(kSibling, 100), delivered(kElsewhere, 100),
        connection_closed(1), Covers{kStream, 0}, Covers{kSibling, 0}, Covers{kElsewhere, 100}},
       1},
      {"its connection's replacement",
       {delivered(kStream, 100), delivered(kElsewhere, 100), replaced(1, 2), Covers{kStream, 0},
        Covers{kElsewhere, 100}},
       1},
      {"a reset or abandoned stream, until its end",
       {delivered(kStream, 100), Retire{kStream}, Covers{kStream, 0}, delivered(kStream, 100),
        Covers{kStream, 0}, closed(kStream), Covers{kStream, 0}},
       0},
      {"one reset before any of its data came",
       {Retire{kStream, true}, delivered(kStream, 100), Covers{kStream, 0}},
       1},
      {"and nothing of a reset stream whose records are all gone",
       {Retire{kStream, false}, Covers{kStream, 0}},
       0},
      {"an abandoned stream whose records are withdrawn",
       {delivered(kStream, 100), Retire{kStream}, Forget{kStream}, Covers{kStream, 0}},
       0},
      {"a stopped endpoint",
       {delivered(kStream, 100), Disable{}, Covers{kStream, 0}, delivered(kStream, 100),
        Covers{kStream, 0}},
       0},
  };
}

TEST(CreditLedger, CoversWhatWasDeliveredAndNotYetAcknowledged) {
  for (const Case& test_case : cases()) {
    SCOPED_TRACE(test_case.name);
    CreditLedger ledger;
    for (const Step& step : test_case.steps) {
      std::visit(
          [&]<class S>(const S& s) {
            if constexpr (std::is_same_v<S, Deliver>) ledger.deliver(s.record());
            if constexpr (std::is_same_v<S, Debit>) ledger.debit(s.key, s.bytes, s.data_may_come);
            if constexpr (std::is_same_v<S, Refund>) ledger.refund(s.key, s.bytes);
            if constexpr (std::is_same_v<S, Retire>) ledger.retire(s.key, s.data_may_come);
            if constexpr (std::is_same_v<S, Forget>) ledger.forget(s.key);
            if constexpr (std::is_same_v<S, Disable>) ledger.disable();
            if constexpr (std::is_same_v<S, Covers>) {
              // A zero balance is stated by the second check alone: not even one byte is covered.
              if (s.bytes > 0) {
                EXPECT_TRUE(ledger.covers(s.key, s.bytes)) << s.bytes;
              }
              // Together with the check above this fixes the exact balance: for 70, a request of
              // 70 passes and one of 71 fails.
              EXPECT_FALSE(ledger.covers(s.key, s.bytes + 1)) << s.bytes + 1;
            }
          },
          step);
    }
    EXPECT_EQ(ledger.size(), test_case.entries_left);
  }
}

TEST(CreditLedger, StreamsThatDoNotExistFillItOnlyUpToItsBoundAndThenItCoversNothing) {
  CreditLedger ledger;
  ledger.deliver(data(kStream, 100));
  // Each pass retires another invented stream on connection 9, and the loop ends once the genuine
  // stream loses its cover.
  for (std::uint64_t id = 0; ledger.covers(kStream, 100); ++id) {
    // Also ends the test if the bound does not hold, as the loop could otherwise run on without
    // limit.
    ASSERT_LE(ledger.size(), CreditLedger::kMaxEntries);
    ledger.retire({{9}, {id}}, true);
  }
  EXPECT_EQ(ledger.size(), 0u);
  // Passing the bound is final: a new delivery does not bring the credit back.
  ledger.deliver(data(kStream, 100));
  EXPECT_FALSE(ledger.covers(kStream, 1));
}

// The ledger as the host's calls see it.
TEST(EventState, CreditsWhatTheHostTakesAndQueuesOnlyWhatItCovers) {
  EventState state({});
  std::vector<P2pEvent> records;
  records.push_back(data(kStream, 40));
  records.push_back(data(kStream, 60, false));  // not joined to the first
  records.push_back(data(kSibling, 10));
  state.ingest(records);

  int queued = 0;
  // Stands for handing the acknowledgement to the engine. The comma expression counts the call and
  // reports success.
  const auto queue = [&] { return ++queued, true; };
  EXPECT_FALSE(state.consume_covered(kStream, 1, queue));  // nothing taken yet
  ASSERT_EQ(state.take_delivery(10).size(), 3u);
  EXPECT_FALSE(state.consume_covered(kStream, 41, queue));
  // When the callback returns false nothing is deducted, so the same 40 bytes are still there for
  // the next call.
  EXPECT_FALSE(state.consume_covered(kStream, 40, [] { return false; }));  // the gate was free
  EXPECT_TRUE(state.consume_covered(kStream, 40, queue));
  EXPECT_FALSE(state.consume_covered(kStream, 1, queue));
  // The callback is not run for requests beyond the balance, so only the accepted one counted.
  EXPECT_EQ(queued, 1);

  // What goes to the engine is counted; what it refuses is not.
  state.debit_credit(kSibling, 4, true);
  state.refund_credit(kSibling, 4);
  // Of 10 bytes, 4 were debited and refunded, then 5 debited. That leaves 5, so 6 is refused and 5
  // accepted.
  state.debit_credit(kSibling, 5, true);
  EXPECT_FALSE(state.consume_covered(kSibling, 6, queue));
  EXPECT_TRUE(state.consume_covered(kSibling, 5, queue));

  // A reset stream, and a stopped endpoint, cover nothing.
  records.clear();
  records.push_back(data(kStream, 40));
  records.push_back(data(kSibling, 40));
  state.ingest(records);
  // Retired between ingesting and taking: the 40 bytes are still delivered below, but earn no
  // credit.
  state.retire_credit(kStream, true);
  ASSERT_EQ(state.take_delivery(10).size(), 2u);
  EXPECT_FALSE(state.consume_covered(kStream, 1, queue));
  state.mark_stopping();
  // The sibling had just gained 40 bytes, so this refusal comes from the stop and not from an
  // empty balance.
  EXPECT_FALSE(state.consume_covered(kSibling, 1, queue));
  EXPECT_EQ(queued, 2);
}

TEST(EventState, AbandoningAStreamForgetsItsCreditWithItsRecords) {
  EventState state({});
  std::vector<P2pEvent> records;
  records.push_back(data(kStream, 40));
  state.ingest(records);
  ASSERT_EQ(state.take_delivery(10).size(), 1u);
  records.clear();
  records.push_back(data(kStream, 10));  // delivered, but not taken
  state.ingest(records);

  state.retire_credit(kStream, true);
  // Counts only the 10 bytes still waiting in the queue; the 40 already taken are not part of it.
  EXPECT_EQ(state.abandon_stream(kStream, true), 10u);
  EXPECT_FALSE(state.consume_covered(kStream, 1, [] { return true; }));
}

// A stream reset before any of its data reached the script, once the engine has forgotten it but
// while its data still waits in the queue: that data is not credited either.
TEST(EventState, AResetStreamWithRecordsWaitingStaysRetired) {
  EventState state({});
  std::vector<P2pEvent> records;
  records.push_back(data(kStream, 40));
  state.ingest(records);
  state.retire_credit(kStream, /*engine_credits=*/false);  // the record waits
  // Taking the waiting record must not open a fresh balance for the stream, although the engine no
  // longer credits it.
  ASSERT_EQ(state.take_delivery(10).size(), 1u);
  EXPECT_FALSE(state.consume_covered(kStream, 1, [] { return true; }));
}

}  // namespace
}  // namespace corvane::host
