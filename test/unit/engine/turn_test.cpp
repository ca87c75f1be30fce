#include "unit/engine/engine_fixture.h"

namespace corvane::engine {
namespace {

using Event = EndpointEvent;
using test::are;
using test::only;

class TurnTest : public test::EngineTest {
 protected:
  test::EngineNode& a = add_node();
  test::EngineNode& b = add_node();
};

TEST_F(TurnTest, AConnectReportsItsConnectionBeforeItsOutcome) {
  const ConnectId id =
      a.engine.connect({b.peer(), {b.transport.peer_addr()}}, a.names, clock.now());
  EXPECT_FALSE(a.engine.path(b.peer()));
  EXPECT_EQ(a.engine.driver_deadline(), kDefaultConnectTimeoutMs);
  run();
  const auto events = a.take();
  ASSERT_TRUE((are<Event::ConnectionEstablished, Event::ConnectSettled, Event::IdentifyReceived,
                   Event::PeerReady>(events)));
  const auto settled = only<Event::ConnectSettled>(events).at(0);
  EXPECT_EQ(settled.connect_id, id);
  EXPECT_EQ(a.engine.driver_deadline(), std::nullopt);

  const auto info = a.engine.connection_info(connection_of(settled.outcome).value()).value();
  EXPECT_EQ(info.peer, b.peer());
  EXPECT_EQ(info.remote_addr, b.transport.peer_addr().transport_addr());
  EXPECT_TRUE(info.path.is<PathKind::Direct>());
  EXPECT_THAT(info.ready_protocols.value(), testing::Contains(test::kAuto));
}

TEST_F(TurnTest, OnlyTheFailuresOfOtherDialsReachTheHost) {
  const PeerAddr nowhere = test::peer_addr("/ip4/10.0.0.9/tcp/1", b.peer());
  a.engine.connect({b.peer(), {nowhere}}, a.names, clock.now());
  a.engine.swarm().dial(nowhere).value();
  run();
  EXPECT_TRUE((are<Event::DialFailed, Event::ConnectSettled>(a.take())));
}

TEST_F(TurnTest, AnOutcomeThatIsDecidedAtOnceNeedsNoTurn) {
  a.engine.connect({b.peer()}, a.names, clock.now());
  EXPECT_TRUE(are<Event::ConnectSettled>(a.take()));
  const ConnectId id =
      a.engine.connect({b.peer(), {b.transport.peer_addr()}}, a.names, clock.now());
  a.engine.cancel_connect(id, clock.now());
  EXPECT_TRUE(only<Event::ConnectSettled>(a.take()).at(0).outcome.is<ConnectOutcome::Cancelled>());
}

TEST_F(TurnTest, AFailedTurnLosesNoOutcome) {
  a.engine.connect({b.peer(), {test::peer_addr("/dns/b.test/tcp/1", b.peer())}}, a.names,
                   clock.now());
  clock.advance(kDefaultConnectTimeoutMs);
  a.transport.fail_next(test::MemoryTransport::Op::Poll, TransportError::Poll{"broken"});
  EXPECT_FALSE(a.engine.drive(clock.now(), a.names));
  EXPECT_FALSE(a.engine.has_events());
  run();
  EXPECT_TRUE(are<Event::ConnectSettled>(a.take()));
}

TEST_F(TurnTest, ACircuitIsDescribedByItsRelay) {
  const PeerAddr relay = test::peer_addr("/ip4/10.0.0.8/tcp/1", test::numbered_peer(8));
  const auto circuit_to = [&](std::uint16_t number, Multiaddr address) {
    a.transport.inject(TransportEvent::ConnectionEstablished{
        ConnectionId::in(ConnectionNamespace::Circuit, number),
        {std::move(address), test::numbered_peer(number), {}}});
    run();
    return a.engine.path(test::numbered_peer(number));
  };
  EXPECT_EQ(circuit_to(1, relay.to_multiaddr().with(Protocol::P2pCircuit{})),
            PathKind(PathKind::Relayed{relay.peer_id()}));
  EXPECT_EQ(circuit_to(2, relay.transport_addr()), std::nullopt);
}

TEST_F(TurnTest, GossipIsReportedButItsStreamsAreNot) {
  EXPECT_TRUE(a.engine.subscribe("news", clock.now()).error().is<GossipsubError::NotEnabled>());
  test::install_gossipsub(a.engine, 1);
  test::install_gossipsub(b.engine, 2);
  connect(a, b);

  EXPECT_TRUE(b.engine.subscribe("news", clock.now()).value());
  EXPECT_TRUE(b.engine.subscribe("", clock.now()).error().is<GossipsubError::Topic>());
  run();
  EXPECT_TRUE(are<Event::Gossipsub>(a.take()));
  ASSERT_TRUE(a.engine.publish("news", as_bytes("hello"), clock.now()));
  run();
  const auto events = b.take();
  ASSERT_TRUE(are<Event::Gossipsub>(events));
  const auto& gossip = events[0].as<Event::Gossipsub>()->event;
  EXPECT_EQ(std::get<pubsub::GossipsubEvent::Message>(gossip).data, Bytes::copy_of("hello"));

  // The heartbeat runs when it is due, and so moves the deadline on.
  const Millis heartbeat = b.engine.driver_deadline().value();
  clock.advance_to(heartbeat);
  run();
  EXPECT_GT(b.engine.driver_deadline(), heartbeat);
  EXPECT_TRUE(b.engine.unsubscribe("news", clock.now()).value());
}

}  // namespace
}  // namespace corvane::engine
