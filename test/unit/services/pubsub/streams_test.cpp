// The router's streams: framing, receive credit, partial writes, failures and replacement.
#include "core/format.h"
#include "core/frame.h"
#include "support/hex.h"
#include "unit/services/pubsub/router_fixture.h"

namespace corvane::pubsub {
namespace {

using test::from_hex;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

using Streams = RouterTest;

TEST_F(Streams, CreditIsReturnedForWholeFramesAndWhenTheStreamCloses) {
  join(1);
  ByteVec frames;
  for (int i = 0; i < 4; ++i) {
    append(frames, encode_publish_frame(message("t", std::string(50'000, 'x'), i))->span());
  }
  const std::size_t frame_len = frames.size() / 4;
  receive_bytes(1, ByteSpan(frames).first(frame_len + 1));
  EXPECT_EQ(acknowledged(), frame_len);
  receive_bytes(1, ByteSpan(frames).subspan(frame_len + 1, 3 * frame_len - 2));
  EXPECT_EQ(acknowledged(), 2 * frame_len);

  EXPECT_TRUE(feed(SwarmEvent::StreamClosed{peer(1), conn(1), {0}}));
  EXPECT_EQ(acknowledged(), frame_len - 1);
  EXPECT_FALSE(feed(SwarmEvent::StreamData{peer(1), conn(1), {0}, Bytes::copy_of("x")}));
}

TEST_F(Streams, ABadFrameResetsItsStreamAndNothingElse) {
  const std::pair<const char*, const char*> cases[] = {
      {"818004", "frame of 65537 bytes"},
      {"8000", "malformed frame: "},
      {"ffffffffffffffffff7f", "malformed frame: "},
      {"020a05", "malformed RPC: "},
  };
  const ByteVec good = encode_frame(Rpc{.subscriptions = {{true, "late"}}}.encode());
  for (const auto& [hex, reason] : cases) {
    configure({});
    mesh_of(1);
    ByteVec bytes = from_hex(hex);
    append(bytes, good);
    receive_bytes(1, ByteSpan(bytes).first(1));
    receive_bytes(1, ByteSpan(bytes).subspan(1));
    receive_bytes(1, good);
    EXPECT_THAT(events(), ElementsAre(StartsWith(fmt::format("1 violation: {}", reason))));
    EXPECT_THAT(stream_actions(), ElementsAre("reset 1/0"));
    EXPECT_EQ(acknowledged(), bytes.size() + good.size());
    EXPECT_THAT(mesh(), ElementsAre(1));
  }
}

TEST_F(Streams, InboundStreamsAreLimitedAndMustEndBetweenFrames) {
  for (int stream = 0; stream < 5; ++stream) EXPECT_TRUE(open_inbound(1, stream));
  feed(SwarmEvent::StreamRemoteWriteClosed{peer(1), conn(1), {1}});
  open_inbound(1, 5);
  receive_bytes(1, from_hex("05"));
  feed(SwarmEvent::StreamRemoteWriteClosed{peer(1), conn(1), {0}});
  EXPECT_THAT(events(), ElementsAre("1 violation: too many concurrent inbound streams",
                                    "1 violation: EOF inside a frame"));
  EXPECT_THAT(stream_actions(), ElementsAre("reset 1/4", "close 1/1", "reset 1/0"));
}

TEST_F(Streams, OtherStreamsAreLeftAlone) {
  join(1);
  EXPECT_FALSE(feed(SwarmEvent::StreamReady{peer(1), conn(1), {7}, "/app", false}));
  EXPECT_FALSE(feed(SwarmEvent::StreamWritable{peer(1), conn(1), {7}}));
  EXPECT_FALSE(feed(SwarmEvent::StreamClosed{peer(1), conn(9), {0}})) << "another connection's 0";
  EXPECT_FALSE(feed(SwarmEvent::PeerReady{peer(2), conn(2), {"/app"}}));
  EXPECT_THAT(stream_actions(), IsEmpty());
}

TEST_F(Streams, APartialWriteResumesBeforeAnythingElseIsSent) {
  mesh_of(1);
  stalled_ = {1};
  publish("t", "a");
  publish("t", "b");
  const auto first = unanswered_.at(0);
  agent_.send_full(peer(1), first.stream, first.token, first.frame.slice(10));
  subscribe("u");
  const SwarmEvent::StreamWritable writable{peer(1), conn(1), first.stream.stream};
  EXPECT_TRUE(feed(writable));
  EXPECT_TRUE(feed(writable));
  ASSERT_THAT(unanswered_, SizeIs(2));
  EXPECT_EQ(unanswered_[1].frame, first.frame.slice(10));

  stalled_ = {};
  agent_.send_result(peer(1), first.stream, first.token, fail("stale"), now_);
  agent_.send_result(peer(1), first.stream, unanswered_[1].token, {}, now_);
  pump();
  EXPECT_THAT(sent_to(1), ElementsAre("+u", "message b"));
  EXPECT_THAT(events(), IsEmpty());
}

TEST_F(Streams, ANewStreamRepeatsSubscriptionsAndCarriesWhatWasUnconfirmed) {
  mesh_of(1);
  subscribe("left");
  agent_.unsubscribe("left", now_);
  pump();
  stalled_ = {1};
  receive(1, ControlMessage{.ihave = {{"t", {"x"}}}});
  publish("t", "a");
  stalled_ = {};
  forget_lines();

  const auto failed = unanswered_.at(0);
  agent_.send_result(peer(1), failed.stream, failed.token, fail("broken"), now_);
  advance(1000);
  EXPECT_THAT(events(), ElementsAre("1 failure: send failed: broken"));
  EXPECT_THAT(stream_actions(), ElementsAre("reset 1/100", "open 1/200"));
  EXPECT_THAT(sent_to(1), ElementsAre("+t", "-left", "iwant x", "message a"));

  EXPECT_TRUE(feed(SwarmEvent::StreamClosed{peer(1), conn(1), {100}}));
  feed(SwarmEvent::StreamWriteStopped{peer(1), conn(1), {200}, 0});
  feed(SwarmEvent::StreamClosed{peer(1), conn(1), {200}});
  publish("t", "b");
  EXPECT_THAT(stream_actions(), ElementsAre("reset 1/200", "open 1/300"));
  EXPECT_THAT(sent_to(1), ElementsAre("+t", "-left", "message b"));
  EXPECT_THAT(events(), IsEmpty());
}

TEST_F(Streams, ManySubscriptionsAreSplitOverFrames) {
  for (int i = 0; i < 150; ++i) subscribe(fmt::format("{:1000}", i));
  feed(SwarmEvent::PeerReady{peer(1), conn(1), {std::string(kMeshsubV10)}});
  EXPECT_THAT(sent_to(1), SizeIs(150));
}

TEST_F(Streams, AStreamThatNeverNegotiatesIsAbandonedAndForgotten) {
  configure({.heartbeat_interval_ms = 15'000});
  negotiates_ = false;
  join(1);
  EXPECT_EQ(agent_.next_deadline(), 10'000u);
  advance(9999);
  EXPECT_THAT(events(), IsEmpty());
  advance(1);
  EXPECT_THAT(events(), ElementsAre("1 failure: stream establishment timed out"));
  EXPECT_FALSE(feed(SwarmEvent::StreamClosed{peer(1), conn(1), {100}}));

  advance(5000);
  EXPECT_THAT(stream_actions(), ElementsAre("abandon 1/100", "open 1/200"));
  feed(SwarmEvent::StreamClosed{peer(1), conn(1), {200}});
  EXPECT_THAT(events(), ElementsAre("1 failure: stream closed during negotiation"));
  EXPECT_EQ(agent_.next_deadline(), 30'000u);
}

TEST_F(Streams, AFailedOpenIsReportedAndALateOneAbandoned) {
  agent_.handle_event(SwarmEvent::PeerReady{peer(1), conn(1), {std::string(kMeshsubV11)}}, 0);
  const auto open = std::get<GossipsubAction::OpenStream>(*agent_.poll_action());
  agent_.stream_open_result(peer(1), open.token, fail("no room"));
  agent_.stream_open_result(peer(1), open.token, StreamKey{conn(1), {5}});
  pump();
  EXPECT_THAT(events(), ElementsAre("1 failure: open failed: no room"));
  EXPECT_THAT(stream_actions(), ElementsAre("abandon 1/5"));
}

TEST_F(Streams, AReplacedConnectionStartsThePeerAfresh) {
  mesh_of(1);
  stalled_ = {1};
  receive(1, ControlMessage{.ihave = {{"t", {"x", "y"}}}});
  publish("t", "a");
  stalled_ = {};
  EXPECT_FALSE(feed(SwarmEvent::ConnectionReplaced{peer(1), conn(1), conn(2)}));
  EXPECT_THAT(events(),
              ElementsAre("1 failure: connection replaced; dropped 3 queued items", "1 -t"));
  advance(1000);
  EXPECT_THAT(stream_actions(), IsEmpty());
  EXPECT_THAT(mesh(), IsEmpty());

  // The stream that this opens turns out to be on a connection newer than the one that then ends.
  feed(SwarmEvent::PeerReady{peer(1), conn(2), {std::string(kMeshsubV11)}});
  EXPECT_THAT(sent_to(1), ElementsAre("+t"));
  feed(SwarmEvent::ConnectionReplaced{peer(1), conn(2), conn(1)});
  EXPECT_THAT(stream_actions(), ElementsAre("open 1/200", "abandon 1/200"));
}

}  // namespace
}  // namespace corvane::pubsub
