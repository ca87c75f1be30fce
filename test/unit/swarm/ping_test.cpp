/*
 * Pings a peer and answers its pings, checking round-trip times, the 10000 ms timeout, wrong
 * answers and the streams left open. The node's side starts with start_ping(), which yields the
 * proposed stream; agree() then accepts the protocol and returns the payload, which the test
 * echoes, alters or withholds. The peer is connected and identified before each test body, so the
 * take() calls there see ping and connection events alone. Time moves only when a test advances
 * the clock, which makes the measured durations exact.
 */
#include "swarm_fixture.h"

namespace corvane::test {
namespace {

constexpr std::string_view kPing = "/ipfs/ping/1.0.0";

class Ping : public SwarmTest {
 protected:
  void SetUp() override { connect(peer_, node_); }

  /// Returns the stream on which the node has proposed the protocol.
  StreamId start_ping() {
    node_.core.ping(peer_.id, clock_.now_ms()).value();
    run();
    return peer_.last_incoming;
  }

  /// Returns the request that follows the agreement.
  std::string agree(StreamId stream) {
    // The peer's agreement has the same bytes as the node's proposal, so one opening() serves to
    // send the first and to cut off the second. If the proposal never arrived in full, substr()
    // throws.
    peer_.send(stream, opening(kPing));
    run();
    return peer_.streams[stream].received.substr(opening(kPing).size());
  }

  std::string violation(std::string_view reason) const {
    return fmt::format("[ping] ping protocol violation from {}: {}", peer_.id, reason);
  }

  std::size_t open_streams() { return node_.transport.stream_count(node_.connection_to(peer_.id)); }

