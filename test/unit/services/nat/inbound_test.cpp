#include "agent_fixture.h"

namespace corvane::nat {
namespace {

class InboundTest : public AgentTest {
 protected:
  StreamKey open_stop() {
    if (!agent) start();
    if (!swarm.connection(relay_id)) establish(relay_id, swarm.new_connection());
    return open_from(relay_id, relay::kStopProtocol);
  }

  StreamKey announce(ByteVec initiator) {
    const StreamKey stop = open_stop();
    receive(stop, framed(relay::StopMessage{.peer = relay::Peer{std::move(initiator)}}));
    return stop;
  }

  ConnectionId establish_circuit() {
    announce(remote.to_bytes());
    establish(remote, swarm.last_circuit, false);
    return swarm.last_circuit;
  }

  static ByteVec reply() { return dcutr_connect({"/ip4/8.8.8.8/udp/5000/quic-v1"}); }

  std::size_t punches() { return actions<NatAction::Punch>().size(); }
};

TEST_F(InboundTest, StreamsThatNobodyAskedForAreResetAndSwallowed) {
  start();
  establish(remote, swarm.new_connection(), false);
  for (const auto protocol :
       {relay::kStopProtocol, relay::kHopProtocol, dcutr::kProtocol, autonat::kProtocol}) {
    const StreamKey key = open_from(remote, protocol);
    EXPECT_TRUE(stream(key).reset) << protocol;
    EXPECT_TRUE(receive(key, {1}));
    EXPECT_TRUE(signal<SwarmEvent::StreamClosed>(key));
    EXPECT_FALSE(receive(key, {1})) << "its entry outlived it";
  }
  EXPECT_FALSE(deliver(
      SwarmEvent::StreamReady{remote, *swarm.connection(remote), StreamId{99}, "/app", false}));
}

TEST_F(InboundTest, ABadInitiatorAndTheCircuitCapAreRefusedWithTheirStatus) {
  config.max_circuits = 1;
  EXPECT_EQ(stream(announce({0xff})).written, from_hex("05 0801 209003"));
  EXPECT_EQ(stream(announce(remote.to_bytes())).written, from_hex("04 0801 2064"));

  const StreamKey refused = announce(numbered_peer(101).to_bytes());
  EXPECT_EQ(stream(refused).written, from_hex("05 0801 20c901"));
  EXPECT_TRUE(stream(refused).write_closed);
  EXPECT_TRUE(receive(refused, {1}));
  EXPECT_EQ(swarm.handoffs.size(), 1);
}

TEST_F(InboundTest, AStatusThatTheStreamDidNotTakeGoesWithTheBridge) {
  const StreamKey stop = open_stop();
  stream(stop).room = 2;
  receive(stop, from_hex("0a 0800 1206 0a04 00020064 beef"));

  const BridgeHandoff& handoff = swarm.handoffs.at(0);
  EXPECT_EQ(handoff.remote_peer, remote);
  EXPECT_EQ(handoff.role, circuit::BridgeRole::Listener);
  EXPECT_EQ(test::to_hex(handoff.unsent), "012064");
  EXPECT_EQ(test::to_hex(handoff.received), "beef");
}

TEST_F(InboundTest, ASilentRelayAndAStalledHandshakeTimeOut) {
  const StreamKey silent = open_stop();
  announce(remote.to_bytes());
  advance(12'000);
  EXPECT_TRUE(stream(silent).reset);
  advance(7'999);
  EXPECT_TRUE(closed_connections().empty());
  advance(1);
  EXPECT_EQ(closed_connections(), std::vector{swarm.last_circuit});
  EXPECT_FALSE(agent->next_deadline());
}

TEST_F(InboundTest, TheBlastStartsHalfARoundTripAfterTheSyncAndEndsInTheNextRound) {
  establish_circuit();
  EXPECT_EQ(event<NatEvent::InboundPathEstablished>().path, PathKind(PathKind::Relayed{relay_id}));

  // The round trip counts from when the CONNECT left, not from when it was written.
  stream(swarm.last_stream).room = 0;
  const StreamKey first = negotiate();
  advance(500);
  stream(first).room = 100;
  signal<SwarmEvent::StreamWritable>(first);
  advance(151);
  receive(first, reply());
  EXPECT_EQ(stream(first).written, from_hex("020864 0308ac02"));

  advance(75);
  EXPECT_EQ(punches(), 0);
  advance(1);
  EXPECT_EQ(punches(), 1);
  now += 450;  // a late tick catches up
  advance(0);
  EXPECT_EQ(punches(), 4);
  advance(2'549);
  EXPECT_EQ(swarm.last_stream, first);
  advance(1);
  EXPECT_EQ(punches(), 26);
  EXPECT_NE(swarm.last_stream, first);
}

TEST_F(InboundTest, TheRemotesDialIsPunchedAndEndsTheBlast) {
  const ConnectionId circuit = establish_circuit();
  receive(negotiate(), reply());
  EXPECT_EQ(punches(), 1);

  const ConnectionId direct = swarm.new_connection();
  establish(remote, direct, false);
  EXPECT_EQ(event<NatEvent::InboundDirectUpgrade>().old_connection, circuit);
  EXPECT_TRUE(agent->is_punched(direct));

  advance(20'000);
  EXPECT_EQ(punches(), 0);
  const ConnectionId later = swarm.new_connection();
  establish(remote, later, false);
  EXPECT_FALSE(agent->is_punched(later));
  EXPECT_TRUE(events<NatEvent::InboundDirectUpgrade>().empty());
}

TEST_F(InboundTest, RoundsEndWithTheWindowOrAfterTheThird) {
  establish_circuit();
  advance(20'000);
  EXPECT_EQ(swarm.streams.size(), 1 + 2);
  EXPECT_TRUE(stream(swarm.last_stream).reset);
  EXPECT_FALSE(agent->next_deadline());

  swarm = {};
  establish_circuit();
  for (int round = 0; round < 3; ++round) receive(negotiate(), dcutr_sync());
  EXPECT_EQ(swarm.streams.size(), 1 + 3);
  EXPECT_FALSE(agent->next_deadline());
  EXPECT_TRUE(closed_connections().empty());

  establish(remote, swarm.new_connection(), false);
  EXPECT_EQ(event<NatEvent::InboundDirectUpgrade>().old_connection, swarm.last_circuit);
}

TEST_F(InboundTest, ForcedRelayingNeverPunches) {
  config.force_relay = true;
  establish_circuit();
  EXPECT_EQ(swarm.streams.size(), 1);
  EXPECT_FALSE(agent->next_deadline());
}

TEST_F(InboundTest, FailedPunchesAreReportedOncePerRound) {
  start();
  for (const std::uint32_t round : {1, 1, 2, 2}) {
    agent->punch_send_failed({.peer = remote, .round = round}, "unreachable");
  }
  EXPECT_EQ(events<NatEvent::InboundHolePunchSendFailed>().size(), 2);
}

}  // namespace
}  // namespace corvane::nat
