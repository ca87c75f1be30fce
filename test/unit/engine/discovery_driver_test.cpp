/*
 * Runs three engines, a, b and hub, with gossipsub and peer discovery over the in-memory network.
 * The constructor installs the agents and then connects a and b to hub, so whatever a learns of b
 * has to come through hub. A test moves the clock with pass_beacon_interval() and then reads what
 * the engines queued for their host. Taking events empties the queue, so each check sees what was
 * queued since the last take.
 */
#include "engine/discovery_driver.h"

#include "unit/engine/engine_fixture.h"

namespace corvane::engine {
namespace {

using discovery::DiscoveryEvent;
using Event = EndpointEvent;
using test::MemoryTransport;
using test::only;
using testing::IsEmpty;

// Filters twice: first it unwraps the engine's Discovery events, then it keeps the reports of the
// wanted kind in their order.
template <class Kind>
std::vector<Kind> reported(const std::vector<Event>& events) {
  std::vector<DiscoveryEvent> reports;
  for (const auto& report : only<Event::Discovery>(events)) reports.push_back(report.event);
  return only<Kind>(reports);
}

/// `a` and `b` know only `hub`. Of the two, only `a` dials.
class DiscoveryTest : public test::EngineTest {
 protected:
  DiscoveryTest() {
    // The members' initialisers run before this body, so nodes already holds a, b and hub at
    // indices 0, 1 and 2. The key for a number is the one its swarm was built with.
    for (std::uint8_t number : {1, 2, 3}) {
      Engine& engine = nodes[number - 1]->engine;
      const Keypair key = test::ed25519_key(number);
      test::install_gossipsub(engine, number);
      // Needs the gossipsub driver from the line above, and comes before the discovery agents,
      // whose presence makes the topic reserved.
      engine.subscribe(topic, clock.now()).value();
      engine.install(discovery::PeerDiscoveryAgent::create(
                         key.peer_id(), {.auto_dial = number == 1, .dial_tie_break = false})
                         .value(),
                     discovery::BeaconAgent::create(key.public_key(), {}).value());
    }
    connect(a, hub);
    connect(b, hub);
  }

  /// Long enough for the mesh to form and for everyone's next beacon.
  void pass_beacon_interval() {
    // Ten steps of 1,000 ms with a run after each, so timers that fall due on the way are served
    // in turn rather than in one jump of 10,000 ms.
    for (int second = 0; second < 10; ++second) {
      clock.advance(1'000);
      run();
    }
  }

  const std::string topic = discovery::BeaconConfig{}.topic;
  // Declaration order matters: add_node() numbers nodes from 1, which makes a number 1, the one
  // that dials.
  test::EngineNode& a = add_node();
  test::EngineNode& b = add_node();
  test::EngineNode& hub = add_node();
};

TEST_F(DiscoveryTest, APeerIsFoundAndDialledWithoutBeaconsOrOutcomesReachingTheHost) {
  pass_beacon_interval();
  const auto events = a.take();
  EXPECT_EQ(reported<DiscoveryEvent::PeerDiscovered>(events).size(), 2u);
  // connect() already took a's event for hub, so the first connection left in the queue must be
  // the one discovery made.
  EXPECT_EQ(only<Event::ConnectionEstablished>(events).at(0).peer, b.peer());
  EXPECT_THAT(only<Event::ConnectSettled>(events), IsEmpty());
  EXPECT_THAT(only<Event::Gossipsub>(events), IsEmpty());
  EXPECT_GT(a.engine.driver_deadline(), clock.now_ms());
  for (const auto& known : a.engine.known_peers()) EXPECT_TRUE(known.connected);

  // The book's addresses serve a connect that brings none.
  a.engine.disconnect(b.peer()).value();
  run();
  // No address is given here, so a Direct outcome shows that b had learnt one for a.
  b.engine.connect({a.peer()}, b.names, clock.now());
  run();
  EXPECT_TRUE(only<Event::ConnectSettled>(b.take()).at(0).outcome.is<ConnectOutcome::Direct>());
}

TEST_F(DiscoveryTest, AFailedDialIsTheBooksToReport) {
  b.transport.set_incoming_dials(MemoryTransport::Dials::Refuse);
  pass_beacon_interval();
  const auto events = a.take();
  EXPECT_THAT(reported<DiscoveryEvent::DiscoveryDialFailed>(events).at(0).reason,
              testing::StartsWith("every route failed: "));
  EXPECT_THAT(only<Event::ConnectSettled>(events), IsEmpty());
}

TEST_F(DiscoveryTest, OnlyTheBeaconTopicIsReserved) {
  EXPECT_TRUE(a.engine.publish(topic, {}, clock.now()).error().is<GossipsubError::ReservedTopic>());
  EXPECT_TRUE(a.engine.unsubscribe(topic, clock.now()).error().is<GossipsubError::ReservedTopic>());
  a.engine.subscribe("news", clock.now()).value();
  run();
  hub.engine.publish("news", as_bytes("hello"), clock.now()).value();
  run();
  EXPECT_TRUE(test::are<Event::Gossipsub>(a.take()));
}

TEST_F(DiscoveryTest, OnceStoppedItCancelsItsDialsStartsNoneAndStillHidesItsTopic) {
  b.transport.set_incoming_dials(MemoryTransport::Dials::Ignore);
  pass_beacon_interval();
  // Drops what the first interval queued, so the outcome read below belongs to the time after the
  // stop.
  a.take();
  a.engine.stop_discovery(clock.now());
  // A dial would succeed from here on, so the missing path to b shows that none was started.
  b.transport.set_incoming_dials(MemoryTransport::Dials::Accept);
  pass_beacon_interval();
  EXPECT_TRUE(only<Event::ConnectSettled>(a.take()).at(0).outcome.is<ConnectOutcome::Cancelled>());
  EXPECT_FALSE(a.engine.path(b.peer()));

  // A new connection brings the peer's subscriptions.
  b.engine.connect({a.peer()}, b.names, clock.now());
  run();
  const auto events = a.take();
  EXPECT_EQ(only<Event::PeerReady>(events).size(), 1u);
  EXPECT_THAT(only<Event::Gossipsub>(events), IsEmpty());
}

}  // namespace
}  // namespace corvane::engine
