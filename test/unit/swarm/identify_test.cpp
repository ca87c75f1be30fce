/*
 * Checks what a node tells a peer about itself over identify and what it does with the record it
 * gets back. Tests between two nodes look at a finished exchange, while tests with a RawPeer write
 * the answer by hand so that it can be late, cut short or wrong. After accept() the node's
 * identify stream still waits for an answer, which the test sends on last_incoming or through
 * answer_identify(); connect() returns with the exchange done and its events taken. Results are
 * compared as text lines from take(), in the order they happened.
 */
#include "swarm_fixture.h"

namespace corvane::test {
namespace {

using Identify = SwarmTest;
using identify::IdentifyMessage;

constexpr std::string_view kIdentify = "/ipfs/id/1.0.0";

TEST_F(Identify, ReportsOurKeyAddressesAndProtocolsAndWhereWeSeeThePeer) {
  Node& a = add_node();
  Node& b = add_node([](SwarmBuilder& builder) { builder.protocol(kEcho).agent_version = "b/1"; });
  const Multiaddr bound = b.transport.peer_addr().transport_addr();
  const Multiaddr external = multiaddr("/dns4/b.example/tcp/2");
  run();
  // The record must leave out the unspecified address, list the bound one once, and put it first
  // although it is passed last.
  b.core.set_advertised_addrs({multiaddr("/ip6/::/tcp/1"), external, bound});
  // A protocol added for inbound use alone must not show up in the advertised list expected below.
  b.state().add_inbound_protocol("/unlisted").value();
  connect(a, b);

  const IdentifyMessage expected{ed25519_key(2).public_key().encode_protobuf(),
                                 {bound.to_bytes(), external.to_bytes()},
                                 {"/ipfs/id/1.0.0", "/ipfs/ping/1.0.0", "/echo/1"},
                                 a.transport.peer_addr().transport_addr().to_bytes(),
                                 "corvane/0.1.0",
                                 "b/1"};
  EXPECT_EQ(*a.state().peer_readiness(b.id).value().message, expected);
}

// A full record does not count until the peer finishes the stream: the same bytes time out under
// Wait and fail as closed under Reset. Malformed answers under Wait fail at once, without waiting
// for the end of the stream.
TEST_F(Identify, EveryBadAnswerFailsItAndClosesTheConnectionForThatReason) {
  enum class Then { Wait, Finish, Reset };
  struct Case {
    std::string answer;
    Then then;
    std::string failure;
  };
  const std::string agreed = opening(kIdentify);
  const std::string empty_record(1, '\0');
  const Case cases[] = {
      {"", Then::Wait, "identify timed out"},
      {agreed + empty_record, Then::Wait, "identify timed out"},
      {opening("na"), Then::Wait, "identify rejected by the peer"},
      {"", Then::Finish, "identify stream closed before the reply"},
      {"", Then::Reset, "identify stream closed before the reply"},
      {agreed + empty_record, Then::Reset, "identify stream closed before the reply"},
      {opening("/other"), Then::Wait, "identify reply malformed"},
      {agreed, Then::Finish, "identify reply malformed"},
      {agreed + "\x81\x40", Then::Wait, "identify reply malformed"},
      {agreed + "\x03\x2a\x01\xff", Then::Finish, "identify reply malformed"},
  };
  for (const auto& [answer, then, failure] : cases) {
    SCOPED_TRACE(testing::PrintToString(answer));
    // A new pair for each case keeps the connection number at 1 and leaves nothing over from the
    // case before.
    Node& node = add_node();
    RawPeer& peer = add_raw_peer();
    accept(node, peer);
    peer.send(peer.last_incoming, answer);
    if (then == Then::Finish) peer.finish(peer.last_incoming);
    if (then == Then::Reset) peer.reset(peer.last_incoming);
    advance(29'999);
    // One millisecond before the 30000 ms limit, a peer that is merely slow is still connected;
    // the other failures have closed the connection by now.
    EXPECT_EQ(node.state().is_peer_connected(peer.id), failure == "identify timed out");
    advance(1);
    EXPECT_THAT(node.take(), ElementsAre("established 1 in", failure, "closed 1: " + failure));
    EXPECT_TRUE(node.transport.is_settled());
    EXPECT_EQ(node.core.next_deadline(), std::nullopt);
  }
}

TEST_F(Identify, FailsWhenItsStreamCannotBeOpened) {
  Node& node = add_node({}, {.max_streams = 0});
  accept(node, add_raw_peer());
  EXPECT_THAT(node.take(), ElementsAre("established 1 in", "identify stream failed to open",
                                       "closed 1: identify stream failed to open"));
}

TEST_F(Identify, ARecordThatComesAfterTheFailureIsDropped) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  accept(node, peer);
  // With the close refused once, the connection outlives its timeout, so the record sent
  // afterwards still reaches the node. It must neither raise an event nor be stored.
  node.transport.fail_next(Op::Close, TransportError::Poll{"no"});
  advance(30'000);
  answer_identify(peer, {});
  EXPECT_THAT(node.take(),
              ElementsAre("established 1 in", "identify timed out",
                          "[transport] close on connection tcp/ip4#1 failed: poll error: no"));
  EXPECT_EQ(node.state().peer_info(peer.id), nullptr);
}

TEST_F(Identify, AKeyThatIsNotThePeersIsDroppedAndTheRestKept) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  accept(node, peer);
  IdentifyMessage record;
  record.agent_version = "impostor/1";
  IdentifyMessage claimed = record;
  // This is a well-formed key of somebody else, so the node expects a mismatch with the peer's id.
  // What it reports and stores equals the record without a key, agent version included.
  claimed.public_key = ed25519_key(99).public_key().encode_protobuf();
  answer_identify(peer, claimed);

  EXPECT_EQ(std::get<SwarmEvent::IdentifyReceived>(node.events.at(1)).message, record);
  EXPECT_EQ(*node.state().peer_info(peer.id), record);
  EXPECT_THAT(node.take(), ElementsAre("established 1 in", "identified 1", "peer ready 1"));
}

TEST_F(Identify, AnswersOneStreamOfAPeerAtATime) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  connect(peer, node);
  // Bytes after the proposal do not disturb the answer. The second stream arrives while the first
  // is still registered, and is closed with an error.
  const StreamId first = peer.open(opening(kIdentify) + "ignored");
  const StreamId second = peer.open(opening(kIdentify));
  run();
  EXPECT_TRUE(peer.streams[first].finished && peer.streams[second].closed);
  EXPECT_THAT(node.take(),
              ElementsAre(fmt::format("[identify stream] identify responder error: identify stream "
                                      "already registered for peer {}",
                                      peer.id)));
  // The node finished its own side long ago, but the registration lasts until the peer finishes
  // too. After that a third stream gets the same bytes as the first.
  peer.finish(first);
  const StreamId third = peer.open(opening(kIdentify));
  run();
  EXPECT_EQ(peer.streams[third].received, peer.streams[first].received);
  EXPECT_TRUE(node.transport.is_settled());
}

TEST_F(Identify, AProtocolTooLongToNegotiateIsRefusedSoThatPeersStillGetOurRecord) {
  Node& a = add_node();
  Node& b = add_node();
  // 1023 bytes is the longest identifier accepted, and it must then travel in the record; 1024 is
  // the first length refused.
  const std::string longest(1023, 'l');
  const auto too_long = [](std::size_t len) {
    return fmt::format(
        "a protocol identifier of {} bytes is longer than the 1023 bytes that negotiation allows",
        len);
  };
  swarm::SwarmState& state = b.state();
  EXPECT_EQ(outcome(state.add_protocol(longest)), "ok");
  for (const std::size_t len : {1024, 70'000}) {
    const std::string id(len, 'z');
    EXPECT_EQ(outcome(state.add_protocol(id)), too_long(len));
    EXPECT_EQ(outcome(state.add_inbound_protocol(id)), too_long(len));
    EXPECT_EQ(outcome(state.add_outbound_protocol(id)), too_long(len));
    EXPECT_EQ(outcome(state.add_advertised_protocol(id)), too_long(len));
  }
  SwarmBuilder builder(ed25519_key(9));
  // The builder call chains and returns no error of its own, so the refusal comes out of
  // build_core().
  builder.protocol(std::string(1024, 'z'));
  EXPECT_EQ(outcome(builder.build_core(nullptr, nullptr)), too_long(1024));

  connect(a, b);
  EXPECT_THAT(a.state().peer_readiness(b.id).value().message->protocols,
              ElementsAre("/ipfs/id/1.0.0", "/ipfs/ping/1.0.0", "/echo/1", longest));
}

}  // namespace
}  // namespace corvane::test
