#include "engine/nat_driver.h"

#include <memory>
#include <vector>

#include "core/frame.h"
#include "support/hex.h"
#include "support/seeded_entropy.h"
#include "unit/engine/engine_fixture.h"

namespace corvane::test {
namespace {

using nat::NatEvent;
using swarm::SwarmEvent;

/// A driver on the real connection manager and circuit transport, and a relay played by hand.
class NatDriverTest : public testing::Test {
 protected:
  NatDriverTest() {
    for (swarm::SwarmCore* node : {&client, &server}) {
      node->state().add_protocol(relay::kHopProtocol).value();
      node->state().add_protocol(relay::kStopProtocol).value();
    }
  }

  void start(std::string_view relay_addr = "/ip4/10.0.0.2/tcp/1") {
    nat::NatConfig config{.relays = {peer_addr(relay_addr, server.local_peer())}};
    driver.emplace(nat::NatAgent(client.local_peer(), config), client, *circuits);
    run();
  }

  void run() {
    do {
      driver->resolved(names.take_answers(), clock.now());
      auto events = client.poll(clock.now());
      for (SwarmEvent& event : events.value()) {
        if (!driver->ingest(event, clock.now()) && stream_of(event)) ++leaked;
      }
      driver->tick(clock.now());
      driver->expand_parked(names, clock.now());
      while (auto event = driver->poll_agent_event()) reported.push_back(*event);

      events = server.poll(clock.now());
      for (SwarmEvent& event : events.value()) {
        if (event.is<SwarmEvent::StreamReady>()) stream = *stream_of(event);
        at_server.push_back(std::move(event));
      }
    } while (!network.is_idle() || circuits->next_deadline() == 0);
  }

  /// Each chunk arrives as an event of its own, and all of them in one step.
  void relay_writes(std::vector<ByteVec> chunks) {
    at_server.clear();
    for (ByteVec& chunk : chunks) {
      server.send_stream(client.local_peer(), stream.conn, stream.stream, std::move(chunk)).value();
    }
    run();
  }

  /// Announces a circuit whose dialer has already sent its multistream header and proposal.
  void announce_circuit(const PeerId& initiator) {
    server.open_stream(client.local_peer(), relay::kStopProtocol).value();
    run();
    ByteVec connect =
        encode_frame(relay::StopMessage{.peer = relay::Peer{initiator.to_bytes()}}.encode());
    append(connect, encode_frame(as_bytes("/multistream/1.0.0\n")));
    relay_writes({connect, encode_frame(as_bytes("/noise\n"))});
  }

  std::string read_by_relay() const {
    std::string text;
    for (const auto& event : only<SwarmEvent::StreamData>(at_server)) text += as_text(event.data);
    return text;
  }

  std::unique_ptr<Transport> client_transport() {
    auto inner = memory_transport(network, 1);
    wire = inner.get();
    auto outer = circuit::CircuitTransport::with_limits(std::move(inner), ed25519_key(1), {},
                                                        std::make_shared<SeededEntropy>());
    circuits = outer.value().get();
    return std::move(*outer);
  }

  ManualClock clock;
  MemoryNetwork network;
  MemoryTransport* wire;
  circuit::CircuitTransport* circuits;
  swarm::SwarmCore client = listening_swarm(1, client_transport());
  swarm::SwarmCore server = listening_swarm(2, memory_transport(network, 2));
  std::optional<engine::NatDriver> driver;
  ScriptedNames names;

  StreamKey stream;  // the relay's latest
  std::vector<SwarmEvent> at_server;
  std::vector<NatEvent> reported;
  int leaked = 0;  // stream events that the script would have seen
};

TEST_F(NatDriverTest, ANamedRelaysAddressIsAdvertisedWhileItHoldsTheReservation) {
  start("/dns4/relay.test/tcp/1");
  EXPECT_TRUE(wire->dialed().empty());
  names.answers.emplace("relay.test", std::vector<IpAddress>{Ipv4Address{{10, 0, 0, 2}}});
  run();

  relay_writes({from_hex("04 0802 2864"), ByteVec(1000)});
  EXPECT_TRUE(driver->take_addrs_changed());
  EXPECT_EQ(driver->advertised_addrs(),
            std::vector{multiaddr(
                fmt::format("/dns4/relay.test/tcp/1/p2p/{}/p2p-circuit", server.local_peer()))});
  EXPECT_EQ(leaked, 0);
  EXPECT_TRUE(wire->is_settled());

  driver->resume(clock.now());
  run();
  relay_writes({from_hex("04 0802 2864")});
  EXPECT_EQ(only<NatEvent::RelayReserved>(reported).size(), 2);
  EXPECT_FALSE(driver->take_addrs_changed());

  server.disconnect(client.local_peer()).value();
  run();
  EXPECT_TRUE(driver->take_addrs_changed());
  EXPECT_TRUE(driver->advertised_addrs().empty());
}

TEST_F(NatDriverTest, BridgeBytesOfTheStepOfThePromotionReachTheCircuitAndAreAcknowledgedOnce) {
  start();
  announce_circuit(numbered_peer(9));
  EXPECT_THAT(read_by_relay(), testing::EndsWith("/multistream/1.0.0\n\x07/noise\n"));
  EXPECT_EQ(circuits->circuit_slots(), 1);
  EXPECT_TRUE(wire->is_settled());
  EXPECT_EQ(leaked, 0);
}

TEST_F(NatDriverTest, ARefusedBridgeIsResetAndItsRemainingEventsAreSwallowed) {
  start();
  announce_circuit(server.local_peer());  // which has a direct connection
  EXPECT_EQ(only<SwarmEvent::StreamClosed>(at_server).size(), 1);
  EXPECT_EQ(circuits->circuit_slots(), 0);
  EXPECT_EQ(leaked, 0);
}

TEST_F(NatDriverTest, ACircuitThatDiesInItsHandshakeIsNotWaitedFor) {
  const auto grant = [&] { relay_writes({from_hex("04 0802 2864")}); };
  const auto reset_bridge = [&] {
    ASSERT_EQ(circuits->circuit_slots(), 1);
    server.reset_stream(client.local_peer(), stream.conn, stream.stream).value();
    run();
  };
  start();
  grant();
  const Deadline renewal = driver->agent().next_deadline();

  announce_circuit(numbered_peer(9));
  reset_bridge();
  EXPECT_EQ(driver->agent().next_deadline(), renewal);

  driver->connect(ConnectId{1}, numbered_peer(9), {}, clock.now());
  run();
  grant();
  reset_bridge();
  const auto failures = only<NatEvent::AttemptFailed>(reported);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_EQ(failures[0].error.text, "dial failed: promoted circuit closed");
}

TEST_F(NatDriverTest, AStreamGivenUpWhileItNegotiatesNeverSurfaces) {
  start();
  driver->connect(ConnectId{1}, numbered_peer(9), {}, clock.now());
  driver->cancel(ConnectId{1}, clock.now());
  run();
  EXPECT_EQ(leaked, 0);
  EXPECT_EQ(wire->stream_count(wire->connections().at(0)), 1) << "only the reservation's is left";
}

}  // namespace
}  // namespace corvane::test
