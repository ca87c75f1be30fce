#include "engine/protocol_table.h"
#include "unit/engine/engine_fixture.h"

namespace corvane::engine {
namespace {

using Event = EndpointEvent;
using test::are;
using test::kAuto;
using test::kManual;
using test::MemoryTransport;
using test::only;
using test::pattern;
using test::received;

constexpr std::size_t kWindow = 1000;
constexpr std::uint64_t kBudget = 50'000;

class StreamsTest : public test::EngineTest {
 protected:
  StreamsTest() { connect(a, b); }

  void open(std::string_view protocol) { std::tie(near, far) = EngineTest::open(a, b, protocol); }

  Result<void, SendError> send(std::string_view text) {
    return a.engine.send_stream(near, Bytes::copy_of(text));
  }

  /// What is left of the write budget, while something is queued.
  std::uint64_t room() {
    return std::get<SendError::Full>(send(std::string(kBudget, 'x')).error()).room;
  }

  /// `b` takes its events until no more come.
  std::vector<Event> read_all() {
    std::vector<Event> all;
    for (run(); b.engine.has_events(); run()) std::ranges::move(b.take(), std::back_inserter(all));
    return all;
  }

  test::EngineNode& a = add_node({.window = kWindow}, kBudget);
  test::EngineNode& b = add_node();
  StreamKey near;
  StreamKey far;
};

TEST_F(StreamsTest, QueuedWritesAndTheHalfCloseArriveInOrder) {
  open(kAuto);
  const std::string text = pattern(45'000);
  std::size_t offset = 0;
  for (const std::size_t length : {1'500, 1, 0, 8'000, 7'999, 10'000, 17'000, 500}) {
    ASSERT_TRUE(send(text.substr(std::exchange(offset, offset + length), length)));
  }
  ASSERT_TRUE(a.engine.close_stream_write(near));
  EXPECT_TRUE(a.engine.writes().is_closing(near));
  EXPECT_EQ(std::get<SendError::Closing>(send("late").error()).data, Bytes::copy_of("late"));

  const auto events = read_all();
  EXPECT_EQ(received(events), text);
  EXPECT_TRUE(events.back().is<Event::StreamRemoteWriteClosed>());
  EXPECT_TRUE(are<Event::StreamWriteAccepted>(a.take()));
  EXPECT_TRUE(a.engine.writes().empty());
}

TEST_F(StreamsTest, TheBudgetCountsTheMemoryThatQueuedBytesKeepAlive) {
  open(kManual);
  ASSERT_TRUE(send(pattern(3 * kWindow)));
  EXPECT_EQ(room(), kBudget - 3 * kWindow);  // two thirds still pin the whole
  run();
  b.take();
  ASSERT_TRUE(b.engine.ack_stream(far, kWindow));
  run();
  EXPECT_EQ(room(), kBudget - kWindow);  // the last third is copied out
  ASSERT_TRUE(send("joined"));
  EXPECT_EQ(room(), kBudget - kWindow - 6);

  EXPECT_TRUE(send(pattern(room())));
  EXPECT_EQ(room(), 0u);
  EXPECT_EQ(std::get<SendError::ExceedsBudget>(send(pattern(kBudget + 1)).error()).budget, kBudget);

  ASSERT_TRUE(a.engine.reset_stream(near));
  open(kManual);
  EXPECT_TRUE(send(pattern(kBudget)));
}

TEST_F(StreamsTest, EveryEndOfAStreamReportsTheQueuedBytesOnce) {
  const std::pair<std::string_view, std::function<void()>> ends[] = {
      {"our reset", [&] { a.engine.reset_stream(near).value(); }},
      {"its reset", [&] { b.engine.reset_stream(far).value(); }},
      {"stopped",
       [&] { a.transport.inject(TransportEvent::StreamWriteStopped{near.conn, near.stream, 0}); }},
      {"failed write",
       [&] {
         a.transport.fail_next(MemoryTransport::Op::Send, TransportError::Poll{"broken"});
         a.transport.inject(TransportEvent::StreamWritable{near.conn, near.stream});
         a.transport.inject(TransportEvent::StreamWritable{near.conn, near.stream});
       }},
      {"replaced",
       [&] {
         clock.advance(5'000);
         b.engine.swarm().dial(a.transport.peer_addr()).value();
       }},
      {"disconnected", [&] { b.engine.disconnect(a.peer()).value(); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    open(kManual);
    ASSERT_TRUE(send(pattern(kWindow + 20'000)));
    ASSERT_TRUE(send("more"));
    end();
    run();
    b.take();
    const auto discarded = only<Event::StreamWritesDiscarded>(a.take());
    ASSERT_EQ(discarded.size(), 1u);
    EXPECT_EQ(discarded[0].bytes, 20'004u);
    EXPECT_EQ((StreamKey{discarded[0].connection, discarded[0].stream}), near);
    EXPECT_TRUE(a.engine.writes().empty());
  }
}

TEST_F(StreamsTest, TheEndOfAConnectionLeavesTheWritesOfAnotherAlone) {
  test::EngineNode& c = add_node();
  connect(a, c);
  const StreamKey other = EngineTest::open(a, c, kManual).first;
  open(kManual);
  ASSERT_TRUE(send(pattern(2 * kWindow)));
  ASSERT_TRUE(a.engine.send_stream(other, Bytes::copy_of(pattern(2 * kWindow))));

  ASSERT_TRUE(a.engine.disconnect(b.peer()));
  run();
  EXPECT_TRUE((are<Event::ConnectionClosed, Event::StreamWritesDiscarded>(a.take())));
  EXPECT_TRUE(a.engine.writes().is_pending(other));
  EXPECT_EQ(to_string(std::get<SendError::Driver>(send("x").error()).error),
            to_string(TransportError(TransportError::ConnectionNotFound{near.conn})));
}

TEST_F(StreamsTest, CreditReturnsWhenDataIsTakenUnlessItsProtocolIsManual) {
  open(kAuto);
  ASSERT_TRUE(send("abc"));
  run();
  EXPECT_FALSE(b.transport.is_settled());
  b.take();
  EXPECT_TRUE(b.transport.is_settled());

  open(kManual);
  ASSERT_TRUE(send("abc"));
  EXPECT_EQ(received(read_all()), "abc");
  EXPECT_FALSE(b.engine.ack_stream(far, 4));
  EXPECT_TRUE(b.engine.ack_stream(far, 3));
}

TEST_F(StreamsTest, AStreamThatIsAnnouncedAlreadyDoesNotBecomeManual) {
  near = a.engine.open_stream(b.peer(), kAuto).value();
  run();
  const ProtocolId id = b.engine.add_manual_ack_protocol(kAuto).value();
  ASSERT_TRUE(send("abc"));
  EXPECT_EQ(only<Event::StreamReady>(read_all()).at(0).protocol_id, id);
  EXPECT_TRUE(b.transport.is_settled());

  open(kAuto);
  ASSERT_TRUE(send("abc"));
  read_all();
  EXPECT_FALSE(b.transport.is_settled());
  EXPECT_FALSE(b.engine.add_manual_ack_protocol("/ipfs/ping/1.0.0"));
}

TEST_F(StreamsTest, AbandoningWithdrawsAStreamInAnyStateAndReturnsItsCredit) {
  const std::pair<std::string_view, std::function<void()>> states[] = {
      {"open, with queued writes",
       [&] { b.engine.send_stream(far, Bytes::copy_of(pattern(300'000))).value(); }},
      {"ended", [&] { a.engine.reset_stream(near).value(); }},
      {"connection gone", [&] { a.engine.disconnect(b.peer()).value(); }},
      {"connection gone, events taken",
       [&] {
         a.engine.disconnect(b.peer()).value();
         run();
         b.take();
       }},
  };
  for (const auto& [name, reach] : states) {
    SCOPED_TRACE(name);
    if (!a.engine.path(b.peer())) connect(a, b);
    open(kManual);
    ASSERT_TRUE(send("abc"));
    reach();
    run();
    ASSERT_FALSE(b.transport.is_settled());
    ASSERT_TRUE(b.engine.abandon_stream(far));
    run();
    for (const Event& event : b.take()) EXPECT_FALSE(stream_peer_of(event, far)) << event.index();
    EXPECT_TRUE(b.transport.is_settled());
    EXPECT_TRUE(b.engine.writes().empty());
  }
}

TEST_F(StreamsTest, AbandoningTouchesNoOtherStream) {
  const StreamKey abandoned = EngineTest::open(a, b, kManual).second;
  open(kManual);
  ASSERT_TRUE(send("kept"));
  run();
  EXPECT_TRUE(b.engine.abandon_stream(abandoned));
  EXPECT_FALSE(b.engine.abandon_stream({far.conn, {999}}));
  EXPECT_EQ(received(b.take()), "kept");
}

TEST_F(StreamsTest, AStreamIsNotReportedWritableAfterItsWriteSideWasEnded) {
  for (const auto end : {&Engine::close_stream_write, &Engine::reset_stream}) {
    open(kAuto);
    a.transport.inject(TransportEvent::StreamWritable{near.conn, near.stream});
    run();
    ASSERT_TRUE(a.engine.has_events());
    ASSERT_TRUE((a.engine.*end)(near));
    EXPECT_FALSE(a.engine.has_events());
  }
}

TEST(ProtocolTable, NumbersNamesUntilItIsFull) {
  ProtocolTable table;
  for (std::size_t i = 0; i < 65'535; ++i) ASSERT_EQ(table.try_intern(std::to_string(i)), i);
  EXPECT_FALSE(table.has_room_for("new"));
  EXPECT_TRUE(table.has_room_for("7"));
  EXPECT_EQ(table.try_intern("7"), 7);

  const Event event = from_swarm(swarm::SwarmEvent::StreamReady{.protocol = "new"}, table);
  EXPECT_EQ(event.as<Event::StreamReady>()->protocol, "new");
  EXPECT_EQ(event.as<Event::StreamReady>()->protocol_id, kNoProtocolId);
}

}  // namespace
}  // namespace corvane::engine
