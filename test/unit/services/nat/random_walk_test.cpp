// Peers that do anything at any time. The agent must not trip over an entry that a handler has
// erased, spin on a deadline, end an attempt twice or keep anything once everyone has gone.
#include <set>

#include "agent_fixture.h"
#include "core/split_mix64.h"

namespace corvane::nat {
namespace {

class RandomWalkTest : public AgentTest {
 protected:
  template <class Range>
  auto pick(const Range& range) {
    return *std::next(std::begin(range), random.next() % std::size(range));
  }

  /// Mostly what the protocol expects next, so that walks get far.
  ByteVec message_for(std::string_view protocol) {
    if (random.next() % 8 == 0) return pick(std::vector<ByteVec>{{0}, {9}, {0xff, 0xff, 1}});
    if (protocol == relay::kHopProtocol) return from_hex("04 0802 2864");
    if (protocol == autonat::kProtocol) return from_hex("06 0801 1a02 0864");
    if (protocol == relay::kStopProtocol) {
      return framed(relay::StopMessage{.peer = relay::Peer{remote.to_bytes()}});
    }
    return pick(std::vector{dcutr_connect({"/ip4/8.8.8.8/udp/5000/quic-v1"}), dcutr_sync()});
  }

  void step_on_stream() {
    std::erase_if(swarm.streams, [&](const auto& entry) {
      return swarm.connection(entry.second.peer) != entry.first.conn ||
             (entry.second.reset && !entry.second.negotiated);
    });
    if (swarm.streams.empty()) return;
    const StreamKey key = swarm.last_stream = pick(keys_of(swarm.streams));
    if (!stream(key).negotiated) {
      negotiate();
    } else if (stream(key).reset || stream(key).write_closed || random.next() % 10 == 0) {
      signal<SwarmEvent::StreamClosed>(key);
      swarm.streams.erase(key);
    } else {
      receive(key, message_for(stream(key).protocol));
    }
  }

  void step_on_dial() {
    if (swarm.dials.empty()) return;
    const FakeSwarm::Dial dial = swarm.dials.back();
    swarm.dials.pop_back();
    if (random.next() % 2) return establish(dial.target.peer_id(), *dial.connection);
    deliver(SwarmEvent::DialFailed{dial.target, *dial.connection, "refused"});
  }

  void step() {
    const PeerId peer = pick(std::vector{relay_id, other_relay.peer_id(), remote});
    const bool connected = swarm.connection(peer).has_value();
    const std::uint64_t choice = random.next() % 100;
    if (choice < 45) {
      step_on_stream();
    } else if (choice < 53) {
      step_on_dial();
    } else if (choice < 63) {
      if (connected && !swarm.readiness(peer)) identify(peer);
    } else if (choice < 73) {
      const ConnectionId circuit = std::exchange(swarm.last_circuit, {});
      if (circuit.is_circuit()) establish(remote, circuit, false);
    } else if (choice < 81) {
      if (connected) open_from(peer, peer == remote ? dcutr::kProtocol : relay::kStopProtocol);
    } else if (choice < 85) {
      agent->connect(swarm, ConnectId{++attempts}, remote, {.deadline = now + 30'000}, time());
    } else if (choice < 86) {
      agent->settled(swarm, ConnectId{attempts}, swarm.connection(remote), time());
    } else if (choice < 87) {
      establish(peer, swarm.new_connection(), false);
    } else if (choice < 89) {
      if (connected) disconnect(peer);
    } else if (choice < 90) {
      agent->resume(swarm, time());
    } else {
      advance(random.next() % 3'000);
    }
  }

  SplitMix64 random{1};
  std::uint64_t attempts = 0;
};

TEST_F(RandomWalkTest, TheAgentKeepsItsPromises) {
  config.relays.push_back(other_relay);
  config.max_circuits = kMaxU64;
  std::size_t failed_rounds = 0;
  for (int walk = 0; walk < 100; ++walk) {
    const bool housekeeping = walk % 2 == 1;
    config.autonat_servers = housekeeping ? config.relays : std::vector<PeerAddr>{};
    config.reservation_policy = housekeeping ? ReservationPolicy::Always : ReservationPolicy::Never;
    swarm = {};
    start();
    agent->set_listen_addrs({multiaddr("/ip4/8.8.4.4/udp/5000/quic-v1")});
    for (int steps = 0; steps < 500; ++steps) step();

    for (const PeerId& peer : keys_of(swarm.peers)) disconnect(peer);
    advance(60'000);
    EXPECT_EQ(agent->next_deadline().has_value(), housekeeping) << "walk " << walk;

    std::set<ConnectId> ended;
    while (const auto event = agent->poll_event()) {
      failed_rounds += event->is<NatEvent::HolePunchFailed>();
      if (!event->is<NatEvent::AttemptFailed, NatEvent::UpgradeStopped>()) continue;
      EXPECT_TRUE(ended.insert(*connect_id_of(*event)).second) << "walk " << walk;
    }
  }
  EXPECT_GT(failed_rounds, 0) << "the walks never got as far as hole punching";
}

}  // namespace
}  // namespace corvane::nat
