// Who gets which message: publishing, forwarding, meshes and gossip.
#include "core/frame.h"
#include "unit/services/pubsub/router_fixture.h"

namespace corvane::pubsub {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Routing = RouterTest;

TEST_F(Routing, RefusesBadTopicsAndOversizeMessages) {
  // 1024 bytes is the longest topic allowed, and one more is refused below. Subscribing twice is
  // no error but returns false.
  const std::string longest(1024, 't');
  EXPECT_EQ(agent_.subscribe("", 0).error(), TopicError::Empty);
  EXPECT_EQ(agent_.subscribe(longest, 0), true);
  EXPECT_EQ(agent_.subscribe(longest, 0), false);
  EXPECT_FALSE(agent_.unsubscribe("other", 0));
  EXPECT_EQ(publish("", "x"), "topic must be non-empty");
  EXPECT_EQ(publish(longest + "t", "x"), "topic exceeds the maximum length");
  // The limit covers the whole encoded RPC, so the largest payload depends on the topic's length.
  // For "t" it is 65,409 bytes.
  EXPECT_EQ(publish("t", std::string(65'410, 'x')), "message exceeds the maximum RPC size");
  EXPECT_EQ(publish("t", std::string(65'409, 'x')), "ok");
}

TEST_F(Routing, TheShuffleFollowsFromTheSeed) {
  for (int n = 1; n <= 9; ++n) join(n);
  subscribe("t");
  // The six of nine follow from the fixture's seed 42. A change in how often or in what order the
  // router draws random numbers changes this list.
  EXPECT_THAT(mesh(), ElementsAre(3, 5, 6, 7, 8, 9));
  EXPECT_EQ(peers_sent("graft t"), mesh());
}

TEST_F(Routing, AFanoutIsKeptRepairedAndTurnedIntoTheMesh) {
  for (int n = 1; n <= 20; ++n) join(n);
  publish("t", "a");
  const std::set<int> first = peers_sent("message a");
  EXPECT_THAT(first, SizeIs(6));

  // One millisecond before the fanout would lapse. Publishing "b" starts its 60 s anew.
  advance(59'999);
  publish("t", "b");
  EXPECT_EQ(peers_sent("message b"), first);

  // Losing one of the six subscribers costs only that place: five stay and one newcomer fills the
  // gap.
  receive(*first.begin(), Rpc{.subscriptions = {{false, "t"}}});
  publish("t", "c");
  const std::set<int> repaired = peers_sent("message c");
  EXPECT_THAT(repaired, SizeIs(6));
  EXPECT_EQ(std::ranges::count_if(first, [&](int n) { return repaired.contains(n); }), 5);

  // No tick happens here, so it is `publish` itself that has to notice that the fanout has run out
  // and choose a new one.
  now_ += 60'000;
  publish("t", "d");
  const std::set<int> fresh = peers_sent("message d");
  EXPECT_NE(fresh, repaired);
  // Subscribing takes over the peers of the current fanout instead of drawing six others.
  subscribe("t");
  EXPECT_EQ(mesh(), fresh);
}

TEST_F(Routing, AnEmptyMeshPublishesToSubscribersWithoutGraftingThem) {
  subscribe("t");
  open_inbound(1);
  // The subscription arrives before the peer is identified, so it is not grafted at once, and
  // without a tick no heartbeat makes up for that.
  receive(1, Rpc{.subscriptions = {{true, "t"}}});
  feed(SwarmEvent::PeerReady{peer(1), conn(1), {std::string(kMeshsubV11)}});
  publish("t", "a");
  EXPECT_THAT(sent_to(1), ElementsAre("+t", "message a"));
  EXPECT_THAT(mesh(), IsEmpty());
}

TEST_F(Routing, OneFullQueueRefusesAPublicationAndDropsAForward) {
  configure({.max_pending_per_peer = 2});
  mesh_of(3);
  stalled_ = {2};
  EXPECT_EQ(publish("t", "a"), "ok");
  EXPECT_EQ(publish("t", "b"), "ok");
  // Peer 2 holds "a" and "b" unanswered, which fills its queue of 2. The refusal applies to all
  // recipients, so peer 3 does not get "c" either. A forwarded message is treated differently: it
  // skips peer 2 and still reaches peer 3.
  EXPECT_EQ(publish("t", "c"), "a recipient's outbound queue is full");
  receive(1, message("t", "d", 1));
  EXPECT_THAT(events(),
              ElementsAre("signed d on t", "2 failure: outbound message dropped: queue is full"));
  EXPECT_THAT(sent_to(3), ElementsAre("message a", "message b", "message d"));

  feed(SwarmEvent::ConnectionClosed{peer(2), conn(2), {}});
  EXPECT_THAT(events(),
              ElementsAre("2 failure: connection closed; dropped 2 queued items", "2 -t"));
  EXPECT_EQ(publish("t", "e"), "ok");
  // The frame is short enough for a one-byte length prefix, which is skipped here. "a", "b" and
  // "e" used the sequence numbers 1, 2 and 3.
  const Rpc rpc = Rpc::decode(last_frame_.span().subspan(1)).value();
  EXPECT_EQ(rpc.publish.at(0).seqno->back(), 3) << "the refusal used up no sequence number";
}

TEST_F(Routing, AMessageIsDeliveredOnceAndForwardedAsItCame) {
  mesh_of(3);
  ByteVec wire = message("t", "a", 1);
  // An unknown field shows that the router passes on the bytes it received. Encoding the decoded
  // message afresh could lose it.
  encode_varint_field(wire, 15, 1);
  stalled_ = {2, 3};
  receive(1, wire);
  EXPECT_THAT(events(), ElementsAre("signed a on t"));
  EXPECT_THAT(sent_to(1), IsEmpty());
  ASSERT_THAT(unanswered_, SizeIs(2));
  EXPECT_EQ(unanswered_[0].frame, encode_publish_frame(wire));
  // Equal pointers mean that both recipients share one encoded frame.
  EXPECT_EQ(unanswered_[0].frame.data(), unanswered_[1].frame.data());

  // The extra field takes the last two bytes, so this flips a bit in the last byte of the
  // signature and leaves the message id as it was.
  wire[wire.size() - 3] ^= 1;
  receive(2, wire);
  EXPECT_THAT(events(), IsEmpty()) << "the signature of a duplicate is not looked at";
}

TEST_F(Routing, AMessageGoesToEveryMeshOfItsTopicsButNotToItsAuthor) {
  configure({.allow_unsigned = true});
  mesh_of(3);
  subscribe("u");
  receive(3, Rpc{.subscriptions = {{true, "u"}}});
  join(4, {"u"});
  ByteVec wire;
  encode_bytes_field(wire, 1, peer(2).as_bytes());
  encode_bytes_field(wire, 2, "a");
  encode_bytes_field(wire, 3, "1");
  // Peer 3 is in the meshes of both "t" and "u" but gets one copy. Peer 1 sent the message and
  // peer 2 is named as its author, so neither gets it back, which leaves peer 4.
  for (const char* topic : {"u", "other", "t", "u"}) encode_bytes_field(wire, 4, topic);
  receive(1, wire);
  EXPECT_THAT(events(), ElementsAre("unsigned a on u,other,t,u"));
  EXPECT_THAT(sent_to(3), ElementsAre("message a"));
  EXPECT_THAT(peers_sent("message"), ElementsAre(4));
}

TEST_F(Routing, NothingThatWasRefusedHidesTheGenuineMessage) {
  configure({.allow_unsigned = true});
  join(1);
  const ByteVec genuine = message("t", "a", 1);
  receive(1, genuine);  // not subscribed yet
  subscribe("t");
  ByteVec forged = genuine;
  forged.back() ^= 1;
  receive(1, forged);
  // The last 66 bytes are the signature field: a two-byte header and 64 bytes of signature. The
  // unsigned copy is accepted on its own terms, yet the signed one is still delivered after it, so
  // the two must not count as duplicates.
  receive(1, ByteVec(genuine.begin(), genuine.end() - 66));
  receive(1, genuine);
  EXPECT_THAT(events(), ElementsAre("1 violation: message rejected: invalid signature",
                                    "unsigned a on t", "signed a on t"));
  EXPECT_THAT(stream_actions(), IsEmpty());
}

TEST_F(Routing, OurOwnMessageIsDroppedEvenAfterTheSeenCacheForgotIt) {
  mesh_of(2);
  publish("t", "mine");
  // Copied because the heartbeat in `advance` may send gossip and replace `last_frame_`.
  const Bytes frame = last_frame_;
  advance(120'000);
  forget_lines();
  receive_bytes(1, frame.span());
  EXPECT_THAT(events(), IsEmpty());
  EXPECT_THAT(sent_to(2), IsEmpty());
}

TEST_F(Routing, SubscriptionsApplyByNetEffectAndWithinTheirBound) {
  configure({.max_topics_per_peer = 2});
  subscribe("t");
  join(1, {"a", "b"});
  // The peer has {a, b}. "x" comes and goes, "t" is added and "a" removed, which ends at {b, t},
  // within the bound of 2 although the steps between exceed it. The empty topic and the entry
  // without a subscribe flag are skipped under one report.
  receive(1, Rpc{.subscriptions = {
                     {true, "x"}, {true, "t"}, {false, "a"}, {false, "x"}, {true, ""}, {{}, "y"}}});
  EXPECT_THAT(events(), ElementsAre("1 violation: subscription entries with invalid topics skipped",
                                    "1 +t", "1 -a"));
  EXPECT_THAT(sent_to(1), ElementsAre("graft t"));

  const ByteVec wire = message("t", "a", 1);
  // The result would be {b, c, d}, three topics, so the RPC is refused as a whole: the message in
  // it is not delivered, and peer 1 stays in the mesh because its leaving "t" was not applied.
  receive(1, Rpc{.subscriptions = {{false, "t"}, {true, "c"}, {true, "d"}},
                 .publish = {{.wire = wire}}});
  EXPECT_THAT(events(), ElementsAre("1 violation: subscription set exceeds the bound"));
  EXPECT_THAT(stream_actions(), ElementsAre("reset 1/0"));
  EXPECT_THAT(mesh(), ElementsAre(1));
}

TEST_F(Routing, AGraftIsRefusedByAFullMeshOrFromANonSubscriber) {
  mesh_of(12);
  EXPECT_THAT(mesh(), SizeIs(12));
  join(13, {"t"}, kMeshsubV10);
  // Only "t" gets an answer. A graft for a topic that we do not have, or without a topic, is
  // passed over.
  receive(13, ControlMessage{.graft = {{"t"}, {"unknown"}, {}}});
  EXPECT_THAT(sent_to(13), ElementsAre("prune t 0s"));

  // Subscriptions are applied before the control part, so by the time of the graft peer 12 is no
  // longer a subscriber.
  receive(12, Rpc{.subscriptions = {{false, "t"}}, .control = {{.graft = {{"t"}}}}});
  EXPECT_THAT(sent_to(12), ElementsAre("prune t 60s"));
  receive(13, ControlMessage{.graft = {{"t"}}});
  EXPECT_THAT(mesh(), SizeIs(11)) << "there is room now, but it is backed off";
}

TEST_F(Routing, APruneKeepsThePeerOutForItsBackoff) {
  // A missing or zero backoff stands for the default of 60 s. 7200 s is capped at one hour, and so
  // is the largest integer, whose conversion to milliseconds must not wrap around.
  const std::pair<std::optional<std::uint64_t>, Millis> cases[] = {
      {{}, 60'000}, {0, 60'000}, {5, 5000}, {7200, 3'600'000}, {kMaxU64, 3'600'000}};
  for (const auto& [seconds, backoff] : cases) {
    configure({.heartbeat_interval_ms = 1});
    mesh_of(1);
    // The second prune asks for 1 s and must not shorten the first. Disconnecting in the next step
    // must not clear the backoff either.
    receive(1, ControlMessage{.prune = {{"t", {}, seconds}, {"t", {}, 1}}});
    feed(SwarmEvent::ConnectionClosed{peer(1), conn(1), {}});
    join(1);
    advance(backoff - 1);
    EXPECT_THAT(mesh(), IsEmpty());
    advance(1);
    EXPECT_THAT(sent_to(1), ElementsAre("graft t"));
  }
}

TEST_F(Routing, ACrowdOfPassingIdentitiesLeavesOnlyTheBackoffsOfConnectedPeers) {
  subscribe("t");
  // One more backoff than a topic may hold. Peer 1 stays connected, so its entry must outlast
  // those of the peers that left, although it is the oldest.
  for (int n = 1; n <= static_cast<int>(Backoffs::kMaxPerTopic) + 1; ++n) {
    open_inbound(n);
    receive(n, ControlMessage{.prune = {{"t"}}});
    if (n > 1) feed(SwarmEvent::ConnectionClosed{peer(n), conn(n), {}});
  }
  advance(1000);
  join(1);
  join(2);
  // Only a second has passed, so peer 1 is still backed off, while peer 2 lost its entry when it
  // was gone and can be grafted.
  EXPECT_THAT(mesh(), ElementsAre(2));
}

TEST_F(Routing, AFloodOfBadMessagesIsReportedOnlyInPartAndHidesNoGoodOne) {
  mesh_of(1);
  const ByteVec good = message("t", "good", 1);
  Rpc flood{.publish = std::vector<RawMessage>(30'000)};
  // The good message comes last, after the limit on reports is used up, and must still be
  // processed.
  flood.publish.push_back({.wire = good});
  receive(1, flood);
  const Lines reported = events();
  ASSERT_THAT(reported, SizeIs(GossipsubAgent::kMaxRejectionReports + 1));
  EXPECT_EQ(reported.back(), "signed good on t");

  // The heartbeat makes room for new reports.
  advance(1000);
  receive(1, ByteVec());
  EXPECT_THAT(events(), ElementsAre("1 violation: message rejected: message has no from field"));
}

TEST_F(Routing, APruneOfATopicThatWeLeftOnlyExtendsABackoff) {
  mesh_of(2);
  EXPECT_TRUE(agent_.unsubscribe("t", now_));
  pump();
  EXPECT_THAT(sent_to(1), ElementsAre("-t", "prune t 10s"));
  join(3);
  // Peer 2 has the 10 s backoff from our leaving, which its prune extends to 60 s. Peer 3 has
  // none, and a prune for a topic that we left creates none, so it is grafted as soon as we
  // return.
  for (const int n : {2, 3}) receive(n, ControlMessage{.prune = {{"t"}}});
  subscribe("t");
  EXPECT_THAT(mesh(), ElementsAre(3));
  advance(10'000);
  EXPECT_THAT(mesh(), ElementsAre(1, 3));
}

TEST_F(Routing, TheHeartbeatPrunesTheIneligibleAndRefillsAThinMesh) {
  EXPECT_EQ(agent_.next_deadline(), std::nullopt);
  subscribe("t");
  for (int n = 1; n <= 10; ++n) join(n);
  // Peers are grafted as they join until the mesh has 4 members. The other six are left for the
  // heartbeat.
  EXPECT_THAT(mesh(), ElementsAre(1, 2, 3, 4));
  receive(4, ControlMessage{.prune = {{"t"}}});
  open_inbound(11);  // never identified
  receive(11, Rpc{.subscriptions = {{true, "t"}}, .control = {{.graft = {{"t"}}}}});

  advance(999);
  EXPECT_THAT(mesh(), ElementsAre(1, 2, 3, 11));
  // At 1500 the heartbeat drops the unidentified peer 11, which leaves 3 members. That is below 4,
  // so it refills to 6 with three grafts, passing over peer 4, which is backed off. The next
  // heartbeat is due 1000 ms after this one, not at 2000.
  advance(501);
  EXPECT_THAT(mesh(), SizeIs(6));
  EXPECT_FALSE(mesh().contains(4) || mesh().contains(11));
  EXPECT_THAT(peers_sent("graft t"), SizeIs(3));
  EXPECT_EQ(agent_.next_deadline(), 2500u);
}

TEST_F(Routing, GossipGoesOutsideTheMeshForThreeHeartbeats) {
  configure({.d_lazy = 2, .max_ihave_length = 2});
  subscribe("t");
  for (int n = 1; n <= 7; ++n) join(n);
  for (const char* data : {"a", "b", "c"}) publish("t", data);
  for (int beat = 0; beat < 3; ++beat) {
    advance(1000);
    // Peers 1 to 4 form the mesh, so gossip goes to two of 5, 6 and 7. Three messages are cached,
    // but an ihave names at most 2.
    EXPECT_THAT(peers_sent("ihave t x2"), ElementsAre(testing::Ge(5), testing::Ge(5)));
  }
  advance(1000);
  EXPECT_THAT(peers_sent("ihave"), IsEmpty());
}

TEST_F(Routing, RequestsAreRationedPerHeartbeat) {
  configure({.max_ihave_length = 3,
             .max_ihave_messages_per_heartbeat = 2,
             .max_iwant_ids_per_heartbeat = 4});
  mesh_of(2);
  const ByteVec known = message("t", "a", 1);
  receive(1, known);
  forget_lines();

  // The entry for "u" is ignored and does not count. The next is cut to 3 ids, of which one is
  // known, so "a" and "b" are asked for. "d" comes from the second entry, and "e" falls to the
  // limit of 2.
  receive(1,
          ControlMessage{
              .ihave = {
                  {"u", {"u"}}, {"t", {id_of(known), "a", "b", "c"}}, {"t", {"d"}}, {"t", {"e"}}}});
  EXPECT_THAT(sent_to(1), ElementsAre("iwant a,b,d"));
  // "a" is already requested from peer 1. Three of the 4 ids for this heartbeat are spent, and the
  // budget is shared by all peers, so "f" is the last one.
  receive(2, ControlMessage{.ihave = {{"t", {"a", "f", "g"}}}});
  EXPECT_THAT(sent_to(2), ElementsAre("iwant f"));
  advance(1000);
  // After a heartbeat "a" may be asked for again, since peer 1 has not delivered it.
  receive(1, ControlMessage{.ihave = {{"t", {"a"}}}});
  EXPECT_THAT(sent_to(1), ElementsAre("iwant a"));
}

TEST_F(Routing, ServingIsRationedPerHeartbeatAndEndsWithTheHistory) {
  configure({.max_iwant_serves_per_heartbeat = 2});
  mesh_of(1);
  const ByteVec wire = message("t", "a", 1);
  const MessageId id = id_of(wire);
  receive(1, wire);
  for (int beat = 0; beat <= 5; ++beat) {
    // The known id is requested three times, across two entries, and served twice. The unknown one
    // gets no answer and uses up nothing.
    receive(1, ControlMessage{.iwant = {{{"unknown", id}}, {{id, id}}}});
    // After five heartbeats the message has left the history, so at beat 5 the expected list is
    // empty.
    EXPECT_EQ(sent_to(1), Lines(beat < 5 ? 2 : 0, "message a")) << beat;
    advance(1000);
  }
}

}  // namespace
}  // namespace corvane::pubsub
