// The gossipsub driver between real routers and connection managers, over the in-memory transport.
#include "engine/gossipsub_driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/format.h"
#include "support/identities.h"
#include "support/memory_transport.h"
#include "support/seeded_entropy.h"
#include "swarm/swarm_builder.h"

namespace corvane::engine {
namespace {

using pubsub::GossipsubEvent;
using test::MemoryTransport;
using testing::ElementsAre;
using testing::IsEmpty;

/// Whether a node that advertises gossipsub also agrees to its streams.
enum class Serves : bool { No, Yes };

// One gossipsub router with its own swarm, driven without an Engine. The member order is needed:
// build_swarm() reads `key`, and the driver is built on `swarm`. turn() feeds swarm events to the
// driver and sorts what comes out into messages and failures.
struct GossipNode {
  GossipNode(test::MemoryNetwork& network, std::uint8_t n, Serves serves)
      : key(test::ed25519_key(n)),
        swarm(build_swarm(network, n, serves)),
        driver(pubsub::GossipsubAgent({}, key, 0, n), swarm) {
    EXPECT_TRUE(swarm.listen_on_bound_addrs());
    EXPECT_TRUE(driver.agent().subscribe("t", 0));
  }

  swarm::SwarmCore build_swarm(test::MemoryNetwork& network, int n, Serves serves) const {
    swarm::SwarmBuilder builder(key);
    if (serves == Serves::Yes) {
      builder.protocol(pubsub::kMeshsubV11);
    } else {
      // Advertised but not registered as served, so a peer sees gossipsub on offer and opens a
      // stream that this node won't agree to.
      builder.advertised_protocols.emplace_back(pubsub::kMeshsubV11);
    }
    // The window of 70,000 holds one of the 60,000-byte messages used below but not two, so a
    // sender of several has to wait for credit.
    auto transport = std::make_unique<MemoryTransport>(
        network, key.peer_id(),
        std::vector{test::multiaddr(fmt::format("/ip4/10.0.0.{}/tcp/1", n))},
        test::MemoryOptions{.window = 70'000});
    return builder.build_core(std::move(transport), std::make_shared<test::SeededEntropy>(n))
        .value();
  }

  MemoryTransport& transport() { return static_cast<MemoryTransport&>(swarm.transport()); }

  void turn(Millis now) {
    const auto events = swarm.poll({{}, now});
    for (const swarm::SwarmEvent& event : events.value()) {
      if (const auto* ready = event.as<swarm::SwarmEvent::StreamReady>()) {
        // Streams opened by the peer are skipped, because the tests need the one this node sends
        // on.
        if (ready->initiated_locally) sending = {ready->connection, ready->stream};
      }
      // The driver has to claim an event exactly when it concerns a stream, and leave the others
      // alone.
      EXPECT_EQ(driver.ingest(event, now), swarm::stream_of(event).has_value());
    }
    // Ticks after the events are in, so timers are judged on the newest state, and collects last
    // to catch what both steps produced.
    driver.tick(now);
    collect();
  }

  // Empties the driver's queue. Kinds other than messages and outbound failures are dropped.
  void collect() {
    while (const auto event = driver.poll_event()) {
      if (const auto* message = event->as<GossipsubEvent::Message>()) {
        messages.emplace_back(as_text(message->data.span()));
      } else if (const auto* failure = event->as<GossipsubEvent::GossipsubOutboundFailure>()) {
        failures.push_back(failure->reason);
      }
    }
  }

  Keypair key;
  swarm::SwarmCore swarm;
  GossipsubDriver driver;
  std::vector<std::string> messages;
  std::vector<std::string> failures;
  StreamKey sending;  // the latest stream that this node opened
};

// Two nodes on one network, where a dials b. The network is declared first so that it outlives
// both transports.
struct GossipPair {
  explicit GossipPair(Serves serves = Serves::Yes)
      : a(network, 1, Serves::Yes), b(network, 2, serves) {
    EXPECT_TRUE(a.swarm.dial(b.transport().peer_addr()));
    run_for(0);
  }

  // Moves the clock once, then alternates turns at that same instant until nothing is in flight or
  // queued. Passing 0 settles pending work without letting a timer advance.
  void run_for(Millis ms) {
    now += ms;
    do {
      a.turn(now);
      b.turn(now);
    } while (!network.is_idle() || a.swarm.state().has_queued_work() ||
             b.swarm.state().has_queued_work());
  }

  void publish(std::string_view data) {
    EXPECT_TRUE(a.driver.agent().publish("t", as_bytes(data), now));
    // Sends at once instead of at the next turn, so a test can see the result of the write before
    // the swarm is polled again.
    a.driver.pump(now);
  }

  test::MemoryNetwork network;
  GossipNode a;
  GossipNode b;
  Millis now = 0;
};

TEST(GossipsubDriver, CarriesMoreThanAWindowInOrderAndReturnsAllCredit) {
  GossipPair pair;
  std::vector<std::string> sent;
  // 26 messages of 60,000 bytes make 1,560,000 bytes, over 22 windows, and all are published
  // before b gets a turn.
  for (char fill = 'a'; fill <= 'z'; ++fill) pair.publish(sent.emplace_back(60'000, fill));
  pair.run_for(0);
  EXPECT_TRUE(pair.b.messages == sent);
  EXPECT_THAT(pair.a.failures, IsEmpty());
  EXPECT_TRUE(pair.b.transport().is_settled());
}

TEST(GossipsubDriver, AMessageWhoseWriteFailedGoesOutOnTheNextStream) {
  GossipPair pair;
  const TransportError error = TransportError::ConnectionNotFound{};
  // Armed before publishing, so the write made by pump() is the one that fails.
  pair.a.transport().fail_next(MemoryTransport::Op::Send, error);
  pair.publish("again");
  pair.run_for(1000);
  EXPECT_THAT(pair.a.failures, ElementsAre("send failed: " + to_string(error)));
  // Exactly one copy: the message is neither lost with the failed write nor sent twice.
  EXPECT_THAT(pair.b.messages, ElementsAre("again"));
}

TEST(GossipsubDriver, AStreamThatEndedBeforeTheRouterHeardOfItIsNoLongerActive) {
  GossipPair pair;
  const auto [connection, stream] = pair.a.sending;
  ASSERT_TRUE(pair.a.transport().close(connection));
  // The events are kept from the driver on purpose. The swarm now knows that the connection is
  // gone, while the router still believes in its stream.
  const auto unheard = pair.a.swarm.poll({{}, pair.now});
  ASSERT_TRUE(unheard);
  pair.publish("late");
  // Reads the failure directly, as no turn is needed to bring it out.
  pair.a.collect();
  EXPECT_THAT(pair.a.failures,
              ElementsAre(fmt::format("send failed: stream {} to {} is no longer active", stream,
                                      pair.b.key.peer_id())));
}

TEST(GossipsubDriver, APeerThatRefusesOrIgnoresTheStreamCostsOneStreamAtMost) {
  for (const bool ignores : {false, true}) {
    GossipPair pair(Serves::No);
    // The constructor has already run the pair, so the connection is up before b goes quiet.
    pair.b.transport().set_paused(ignores);
    for (int second = 0; second < 55; ++second) pair.run_for(1000);
    // Refusal and silence must look the same to the router: five timeouts in 55 simulated seconds,
    // so it keeps trying but not on every turn.
    EXPECT_EQ(pair.a.failures, std::vector<std::string>(5, "stream establishment timed out"));
    // Streams from failed attempts have to be gone by now, or they would pile up on the
    // connection.
    EXPECT_LE(pair.a.transport().stream_count(pair.a.transport().connections().at(0)), 1u);
  }
}

}  // namespace
}  // namespace corvane::engine