  // These initialisers run after the base fixture is built and before SetUp(), which can therefore
  // connect the two.
  Node& node_ = add_node();
  RawPeer& peer_ = add_raw_peer();
};

TEST_F(Ping, MeasuresRoundTripsOnOneStream) {
  Node& other = add_node();
  connect(node_, other);
  node_.core.ping(other.id, 0).value();
  run();
  node_.core.ping(other.id, 0).value();
  EXPECT_EQ(
      outcome(node_.core.ping(other.id, 0)),
      fmt::format("ping error: peer {} already has ping request in flight on stream 3", other.id));
  // The other node answers at time 0, but this one reads the answer at 9999, one millisecond
  // before the ping would time out.
  step(other);
  advance(9999);
  EXPECT_THAT(node_.take(), ElementsAre("pong 2 after 0 ms", "pong 2 after 9999 ms"));
  advance(60'000);
  EXPECT_THAT(node_.take(), IsEmpty());
  // The stream stays open after an answer, and the second ping went out on it.
  EXPECT_EQ(node_.transport.stream_count(node_.connection_to(other.id)), 1u);

  // The payload is drawn from the entropy source, and a failure there goes to the caller instead
  // of becoming an event.
  node_.entropy.set_failing(true);
  EXPECT_EQ(outcome(node_.core.ping(other.id, 0)), "entropy source failed");
}

TEST_F(Ping, EveryBadAnswerEndsItAndFreesItsStream) {
  struct Case {
    bool agreed;
    std::function<void(StreamId)> answer;
    Lines events;
  };
  // The inner lambdas copy text and duration, which are gone once say and wait have returned.
  const auto say = [&](std::string text) { return [=, this](StreamId s) { peer_.send(s, text); }; };
  const auto finish = [&](StreamId stream) { peer_.finish(stream); };
  const auto reset = [&](StreamId stream) { peer_.reset(stream); };
  const auto wait = [&](Millis duration) { return [=, this](StreamId) { advance(duration); }; };
  // Exactly 10000 ms already counts as too late. A wrong payload of 32 bytes fails on comparison,
  // one of 33 on its length. The cases share one connection, so each must leave it usable for the
  // next.
  const Case cases[] = {
      {false, say(opening("na")), {"ping rejected"}},
      {false, say(opening("/other") + "more"), {"ping rejected"}},
      {false, finish, {"ping closed"}},
      {false, reset, {"ping closed"}},
      {false, wait(10'000), {"ping timed out"}},
      {true, wait(10'000), {"ping timed out"}},
      {true, wait(10'001), {"ping timed out"}},
      {true, reset, {"ping closed"}},
      {true, finish, {violation("outbound stream closed before ping response"), "ping closed"}},
      {true,
       say(std::string(32, 'x')),
       {violation("ping response payload mismatch"), "ping closed"}},
      {true,
       say(std::string(33, 'x')),
       {violation("recv buffer 33 bytes exceeds payload size 32"), "ping closed"}},
  };
  for (const Case& bad : cases) {
    SCOPED_TRACE(&bad - cases);
    const StreamId stream = start_ping();
    if (bad.agreed) agree(stream);
    bad.answer(stream);
    run();
    EXPECT_EQ(node_.take(), bad.events);
    EXPECT_EQ(open_streams(), 0u);
    EXPECT_EQ(node_.core.next_deadline(), std::nullopt);
  }

  node_.transport.fail_next(Op::Open, TransportError::ResourceExhausted{"streams"});
  start_ping();
  EXPECT_THAT(node_.take(), ElementsAre("ping open failed"));
}

// No stream is agreed yet, so no payload has been sent and the newest one wins. The payload is
// filled up to 32 bytes with zeros, and the deadline stays at 0 + 10000, not 100 + 10000.
TEST_F(Ping, WhileItsStreamOpensALaterCallReplacesThePayloadAndKeepsTheDeadline) {
  node_.state().ping(peer_.id, {'a'}, 0).value();
  node_.state().ping(peer_.id, {'b'}, 0).value();
  advance(100);
  node_.state().ping(peer_.id, {'c'}, 100).value();
  EXPECT_EQ(agree(peer_.last_incoming), "c" + std::string(31, '\0'));
  EXPECT_EQ(open_streams(), 1u);
  EXPECT_EQ(node_.core.next_deadline(), 10'000u);
}

TEST_F(Ping, APeerThatUsesOneStreamForEachPingNeverRunsOutOfStreams) {
  const std::string request(32, 'p');
  for (int i = 0; i < 300; ++i) {
    const StreamId inbound = peer_.open(opening(kPing) + request);
    peer_.finish(inbound);
    const StreamId outbound = start_ping();
    // The argument is evaluated first, so the agreement goes out before the echo of the request
    // that agree() returns.
    peer_.send(outbound, agree(outbound));
    peer_.finish(outbound);
    run();
    ASSERT_EQ(peer_.streams[inbound].received, opening(kPing) + request);
    ASSERT_THAT(node_.take(), ElementsAre("pong 1 after 0 ms"));
  }
  EXPECT_EQ(open_streams(), 0u);
}

TEST_F(Ping, InboundAbuseCostsOnlyItsOwnStream) {
  const StreamId good = peer_.open(opening(kPing));
  const StreamId greedy = peer_.open(opening(kPing));
  const StreamId third = peer_.open(opening(kPing));
  // 64 bytes are two whole payloads, but they arrive at once and at most 32 may be buffered. The
  // stream fails alone: the good one still gets its echo.
  peer_.send(greedy, std::string(64, 'x'));
  peer_.finish(greedy);
  peer_.send(good, std::string(32, 'g'));
  run();
  EXPECT_THAT(node_.take(), ElementsAre(violation("recv buffer 64 bytes exceeds payload size 32")));
  EXPECT_TRUE(peer_.streams[greedy].closed && peer_.streams[third].closed);
  EXPECT_EQ(peer_.streams[good].received, opening(kPing) + std::string(32, 'g'));
  EXPECT_TRUE(node_.transport.is_settled());
}

TEST_F(Ping, FollowsAReplacementUnlessItIsAlreadyDue) {
  const std::string request = agree(start_ping());
  advance(9000);
  accept(node_, peer_);
  // The ping is sent again with the same payload on the new connection, and its time starts
  // afresh: 9000 + 10000. The 7 ms below are counted from the replacement as well.
  EXPECT_EQ(node_.core.next_deadline(), 19'000u);
  EXPECT_EQ(agree(peer_.last_incoming), request);
  peer_.send(peer_.last_incoming, request);
  advance(7);
  EXPECT_THAT(node_.take(), ElementsAre("replaced 1 by 2 in", "pong 2 after 7 ms"));

  start_ping();
  // This moves the clock without running the nodes, so the timeout is due but not yet handled when
  // the replacement arrives. It must be reported first, and the ping must not be carried over.
  clock_.advance(10'000);
  accept(node_, peer_);
  EXPECT_THAT(node_.take(), ElementsAre("ping timed out", "replaced 2 by 3 in"));
  EXPECT_EQ(open_streams(), 1u) << "identify's";
}

TEST_F(Ping, EndsSilentlyWithItsConnection) {
  agree(start_ping());
  peer_.transport.close(peer_.conn).value();
  run();
  // Had the ping kept its timer, a timeout would show up here.
  advance(60'000);
  EXPECT_THAT(node_.take(), ElementsAre("closed 1: closed by the peer (code 0)"));
  EXPECT_EQ(outcome(node_.core.ping(peer_.id, 0)),
            fmt::format("peer {} is not connected", peer_.id));
}

}  // namespace
}  // namespace corvane::test
