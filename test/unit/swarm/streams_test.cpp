/*
 * Follows user streams from the proposal through data to their end, and checks what the owner is
 * told and when flow-control credit goes back. Two nodes show the ordinary path; a RawPeer splits,
 * garbles or withholds bytes where a real node would not. Bytes received for the owner stay
 * charged to the sender until acknowledged: take() just reads the events, while consume() also
 * acknowledges their data. Hence is_settled() after a run tells whether credit is still
 * outstanding. Event lines carry the stream number but not the connection, so streams of two
 * connections may share a number.
 */
#include "swarm_fixture.h"

namespace corvane::test {
namespace {

using Streams = SwarmTest;
using testing::HasSubstr;

// The limit counts agreed inbound streams over all peers; those beyond it wait unseen until a slot
// is free.
void limit_echo_to_one(SwarmBuilder& builder) { builder.inbound_stream_limits.emplace(kEcho, 1); }

TEST_F(Streams, CarriesARequestAndItsReply) {
  Node& a = add_node();
  Node& b = add_node();
  connect(a, b);
  const StreamKey key = a.core.open_stream(b.id, kEcho).value();
  EXPECT_TRUE(a.transport.is_control(key));
  // The key is known as soon as the stream is asked for, but sending has to wait for the
  // agreement.
  EXPECT_EQ(a.send(b.id, key, "x"), "user stream 3 on connection tcp/ip4#1 is still negotiating");
  run();
  EXPECT_FALSE(a.transport.is_control(key) || b.transport.is_control(key));
  // The key is right and the peer is wrong: both have to match.
  EXPECT_EQ(a.send(a.id, key, "x"),
            fmt::format("user stream 3 on connection tcp/ip4#1 for peer {} is not active", a.id));

  EXPECT_EQ(a.send(b.id, key, "question"), "ok");
  // Closing the write side leaves the other direction open, so the answer can still come back. The
  // stream is gone when both sides have finished.
  a.core.close_stream_write(b.id, key.conn, key.stream).value();
  run();
  EXPECT_FALSE(b.transport.is_settled()) << "user data stays charged until it is acknowledged";
  EXPECT_THAT(b.consume(), ElementsAre("ready 3 /echo/1 in", "data 3 question", "fin 3"));

  EXPECT_EQ(b.send(a.id, key, "answer"), "ok");
  b.core.close_stream_write(a.id, key.conn, key.stream).value();
  run();
  EXPECT_THAT(a.consume(), ElementsAre("ready 3 /echo/1 out", "data 3 answer", "fin 3", "gone 3"));
  EXPECT_THAT(b.take(), ElementsAre("gone 3"));
  EXPECT_TRUE(a.transport.is_settled() && b.transport.is_settled());
  EXPECT_EQ(a.core.next_deadline(), std::nullopt);
}

TEST_F(Streams, PayloadSentWithTheProposalArrivesExactlyWhereverItIsSplit) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  connect(peer, node);
  // Once the protocol is agreed, bytes that look like a refusal belong to the owner and must
  // arrive untouched.
  const std::string payload = line("na") + "payload";  // looks like more negotiation
  const std::string wire = opening(kEcho) + payload;

  // The opening is 29 bytes, so the split runs from 0, where the first part is empty, to 29, just
  // before the payload. The payload always lies whole in the second part and therefore comes as
  // one data event.
  for (std::size_t split = 0; split <= opening(kEcho).size(); ++split) {
    const StreamId stream = peer.open(wire.substr(0, split));
    peer.send(stream, wire.substr(split));
    peer.finish(stream);
    run();
    EXPECT_THAT(node.consume(), ElementsAre(fmt::format("ready {} /echo/1 in", stream),
                                            fmt::format("data {} {}", stream, payload),
                                            fmt::format("fin {}", stream)));
    EXPECT_EQ(peer.streams[stream].received, "\x13/multistream/1.0.0\n\x08/echo/1\n");
    EXPECT_TRUE(node.transport.is_settled());
  }
}

TEST_F(Streams, AStopAndAReplyThatComeWithTheAgreementFollowIt) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  connect(peer, node);
  const StreamKey key = node.core.open_stream(peer.id, kEcho).value();
  run();
  // The stop reaches the node before the agreement. The owner has not been told of the stream yet,
  // so it must be kept back until after the ready event.
  node.transport.inject(TransportEvent::StreamWriteStopped{key.conn, key.stream, 9});
  peer.send(key.stream, opening(kEcho) + "greeting");
  run();
  EXPECT_THAT(node.consume(),
              ElementsAre("ready 4 /echo/1 out", "stopped 4 code 9", "data 4 greeting"));
  EXPECT_TRUE(node.transport.is_settled());
}

