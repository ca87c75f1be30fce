/*
 * Follows connection attempts through a relay: dialling it, asking for a circuit with HOP, taking
 * over the bridge, and then replacing the circuit by a direct connection with DCUtR. The helpers
 * build on each other, so that `request_circuit` stops before the relay's answer,
 * `establish_circuit` goes on from there, and `run_round` plays the remote in one hole punching
 * round. Results are read as events, as closed connections and from the fake swarm. Assigning an
 * empty swarm starts a new scene, while the agent and the clock carry on.
 */
#include "agent_fixture.h"

namespace corvane::nat {
namespace {

constexpr ConnectId kId{7};
constexpr const char* kPunchAddr = "/ip4/8.8.8.8/udp/5000/quic-v1";

class AttemptTest : public AgentTest {
 protected:
  void connect(ConnectLegs legs = {}, ConnectId id = kId) {
    // Starts the agent late, so a test can change the config up to its first attempt.
    if (!agent) start();
    agent->connect(swarm, id, remote, legs, time());
  }

  /// Gets as far as a HOP CONNECT that awaits its answer.
  StreamKey request_circuit() {
    connect();
    complete_dial();
    return negotiate();
  }

  ConnectionId establish_circuit() {
    // A frame of 4 bytes: field 1 is 2, a status message, and field 5 is 0x64 = 100, the code for
    // OK.
    receive(request_circuit(), from_hex("04 0802 2864"));
    establish(remote, swarm.last_circuit, false);
    return swarm.last_circuit;
  }

  /// Plays the remote's side of one round up to its SYNC.
  void run_round(const char* addr = kPunchAddr) {
    const StreamKey key = open_from(remote, dcutr::kProtocol);
    receive(key, dcutr_connect({addr}));
    receive(key, dcutr_sync());
  }

  std::string failure() { return event<NatEvent::AttemptFailed>().error.text; }

