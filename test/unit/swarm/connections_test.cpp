#include "swarm_fixture.h"

namespace corvane::test {
namespace {

using Connections = SwarmTest;
using testing::Contains;
using testing::HasSubstr;

constexpr std::string_view kLostRace =
    "lost a connection race: the peer is connected over the connection both sides keep";

/// Both have one connection left, it is the same one, and it is identified.
void expect_same_connection(Node& a, Node& b) {
  ASSERT_THAT(a.transport.connections(), ElementsAre(a.connection_to(b.id)));
  ASSERT_THAT(b.transport.connections(), ElementsAre(b.connection_to(a.id)));
  EXPECT_EQ(a.transport.token(a.connection_to(b.id)), b.transport.token(b.connection_to(a.id)));
  EXPECT_TRUE(a.state().is_peer_ready(b.id) && b.state().is_peer_ready(a.id));
}

TEST_F(Connections, AnnouncesIdentifiesAndClosesOnce) {
  Node& a = add_node();
  Node& b = add_node();
  const std::uint64_t at_start = a.state().connected_revision();
  const ConnectionId conn = a.core.dial(b.transport.peer_addr()).value();
  EXPECT_THAT(a.state().tracked_connections(), ElementsAre(conn));
  EXPECT_EQ(a.state().tracked_peer(conn), b.id);
  EXPECT_EQ(a.state().connection_peer(conn), std::nullopt);

  run();
  EXPECT_THAT(a.take(), ElementsAre("established 1 out", "identified 1", "peer ready 1"));
  EXPECT_THAT(b.take(), ElementsAre("established 1 in", "identified 1", "peer ready 1"));
  EXPECT_THAT(a.state().connected_peers(), ElementsAre(b.id));
  EXPECT_EQ(a.transport.stream_count(conn), 0u);
  EXPECT_EQ(a.core.next_deadline(), std::nullopt) << "an idle connection needs no timer";
  const std::uint64_t while_connected = a.state().connected_revision();
  EXPECT_NE(while_connected, at_start);

  a.core.disconnect(b.id).value();
  a.core.disconnect(b.id).value();
  run();
  EXPECT_THAT(a.take(), ElementsAre("closed 1: closed locally"));
  EXPECT_THAT(b.take(), ElementsAre("closed 1: closed by the peer (code 0)"));
  EXPECT_NE(a.state().connected_revision(), while_connected);
  EXPECT_FALSE(a.state().has_tracked_connections());
  EXPECT_EQ(a.state().peer_info(b.id), nullptr);
  EXPECT_EQ(outcome(a.core.disconnect(b.id)), fmt::format("peer {} is not connected", b.id));
}

TEST_F(Connections, DialsFromBothSidesLeaveTheSmallerPeersConnection) {
  for (int round = 0; round < 6; ++round) {  // fresh keys, so either side is the smaller in turn
    Node& a = add_node();
    Node& b = add_node();
    a.core.dial(b.transport.peer_addr()).value();
    if (round % 2 == 1) run();  // one after the other, within the window
    b.core.dial(a.transport.peer_addr()).value();
    run();

    expect_same_connection(a, b);
    EXPECT_EQ(a.state().is_outbound(a.connection_to(b.id)), a.id < b.id);
    if (round % 2 == 1 && a.id < b.id) {
      EXPECT_THAT(b.take(), Contains(fmt::format("dial 2 failed: {}", kLostRace)));
    }
  }
}

TEST_F(Connections, DialsFromOneSideLeaveTheSmallestToken) {
  Node& a = add_node();
  Node& b = add_node();
  std::vector<ConnectionToken> tokens;
  for (int i = 0; i < 5; ++i) {
    tokens.push_back(*a.transport.token(a.core.dial(b.transport.peer_addr()).value()));
  }
  run();
  expect_same_connection(a, b);
  EXPECT_EQ(a.transport.token(a.connection_to(b.id)), std::ranges::min(tokens));
  EXPECT_THAT(a.take(), Contains(HasSubstr(std::string(kLostRace))));
}

TEST_F(Connections, TheRaceWindowEndsAtItsLastMillisecond) {
  Node* small = &add_node();
  Node* large = &add_node();
  if (large->id < small->id) std::swap(small, large);
  connect(*small, *large);

  advance(4999);
  large->core.dial(small->transport.peer_addr()).value();
  run();
  EXPECT_THAT(large->take(), ElementsAre(fmt::format("dial 2 failed: {}", kLostRace)));
  EXPECT_THAT(small->take(), IsEmpty());

  advance(1);
  const std::uint64_t revision = small->state().connected_revision();
  large->core.dial(small->transport.peer_addr()).value();
  run();
  EXPECT_THAT(large->take(), ElementsAre("replaced 1 by 3 out", "identified 3", "peer ready 3"));
  EXPECT_THAT(small->take(), ElementsAre("replaced 1 by 3 in", "identified 3", "peer ready 3"));
  EXPECT_EQ(small->state().connected_revision(), revision);
  expect_same_connection(*small, *large);
}

TEST_F(Connections, ADirectConnectionReplacesACircuitWhichClosesOnlyAfterTheReport) {
  swarm::SwarmState& state = add_node().state();
  const PeerId peer = numbered_peer(1);
  const PeerId relay = numbered_peer(2);
  const auto circuit = ConnectionId::in(ConnectionNamespace::Circuit, 1);
  const auto direct = ConnectionId::in(ConnectionNamespace::QuicIp4, 2);
  const Multiaddr relayed = multiaddr(fmt::format("/ip4/10.0.0.9/tcp/1/p2p/{}/p2p-circuit", relay));

  // By their tokens alone, the circuit would win.
  state.handle_transport_event(
      TransportEvent::ConnectionEstablished{circuit, {relayed, peer, ConnectionToken{1}}}, 0);
  state.handle_transport_event(
      TransportEvent::ConnectionEstablished{direct, {{}, peer, ConnectionToken{2}}}, 0);

  const swarm::Action identify = state.next_action().value();
  EXPECT_EQ(connection_of(identify), direct) << "the circuit's queued actions are dropped";
  EXPECT_FALSE(state.next_action());
  EXPECT_EQ(describe(state.next_event().value()), "established 1 in");
  const auto replaced = std::get<SwarmEvent::ConnectionReplaced>(state.next_event().value());
  EXPECT_TRUE(replaced.old_path == PathKind(PathKind::Relayed{relay}));
  EXPECT_TRUE(replaced.new_path.is<PathKind::Direct>());
  EXPECT_EQ(std::get<swarm::Action::Close>(state.next_action().value()).connection, circuit);

  EXPECT_TRUE(state.is_stale_peer_ready(SwarmEvent::PeerReady{peer, circuit, {}}));
  EXPECT_FALSE(state.is_stale_peer_ready(SwarmEvent::PeerReady{peer, direct, {}}));
}

TEST_F(Connections, ADialThatNeverBecomesAConnectionIsReportedAtMostOnce) {
  Node& a = add_node();
  RawPeer& b = add_raw_peer();
  const PeerAddr target = b.transport.peer_addr();

  a.core.dial(peer_addr("/ip4/10.9.9.9/tcp/1", b.id)).value();
  run();
  EXPECT_THAT(a.take(), ElementsAre("dial 1 failed: connection closed before establishment: "
                                    "connection refused"));

  const ConnectionId vetoed = a.core.dial(target).value();
  a.transport.fail_next(Op::Close, TransportError::CloseFailed{vetoed, "busy"});
  EXPECT_EQ(outcome(a.core.abort_dial(vetoed)), "close failed for tcp/ip4#2: busy");
  a.state().veto_establish(vetoed);
  run();
  EXPECT_THAT(a.take(), ElementsAre("dial 2 failed: connection closed before establishment"));

  b.transport.set_incoming_dials(MemoryTransport::Dials::Ignore);
  const ConnectionId explained = a.core.dial(target).value();
  a.transport.inject(TransportEvent::ConnectionError{explained, "no route"});
  a.transport.close(explained).value();
  const ConnectionId aborted = a.core.dial(target).value();
  EXPECT_TRUE(a.core.abort_dial(aborted).value());
  EXPECT_FALSE(a.core.abort_dial(aborted).value());
  run();
  EXPECT_THAT(a.take(), ElementsAre("dial 3 failed: no route"));
  EXPECT_THAT(a.transport.connections(), IsEmpty());
  EXPECT_FALSE(a.state().has_tracked_connections());
}

TEST_F(Connections, AFailedInboundHandshakeIsAnErrorUnlessWeEndedIt) {
  Node& a = add_node();
  a.transport.inject(TransportEvent::IncomingConnection{{7}, {}});
  a.transport.inject(TransportEvent::ConnectionError{{7}, "odd"});
  a.transport.inject(TransportEvent::ConnectionClosed{{7}, ConnectionCloseReason::TimedOut{}});
  a.transport.inject(TransportEvent::IncomingConnection{{8}, {}});
  a.transport.inject(TransportEvent::ConnectionClosed{{8}, ConnectionCloseReason::Local{}});
  run();
  EXPECT_THAT(a.take(),
              ElementsAre("[transport] transport error on connection 7: odd",
                          "[transport] connection 7 failed before it was established: timed out"));
  EXPECT_FALSE(a.state().has_tracked_connections());
}

/// A connection that carries a stream before its peer is known.
class Anonymous : public SwarmTest {
 protected:
  Anonymous() {
    feed(TransportEvent::ConnectionEstablished{kConn, {}});
    feed(TransportEvent::IncomingStream{kConn, {1}});
    feed(TransportEvent::StreamData{kConn, {1}, Bytes::copy_of(opening(kEcho) + "early")});
    while (state_.next_action()) continue;
  }