TEST_F(Streams, OpensOnlyWhatIsRegisteredAndOnceThePeerIsReadyWhatItAdvertises) {
  Node& a = add_node([](SwarmBuilder& builder) { builder.protocol("/other").protocol("/boast"); });
  Node& b = add_node();
  b.state().add_advertised_protocol("/boast").value();
  EXPECT_EQ(outcome(a.core.open_stream(b.id, kEcho)),
            fmt::format("peer {} is not connected", b.id));

  a.core.dial(b.transport.peer_addr()).value();
  // Two single steps leave the peers connected but not identified. What b supports is still
  // unknown, so the open is allowed and fails later, in negotiation.
  step(b);
  step(a);
  EXPECT_EQ(outcome(a.core.open_stream(b.id, "/other")), "ok");
  run();
  EXPECT_EQ(a.take().back(), "[unsupported] remote peer does not support protocol for stream 3");

  // With b's record at hand, the same open is refused on the spot.
  EXPECT_EQ(outcome(a.core.open_stream(b.id, "/other")),
            fmt::format("peer {} does not support user protocol '/other'", b.id));
  // Advertising a protocol does not register it: b cannot open it, and when a believes the
  // advertisement, b turns the stream down.
  EXPECT_EQ(outcome(b.core.open_stream(a.id, "/boast")),
            "user protocol '/boast' is not registered");
  a.core.open_stream(b.id, "/boast").value();
  run();
  EXPECT_THAT(a.take(), ElementsAre(HasSubstr("does not support protocol for stream 5")));
}

TEST_F(Streams, AFailedNegotiationIsReportedResetAndHoldsNoCredit) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  connect(peer, node);

  std::string proposals = opening("/no");
  std::string refusals = opening("na");
  // The opening holds the first proposal and the loop adds 15, which makes the 16 that are
  // answered with a refusal. The one sent afterwards is the 17th and ends the stream.
  for (int i = 1; i < 16; ++i) {
    proposals += line("/no");
    refusals += line("na");
  }
  const StreamId stubborn = peer.open(proposals);
  run();
  EXPECT_EQ(peer.streams[stubborn].received, refusals);
  peer.send(stubborn, line("/no") + "trailing bytes");
  const StreamKey garbled = node.core.open_stream(peer.id, kEcho).value();
  const StreamKey dropped = node.core.open_stream(peer.id, kEcho).value();
  run();
  peer.send(garbled.stream, opening("/what"));
  peer.reset(dropped.stream);
  run();

  EXPECT_THAT(
      node.take(),
      ElementsAre(
          "[multistream] multistream error on stream 1: more than 16 unsupported protocol "
          "proposals",
          "[multistream] multistream error on stream 4: unexpected protocol response: /what",
          "[open] outbound stream 6 closed before negotiation finished"));
  EXPECT_EQ(node.transport.stream_count(garbled.conn), 0u);
  EXPECT_EQ(node.core.next_deadline(), std::nullopt);
}