  std::string timeout(std::string_view stage, Millis ms) {
    // The text shows the same number twice, as elapsed time and as budget, so it fits only stages
    // that use up their whole budget.
    return fmt::format("{0} timed out after {1} ms (budget {1} ms) at relay {2}", stage, ms,
                       relay_id);
  }
};

TEST_F(AttemptTest, DirectDialsGetAHeadStartUnlessRelayingIsForced) {
  connect({.direct_pending = true});
  // Direct dials have 200 ms to themselves: nothing at 199, the relay leg at 200.
  advance(199);
  EXPECT_TRUE(swarm.dials.empty());
  advance(1);
  EXPECT_EQ(event<NatEvent::RelayLegStarted>().relay, relay_addr);

  config.force_relay = true;
  // The running agent was built from the earlier config, so a new one is needed. The swarm keeps
  // its first dial, and the second comes at once, without the 200 ms.
  start();
  connect({.direct_pending = true});
  EXPECT_EQ(swarm.dials.size(), 2);
}

TEST_F(AttemptTest, TriesNamedRelaysFirstAndEachRelaysAddressesTogether) {
  const PeerAddr second_addr = peer_addr("/ip4/9.0.0.1/tcp/4001", relay_id);
  const PeerAddr named = peer_addr("/ip4/9.0.0.3/tcp/4001", numbered_peer(3));
  // The list mixes two addresses of one relay with other relays and a repeat. The relay named in
  // the target address comes first although it is listed last, the two addresses of `relay_id`
  // move together, and the repeat is dropped, which leaves four legs.
  config.relays = {relay_addr, other_relay, second_addr, relay_addr, named};
  swarm.refuse_dials = true;
  connect({.target_addrs = {named.to_multiaddr().with(Protocol::P2pCircuit{})}});

  std::vector<PeerAddr> order;
  for (const auto& failed : events<NatEvent::RelayLegFailed>()) order.push_back(failed.relay);
  EXPECT_EQ(order, (std::vector{named, relay_addr, second_addr, other_relay}));
  EXPECT_TRUE(failure().starts_with("dial failed: "));
  EXPECT_FALSE(agent->next_deadline());
}

TEST_F(AttemptTest, AddressesOfOneRelayShareItsBudgetWithinTheAttemptsDeadline) {
  config.relays = {relay_addr, peer_addr("/ip4/9.0.0.1/tcp/1", relay_id),
                   peer_addr("/ip4/9.0.0.1/tcp/2", relay_id), other_relay};
  // The 12'000 ms are divided among the three addresses of the first relay, 4'000 each. After the
  // failure at 1'000, the remaining 11'000 are split between two, so the next deadline is 1'000 +
  // 5'500 = 6'500.
  connect({.deadline = 12'000});
  EXPECT_EQ(agent->next_deadline(), 4'000);
  advance(1'000);
  fail_dial();
  EXPECT_EQ(event<NatEvent::RelayLegFailed>().error.text, "dial failed: refused");
  EXPECT_EQ(agent->next_deadline(), 6'500);

  advance(11'000);
  EXPECT_EQ(failure(), timeout("relay dial", 5'500));
  // The addresses of the first relay use up the whole time, so `other_relay` is not started.
  EXPECT_EQ(events<NatEvent::RelayLegStarted>().size(), 3);
}

TEST_F(AttemptTest, EachStageTimesOutUnderItsNameAndLeavesNothingOpen) {
  connect();
  complete_dial();
  advance(12'000);
  EXPECT_EQ(failure(), timeout("HOP negotiation", 12'000));
  EXPECT_TRUE(stream(swarm.last_stream).reset);

  // The relay is still connected, so this attempt opens its stream without a dial. The id can be
  // used again because the earlier attempt has ended.
  connect();
  const StreamKey hop = negotiate();
  advance(12'000);
  EXPECT_EQ(failure(), timeout("HOP status", 12'000));
  EXPECT_TRUE(stream(hop).reset);
  // The close of a stream that was already reset is still claimed by the agent.
  EXPECT_TRUE(signal<SwarmEvent::StreamClosed>(hop));

  connect();
  receive(negotiate(), from_hex("04 0802 2864"));
  advance(12'000);
  EXPECT_EQ(failure(), timeout("circuit handshake", 12'000));
  EXPECT_EQ(closed_connections(), std::vector{swarm.last_circuit});
}

TEST_F(AttemptTest, EveryWayARelayFailsHasItsText) {
  // The codes are varints: cc 01 is 0x4c + 128 = 204. The frame 00 is complete but empty, so the
  // message lacks its type.
  const std::pair<std::function<void(StreamKey)>, const char*> cases[] = {
      {[&](StreamKey hop) { receive(hop, from_hex("05 0802 28cc01")); },
       "relay refused: NoReservation: NO_RESERVATION (204)"},
      {[&](StreamKey hop) { receive(hop, from_hex("00")); },
       "protocol error: malformed relay message: required `type` field missing"},
      {[&](StreamKey hop) { signal<SwarmEvent::StreamClosed>(hop); },
       "protocol error: HOP stream closed before the circuit was bridged"},
      {[&](StreamKey) { disconnect(relay_id); }, "dial failed: relay connection closed"},
      {[&](StreamKey hop) {
         swarm.promote_error = {PromoteError::Kind::IdsExhausted, "no more"};
         receive(hop, from_hex("04 0802 2864"));
       },
       "protocol error: bridge promotion failed: no more"},
  };
  for (const auto& [provoke, text] : cases) {
    // The agent is kept while the connections vanish without an event, so every case also shows
    // that the failed attempt before it does not hinder a new dial.
    swarm = {};
    provoke(request_circuit());
    EXPECT_EQ(failure(), text);
  }

  swarm = {};
  connect();
  complete_dial({});
  EXPECT_EQ(failure(), "protocol error: relay does not advertise the HOP protocol");
}

TEST_F(AttemptTest, ARequestThatAwaitsItsAnswerCountsAgainstTheCap) {
  config.relays.push_back(other_relay);
  config.max_circuits = 1;
  request_circuit();
  // This attempt uses the open relay connection. The first request has no answer yet but already
  // fills the limit of one, so the attempt fails, and the second relay is not dialled.
  connect({}, ConnectId{8});
  negotiate();
  EXPECT_EQ(failure(), "circuits exhausted");
  EXPECT_EQ(swarm.dials.size(), 1);
}

TEST_F(AttemptTest, AttemptsShareOneRelayDialAndTakeOverWhenItEnds) {
  for (const ConnectId id : {ConnectId{1}, ConnectId{2}, ConnectId{3}}) connect({}, id);
  EXPECT_EQ(swarm.dials.size(), 1);

  // The failure ends attempt 1, which owned the dial. Attempt 2 then dials for itself, and when it
  // is cancelled its dial is closed and attempt 3 makes the third.
  fail_dial();
  EXPECT_EQ(event<NatEvent::AttemptFailed>().connect_id, ConnectId{1});
  ASSERT_EQ(swarm.dials.size(), 2);

  agent->cancel(swarm, ConnectId{2}, time());
  EXPECT_EQ(closed_connections(), std::vector{*swarm.dials[1].connection});
  EXPECT_EQ(swarm.dials.size(), 3);
}

TEST_F(AttemptTest, ANamedRelayIsDialledOnlyWhileItsAttemptWaits) {
  // A relay with a DNS name is dialled later, once the name is resolved. The token lets the
  // resolver ask whether the dial is still wanted, which it is not after the cancel.
  config.relays = {peer_addr("/dns4/relay.test/tcp/1", relay_id)};
  connect();
  agent->cancel(swarm, kId, time());
  EXPECT_FALSE(agent->deferred_dial_wanted(swarm.dials.at(0).token, time()));

  connect();
  const NatToken token = swarm.dials.at(1).token;
  EXPECT_TRUE(agent->deferred_dial_wanted(token, time()));
  agent->dial_result(swarm, token, fail(std::string("no such name")), time());
  EXPECT_EQ(failure(), "dial failed: no such name");
}

TEST_F(AttemptTest, TheBridgeIsHandedOverWithTheBytesBehindTheStatus) {
  const StreamKey hop = request_circuit();
  // A frame of 10 bytes: type 1, then a peer of 6 bytes holding the id 00 02 00 64. That is an
  // identity hash of two bytes with the value 0x64 = 100, the number of `remote`.
  EXPECT_EQ(stream(hop).written, from_hex("0a 0801 1206 0a04 00020064"));
  // The last three bytes arrive together with the status but belong to the circuit, so they must
  // be handed over and not dropped with the frame.
  receive(hop, from_hex("04 0802 2864 c0ffee"));

  const BridgeHandoff& handoff = swarm.handoffs.at(0);
  EXPECT_EQ(handoff.bridge, hop);
  EXPECT_EQ(handoff.remote_peer, remote);
  EXPECT_EQ(handoff.role, circuit::BridgeRole::Dialer);
  EXPECT_EQ(test::to_hex(handoff.received), "c0ffee");
}

TEST_F(AttemptTest, APunchedDialReplacesTheCircuit) {
  const ConnectionId circuit = establish_circuit();
  EXPECT_EQ(event<NatEvent::AttemptPathEstablished>().path, PathKind(PathKind::Relayed{relay_id}));
  // These must come before the round, because the reply to the remote's CONNECT carries the
  // observed address.
  observe_as(relay_id, "/ip4/7.7.7.7/udp/7000/quic-v1");
  observe_as(relay_id, "/ip6/2606::1/udp/7000/quic-v1");  // not the connection's family
  observe_as(remote, "/ip4/6.6.6.6/udp/6000/quic-v1");    // not a peer that the user chose

  run_round();
  EXPECT_EQ(stream(swarm.last_stream).written, dcutr_connect({"/ip4/7.7.7.7/udp/7000/quic-v1"}));
  EXPECT_EQ(swarm.dials.back().target, peer_addr(kPunchAddr, remote));

  complete_dial();
  const auto upgrade = event<NatEvent::PathUpgraded>();
  EXPECT_TRUE(upgrade.to.is<PathKind::Punched>());
  EXPECT_EQ(upgrade.old_connection, circuit);
  EXPECT_TRUE(agent->is_punched(upgrade.new_connection));
  EXPECT_EQ(closed_connections(), std::vector{circuit});
}

TEST_F(AttemptTest, ThreeFailedRoundsLeaveTheCircuitOpen) {
  const ConnectionId circuit = establish_circuit();
  // A private address cannot be dialled, so round 1 ends without a dial. Rounds 2 and 3 each dial
  // once, which is why the connections closed at the end are dials 1 and 2; dial 0 went to the
  // relay.
  run_round("/ip4/10.0.0.1/udp/5000/quic-v1");
  run_round();
  run_round();
  advance(3'000);

  std::vector<std::string> reasons;
  for (const auto& failed : events<NatEvent::HolePunchFailed>()) {
    reasons.push_back(fmt::format("{}: {}", failed.round, failed.reason));
  }
  EXPECT_EQ(reasons,
            (std::vector<std::string>{"1: no dialable remote addresses in DCUtR CONNECT",
                                      "2: the remote started the next round",
                                      "3: hole punch window elapsed without a direct connection"}));
  EXPECT_TRUE(event<NatEvent::UpgradeStopped>().reason.is<UpgradeStop::RoundsExhausted>());
  EXPECT_EQ(closed_connections(),
            (std::vector{*swarm.dials.at(1).connection, *swarm.dials.at(2).connection}));

  // A direct connection that comes later is still reported in the attempt's name, once.
  establish(remote, swarm.new_connection(), false);
  const auto upgrade = event<NatEvent::PathUpgraded>();
  EXPECT_EQ(upgrade.old_connection, circuit);
  EXPECT_TRUE(upgrade.to.is<PathKind::Direct>());
}

TEST_F(AttemptTest, TheUpgradeStopsWhenTheRemoteDoesNotPlayItsPart) {
  // The first argument only passes the expected reason as a type. With a time given, the upgrade
  // must still be running one millisecond earlier. In every case the circuit stays open.
  const auto stops = [&]<class Reason>(Reason, Millis after, auto provoke) {
    swarm = {};
    establish_circuit();
    provoke();
    if (after > 0) {
      advance(after - 1);
      EXPECT_TRUE(events<NatEvent::UpgradeStopped>().empty());
      advance(1);
    }
    EXPECT_TRUE(event<NatEvent::UpgradeStopped>().reason.is<Reason>());
    EXPECT_TRUE(closed_connections().empty());
  };
  // The first four cases go one step further each time: the remote lacks the protocol, has it but
  // opens no stream, opens one but stays silent, or closes it before SYNC. After the failed round
  // the agent waits 20'000 ms for another.
  stops(UpgradeStop::RemoteLacksDcutr{}, 0, [&] { identify(remote, {}); });
  stops(UpgradeStop::NoRemoteDcutr{}, 10'000, [&] { identify(remote); });
  stops(UpgradeStop::RoundTimedOut{}, 10'000, [&] { open_from(remote, dcutr::kProtocol); });
  stops(UpgradeStop::WindowElapsed{}, 20'000, [&] {
    signal<SwarmEvent::StreamRemoteWriteClosed>(open_from(remote, dcutr::kProtocol));
    EXPECT_EQ(event<NatEvent::HolePunchFailed>().reason, "DCUtR stream closed before SYNC");
  });
  stops(UpgradeStop::Superseded{}, 0, [&] {
    // The remote comes in through the relay itself, and its new circuit takes the place of the one
    // being upgraded.
    receive(open_from(relay_id, relay::kStopProtocol),
            framed(relay::StopMessage{.peer = relay::Peer{remote.to_bytes()}}));
    establish(remote, swarm.last_circuit, false);
  });
}

TEST_F(AttemptTest, APunchOutlivesItsCircuitUntilItsDeadline) {
  establish_circuit();
  run_round();
  disconnect(remote);
  // The lost circuit does not end the attempt while a punch is under way. That has until 3'000 ms,
  // and then the round and the attempt fail together, the latter with the loss of the circuit as
  // its reason.
  advance(2'999);
  EXPECT_TRUE(events<NatEvent::AttemptFailed>().empty());
  advance(1);
  EXPECT_EQ(event<NatEvent::HolePunchFailed>().round, 1);
  EXPECT_EQ(failure(), "dial failed: promoted circuit closed");
}

TEST_F(AttemptTest, TheCircuitSurvivesOnlyASettlementOnItself) {
  const ConnectionId kept = establish_circuit();
  agent->settled(swarm, kId, kept, time());
  EXPECT_TRUE(closed_connections().empty());
  // After settling, the upgrade is over, so a hole punching stream from the remote is reset.
  EXPECT_TRUE(stream(open_from(remote, dcutr::kProtocol)).reset);

  swarm = {};
  const ConnectionId circuit = establish_circuit();
  run_round("/ip4/10.0.0.1/udp/5000/quic-v1");
  // Settled without this connection, the attempt closes its circuit. The round in progress
  // produces no failure event, and no timer is left behind.
  agent->settled(swarm, kId, std::nullopt, time());
  EXPECT_EQ(closed_connections(), std::vector{circuit});
  EXPECT_TRUE(events<NatEvent::HolePunchFailed>().empty());
  EXPECT_FALSE(agent->next_deadline());
}

}  // namespace
}  // namespace corvane::nat