  void feed(TransportEvent event) { state_.handle_transport_event(std::move(event), 0); }

  Lines events_of(const PeerId& peer) {
    Lines lines;
    while (const auto event = state_.next_event()) {
      if (peer_of(*event) && *peer_of(*event) == peer) lines.push_back(describe(*event));
    }
    return lines;
  }

  static constexpr ConnectionId kConn{1};
  const PeerId peer_ = numbered_peer(1);
  swarm::SwarmState& state_ = add_node().state();
};

TEST_F(Anonymous, ItsStreamsAndEventsMoveToTheAuthenticatedPeer) {
  EXPECT_THAT(state_.connected_peers(), IsEmpty());
  feed(TransportEvent::PeerIdentityChanged{kConn, {{}, peer_, {}}, {}});
  feed(TransportEvent::PeerIdentityChanged{kConn, {{}, peer_, {}}, {}});
  feed(TransportEvent::ConnectionEstablished{kConn, {{}, peer_, {}}});
  EXPECT_THAT(events_of(peer_),
              ElementsAre("ready 1 /echo/1 in", "data 1 early", "established 1 in"));
  EXPECT_EQ(outcome(state_.close_stream_write(peer_, kConn, {1})), "ok");
}

TEST_F(Anonymous, WhenItClosesItsEventsVanishAndTheirCreditReturns) {
  feed(TransportEvent::ConnectionClosed{kConn, ConnectionCloseReason::Local{}});
  EXPECT_FALSE(state_.next_event());
  EXPECT_EQ(std::get<swarm::Action::AckStream>(state_.next_action().value()).count, 5u);
}

TEST_F(Anonymous, AnAnnouncedPeerThatTurnsOutToBeARaceLoserIsDisconnected) {
  const PeerId rival = numbered_peer(2);
  feed(TransportEvent::PeerIdentityChanged{kConn, {{}, peer_, {}}, {}});
  feed(TransportEvent::ConnectionEstablished{{2}, {{}, rival, ConnectionToken{1}}});
  events_of(peer_);
  feed(TransportEvent::PeerIdentityChanged{kConn, {{}, rival, ConnectionToken{2}}, peer_});
  EXPECT_THAT(events_of(peer_), ElementsAre("closed 1: closed locally"));
  EXPECT_THAT(state_.connected_peers(), ElementsAre(rival));
}

}  // namespace
}  // namespace corvane::test