TEST_F(Streams, ANegotiationTimesOutCountingFromTheStreamsOpening) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  connect(peer, node);
  const StreamKey key = node.core.open_stream(peer.id, kEcho).value();
  // There is no deadline yet, because the time runs from the stream's opening and not from the
  // request for it.
  EXPECT_EQ(node.state().next_deadline(), std::nullopt);
  peer.open("");
  advance(2000);
  // The node handles both openings when the clock reads 2000, so they share the deadline 2000 +
  // 30000.
  EXPECT_EQ(node.core.next_deadline(), 32'000u);

  advance(29'999);
  EXPECT_THAT(node.take(), IsEmpty());
  advance(1);
  EXPECT_THAT(
      node.take(),
      ElementsAre("[open] outbound stream 4 did not finish negotiating within 30000 ms",
                  "[multistream] inbound stream 1 did not finish negotiating within 30000 ms"));
  EXPECT_EQ(node.transport.stream_count(key.conn), 0u);
}

TEST_F(Streams, AFullStreamHandsBackTheRestAndSaysWhenToGoOn) {
  // The negotiation bytes no longer count against the window by the time of the send, so exactly
  // 40 of the 44 bytes fit and the last 4 come back in the error.
  Node& a = add_node({}, {.window = 40});
  Node& b = add_node();
  connect(a, b);
  const StreamKey key = a.core.open_stream(b.id, kEcho).value();
  run();
  const auto sent =
      a.core.send_stream(b.id, key.conn, key.stream, Bytes::copy_of(std::string(40, 'x') + "rest"));
  EXPECT_EQ(outcome(sent), "stream 3 on connection tcp/ip4#1 is full; 4 bytes unsent");
  EXPECT_EQ(std::get<DriverError::SendFull>(sent.error()).unsent, Bytes::copy_of("rest"));
  run();
  EXPECT_THAT(a.take(), ElementsAre("ready 3 /echo/1 out"));
  // Room appears when b acknowledges the data, not when it receives it.
  b.consume();
  run();
  EXPECT_THAT(a.take(), ElementsAre("writable 3"));
}

/// An inbound stream is agreed while most of our answer is still held: the window is 8 bytes and
/// the peer does not read yet.
class HeldAnswer : public SwarmTest {
 protected:
  void SetUp() override {
    // The connection is accepted while the peer still reads. Of the 29-byte answer 8 bytes then
    // fit the window and 21 are held, yet the stream is already reported as ready.
    accept(node_, peer_);
    peer_.reads = false;
    key_ = {node_.connection_to(peer_.id), peer_.open(opening(kEcho))};
    run();
    ASSERT_EQ(node_.take().back(), "ready 1 /echo/1 in");
  }

  void start_reading() {
    peer_.reads = true;
    // The 8 bytes that came in while the peer was not reading were never acknowledged. Without
    // this the window would stay full and the held bytes could not move.
    peer_.transport.ack_stream(peer_.conn, key_.stream, 8).value();
    run();
  }

  Node& node_ = add_node({}, {.window = 8});
  RawPeer& peer_ = add_raw_peer();
  StreamKey key_;
};

TEST_F(HeldAnswer, TheWriterWaitsBehindItAndIsWokenOnce) {
  // Nothing of the owner's may overtake the held answer, so all 3 bytes are handed back.
  EXPECT_EQ(node_.send(peer_.id, key_, "abc"),
            "stream 1 on connection tcp/ip4#1 is full; 3 bytes unsent");
  EXPECT_TRUE(node_.transport.is_control(key_));
  start_reading();
  // The held 21 bytes need several rounds through a window of 8, but the owner hears of it once,
  // when there is room for its own data.
  EXPECT_THAT(node_.take(), ElementsAre("writable 1"));
  EXPECT_FALSE(node_.transport.is_control(key_));
  EXPECT_EQ(node_.send(peer_.id, key_, "abc"), "ok");
  run();
  EXPECT_EQ(peer_.streams[key_.stream].received, opening(kEcho) + "abc");
}

TEST_F(HeldAnswer, ACloseWaitsBehindIt) {
  // This send is refused and its bytes are not kept, which is why they are missing from what the
  // peer receives in the end.
  node_.send(peer_.id, key_, "abc");
  node_.core.close_stream_write(peer_.id, key_.conn, key_.stream).value();
  EXPECT_EQ(node_.send(peer_.id, key_, "abc"),
            "user stream 1 on connection tcp/ip4#1 is closing its write side");
  run();
  EXPECT_FALSE(peer_.streams[key_.stream].finished);
  start_reading();
  EXPECT_EQ(peer_.streams[key_.stream].received, opening(kEcho));
  EXPECT_TRUE(peer_.streams[key_.stream].finished);
  // The owner has closed its side, so it is not told that it can write again.
  EXPECT_THAT(node_.take(), IsEmpty());
}

TEST_F(HeldAnswer, ForgettingTheStreamHandsItOverStillOpen) {
  std::string unsent;
  // The caller receives the 21 held bytes, and from here on the node sends nothing on this stream:
  // the peer never gets more than the first 8.
  for (const Bytes& chunk : node_.state().forget_stream(key_.conn, key_.stream)) {
    unsent += as_text(chunk.span());
  }
  EXPECT_EQ(unsent, opening(kEcho).substr(8));
  start_reading();
  EXPECT_FALSE(node_.transport.is_control(key_));
  EXPECT_EQ(peer_.streams[key_.stream].received, opening(kEcho).substr(0, 8));
  EXPECT_THAT(node_.take(), IsEmpty());
}

TEST_F(HeldAnswer, OneByteOverTheBoundResetsTheStream) {
  // The bound is 65536 held bytes. 21 are held already, so 65515 more fill it exactly and are
  // kept; the next single byte resets the stream.
  const std::size_t room = 65536 - (opening(kEcho).size() - 8);
  node_.state().handle_send_full(key_, ByteVec(room), room);
  run();
  EXPECT_THAT(node_.take(), IsEmpty());
  node_.state().handle_send_full(key_, ByteVec(1), 1);
  run();
  EXPECT_THAT(node_.take(), ElementsAre("gone 1"));
}

TEST_F(Streams, ALimitOfOneAdmitsWaitingStreamsInOrderWithTheirData) {
  Node& node = add_node(limit_echo_to_one);
  RawPeer& peer = add_raw_peer();
  RawPeer& other = add_raw_peer();
  connect(peer, node);
  connect(other, node);
  const ConnectionId conn = node.connection_to(peer.id);

  const StreamId first = peer.open(opening(kEcho) + "a");
  // The queue follows the order of agreement, not of opening: this stream agrees last and is
  // admitted last.
  const StreamId slow = peer.open("");  // opened early, agreed last
  const StreamId second = peer.open(opening(kEcho) + "b1");
  const StreamId quitter = peer.open(opening(kEcho) + "never seen");
  // Running now puts this peer's agreed streams in the queue ahead of the one the other peer opens
  // next.
  run();
  other.open(opening(kEcho) + "c");
  peer.send(second, "b2");
  peer.send(slow, opening(kEcho) + "d");
  peer.send(second, "b3");
  peer.finish(second);
  // A waiting stream that is reset leaves the queue, and the owner never hears of it.
  peer.reset(quitter);
  run();
  EXPECT_THAT(node.consume(), ElementsAre("ready 1 /echo/1 in", "data 1 a"));

  peer.reset(first);
  run();
  // The data that arrived while the stream waited is delivered as one piece, followed by the
  // finish that came with it.
  EXPECT_THAT(node.consume(),
              ElementsAre("gone 1", "ready 5 /echo/1 in", "data 5 b1b2b3", "fin 5"));
  // Abandoning a stream frees its slot just as the reset did, and so does closing a connection
  // below.
  node.state().abandon_stream(peer.id, conn, second).value();
  run();
  EXPECT_THAT(node.consume(), ElementsAre("ready 1 /echo/1 in", "data 1 c"));
  other.transport.close(other.conn).value();
  run();
  EXPECT_THAT(node.consume(), ElementsAre("closed 2: closed by the peer (code 0)",
                                          "ready 3 /echo/1 in", "data 3 d"));
  EXPECT_TRUE(node.transport.is_settled());
}

TEST_F(Streams, AllCreditComesBackFromAbandonedRefusedParkedAndReplacedStreams) {
  Node& node = add_node(limit_echo_to_one);
  RawPeer& peer = add_raw_peer();
  connect(peer, node);
  const ConnectionId old = node.connection_to(peer.id);

  const StreamId abandoned = peer.open(opening(kEcho) + "unwanted");
  peer.open(opening(kEcho) + "admitted later");
  const StreamId parked = peer.open(opening(kEcho) + "parked");
  peer.open(opening("/refused") + "and then garbage\n");
  run();
  // The events are read but not acknowledged, so the credit of the first stream can come back only
  // through the abandon below.
  node.take();
  // These bytes are under way when the stream is abandoned and reach the node afterwards; their
  // credit has to return as well.
  peer.send(abandoned, "in flight");
  node.state().abandon_stream(peer.id, old, abandoned).value();
  // A second abandon before the node runs is accepted and changes nothing.
  node.state().abandon_stream(peer.id, old, abandoned).value();
  run();
  EXPECT_THAT(node.consume(), ElementsAre("ready 3 /echo/1 in", "data 3 admitted later"));
  // The parked stream still holds its bytes, since it has not been admitted and the owner could
  // not acknowledge them.
  EXPECT_FALSE(node.transport.is_settled());

  advance(5000);
  peer.transport.dial(node.transport.peer_addr()).value();
  // Sent on the old connection while the new one is being set up. The replacement must settle
  // these bytes too, and it is the single event reported.
  peer.send(parked, "after the replacement");
  run();
  EXPECT_THAT(node.take(), ElementsAre("replaced 1 by 2 in"));
  EXPECT_TRUE(node.transport.is_settled());

  // The replaced streams hold no slot either.
  peer.open(opening(kEcho));
  run();
  EXPECT_THAT(node.take(), ElementsAre("ready 1 /echo/1 in"));
}

TEST_F(Streams, AbandoningAStreamThatHasEndedStillReturnsItsCredit) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  connect(peer, node);
  const ConnectionId conn = node.connection_to(peer.id);

  // It ends while its events are still queued.
  const StreamId queued = peer.open(opening(kEcho) + "one");
  peer.send(queued, "two");
  peer.reset(queued);
  std::vector<TransportEvent> batch = node.transport.poll({}).value();
  // Feeding the batch by hand brings the opening, the data and the reset into the state while none
  // of its events have been taken.
  for (TransportEvent& event : batch) node.state().handle_transport_event(std::move(event), 0);
  EXPECT_EQ(outcome(node.state().abandon_stream(peer.id, conn, queued)), "ok");
  run();
  // The abandon drops the queued events, so the owner sees nothing of the stream, and their credit
  // is returned in its place.
  EXPECT_THAT(node.take(), IsEmpty());
  EXPECT_TRUE(node.transport.is_settled());
  EXPECT_THAT(outcome(node.state().abandon_stream(peer.id, conn, queued)), HasSubstr("not active"));

  // Its connection ends while the owner has its data.
  const StreamId third = peer.open(opening(kEcho) + "three");
  const StreamId fourth = peer.open(opening(kEcho) + "four");
  // The variant for ended streams refuses one that is still live.
  EXPECT_THAT(outcome(node.state().abandon_ended_stream(conn, third)), HasSubstr("not active"));
  peer.transport.close(peer.conn).value();
  run();
  node.state().abandon_ended_stream(conn, third).value();
  run();
  // The first of the two streams is settled, but the second still holds its own bytes; its credit
  // comes back through the ordinary call, which also works after the connection has closed.
  EXPECT_FALSE(node.transport.is_settled());
  node.state().abandon_stream(peer.id, conn, fourth).value();
  run();
  EXPECT_TRUE(node.transport.is_settled());
}

TEST_F(Streams, AResetThatTheTransportRefusedMayBeAskedForAgain) {
  Node& a = add_node();
  Node& b = add_node();
  connect(a, b);
  const StreamKey key = a.core.open_stream(b.id, kEcho).value();
  run();
  a.take();
  // One reset is made to fail. Had the two calls below queued two, the second would have gone
  // through and ended the stream.
  a.transport.fail_next(Op::Reset, TransportError::Poll{"no"});
  a.state().reset_stream(b.id, key.conn, key.stream).value();
  a.state().reset_stream(b.id, key.conn, key.stream).value();  // not queued twice
  run();
  EXPECT_THAT(a.take(), ElementsAre("[transport] reset_stream on connection tcp/ip4#1 stream 3 "
                                    "failed: poll error: no"));
  // The failure clears the pending reset, so a new request is carried out.
  a.core.reset_stream(b.id, key.conn, key.stream).value();
  run();
  EXPECT_THAT(a.take(), ElementsAre("gone 3"));
}

}  // namespace
}  // namespace corvane::test
