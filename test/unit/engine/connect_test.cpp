/*
 * Drives the engine that turns a connect request into one outcome, with clock, names, transport
 * and relay legs all under the test's control. A test admits an attempt, queues what happens to
 * its dials, names or relay, and runs turn(), which passes these on and collects the outcomes.
 * Dials are known by their number, so the order in which a test causes them matters. Later groups
 * cover races between connections, relays in their three modes, and circuits that wait for a hole
 * punch.
 */
#include <deque>

#include "engine/connect_engine.h"
#include "unit/engine/engine_fixture.h"

namespace corvane::engine {
namespace {

using nat::NatEvent;
using swarm::SwarmEvent;
using test::MemoryTransport;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Millis kTimeout = 30'000;
// Unlike kTimeout, this is not passed to the engine: it mirrors a period the engine has by itself,
// so the two must change together.
constexpr Millis kRaceWindow = 5'000;

/// Records what it is told; the test supplies its events.
struct ScriptedLegs final : RelayLegs {
  const nat::NatConfig& config() const override { return settings; }
  void connect(ConnectId id, const PeerId&, nat::ConnectLegs legs, Timestamp) override {
    // The deadline is dereferenced without a check, so the engine must always supply one. The
    // suffix records whether direct dials run alongside.
    calls.push_back(fmt::format("connect {} by {}{}", id.value, *legs.deadline,
                                legs.direct_pending ? " beside dials" : ""));
  }
  void cancel(ConnectId id, Timestamp) override {
    calls.push_back(fmt::format("cancel {}", id.value));
  }
  void settled(ConnectId id, std::optional<ConnectionId> connection, Timestamp) override {
    calls.push_back(fmt::format("{} {}", connection ? "won" : "lost", id.value));
  }
  // While punched is empty it equals no connection, so nothing counts as punched until a test says
  // so.
  bool is_punched(ConnectionId connection) const override { return connection == punched; }
  std::optional<NatEvent> poll_agent_event() override { return pop_front(events); }

  nat::NatConfig settings;
  std::deque<NatEvent> events;
  std::optional<ConnectionId> punched;
  std::vector<std::string> calls;
};

/// The target answers no dial by itself: the test decides what becomes of each.
class ConnectTest : public testing::Test {
 protected:
  // Ports 1 to 3 of the target accept listeners but ignore incoming dials, so a dial stays pending
  // until establish() or end() decides it.
  explicit ConnectTest(PeerId target = test::numbered_peer(1)) : peer(target) {
    for (int port : {1, 2, 3}) remote.listen(addr(port).transport_addr()).value();
    remote.set_incoming_dials(MemoryTransport::Dials::Ignore);
  }

  PeerAddr addr(int port) const {
    return test::peer_addr(fmt::format("/ip4/10.0.0.9/tcp/{}", port), peer);
  }
  PeerAddr named(std::string_view name) const {
    return test::peer_addr(fmt::format("/dns/{}/tcp/1", name), peer);
  }
  /// The `n`th that the transport has started, from 1.
  static ConnectionId dial(std::uint64_t n) {
    return ConnectionId::in(ConnectionNamespace::TcpIp4, n);
  }

  void use_relay(RelayLegMode mode) {
    // Fallback sets neither flag: the relay is then used without being forced and without an
    // attempt at hole punching.
    legs.settings = {.relays = {relay},
                     .force_relay = mode == RelayLegMode::Forced,
                     .dcutr = mode == RelayLegMode::Upgrade};
    connect.set_relay_legs(legs);
  }

  ConnectId admit(std::vector<PeerAddr> addrs) {
    return connect.admit({peer, std::move(addrs)}, names, clock.now());
  }

  // Queues the event for the swarm's next poll. Any connection that is not a circuit is reported
  // with the address of port 1, whichever port was dialed; the tests tell connections apart by
  // their ID.
  void establish(ConnectionId connection) {
    const Multiaddr address = connection.is_circuit()
                                  ? relay.to_multiaddr().with(Protocol::P2pCircuit{})
                                  : addr(1).transport_addr();
    transport.inject(TransportEvent::ConnectionEstablished{connection, {address, peer, {}}});
  }
  void end(ConnectionId connection) {
    transport.inject(
        TransportEvent::ConnectionClosed{connection, ConnectionCloseReason::TimedOut{}});
  }

  /// One turn. Returns its outcomes.
  std::vector<ConnectOutcome> turn() {
    // Deadlines go first, so an attempt whose time is up expires before this turn's answers and
    // events are handed over.
    connect.expire(clock.now_ms());
    connect.resolved(names.take_answers());
    const auto events = swarm.poll(clock.now());
    for (const SwarmEvent& event : events.value()) {
      const bool consumed = connect.observe(event, clock.now_ms());
      // A failed dial is the engine's own business, so observe() must claim it; other swarm events
      // are left for the host.
      EXPECT_EQ(consumed, event.is<SwarmEvent::DialFailed>());
      connect.route();
    }
    // Routing also collects the relay legs' events, which must get through in a turn where the
    // swarm has none.
    connect.route();
    std::vector<ConnectOutcome> outcomes;
    while (auto settled = connect.pop_terminal(clock.now())) outcomes.push_back(settled->outcome);
    return outcomes;
  }

  /// The only outcome of a turn, which must be a `Kind`.
  template <class Kind>
  Kind outcome() {
    // The size check does not stop the test, but at() throws on an empty list and std::get on an
    // outcome of another kind.
    const auto outcomes = turn();
    EXPECT_EQ(outcomes.size(), 1u);
    return std::get<Kind>(outcomes.at(0));
  }
  std::string failure_text() { return to_string(outcome<ConnectOutcome::Failed>().failure); }

  bool is_dialing(std::uint64_t n) const { return swarm.state().is_pending_dial(dial(n)); }

  // Members are built in this order, so peer must precede remote, and swarm must precede both
  // transport and connect, which refer to it.
  const PeerId peer;
  const PeerAddr relay = test::peer_addr("/ip4/10.0.0.8/tcp/1", test::numbered_peer(8));
  const ConnectionId circuit = ConnectionId::in(ConnectionNamespace::Circuit, 1);
  // Shares the namespace of our dials, with a number far above those the tests reach, so it cannot
  // be mistaken for one.
  const ConnectionId inbound = dial(99);
  const nat::NatError refused{nat::NatErrorKind::RelayRefused, "refused"};

  test::ManualClock clock;
  test::MemoryNetwork network;
  MemoryTransport remote{network, peer, {}};
  swarm::SwarmCore swarm = test::listening_swarm(1, test::memory_transport(network, 1));
  MemoryTransport& transport = dynamic_cast<MemoryTransport&>(swarm.transport());
  test::ScriptedNames names;
  // Declared before connect and therefore destroyed after it, since the engine is given a
  // reference to it.
  ScriptedLegs legs;
  ConnectEngine connect{swarm, kTimeout};
};

TEST_F(ConnectTest, ATargetNeedsAddressesOfOnePeer) {
  EXPECT_EQ(ConnectTarget::try_from({addr(1), addr(2)})->peer, peer);
  EXPECT_EQ(ConnectTarget::try_from({}).error().text,
            "a Connection target needs at least one complete peer address");
  // The third address belongs to the relay's peer; the text names the expected peer first and the
  // stray one second.
  EXPECT_EQ(ConnectTarget::try_from({addr(1), addr(2), relay}).error().text,
            fmt::format("addresses name different peers: {} and {}", peer, relay.peer_id()));
}

TEST_F(ConnectTest, FailsAtOnceWithNothingToTry) {
  connect.set_relay_legs(legs);
  EXPECT_EQ(admit({}).value, 1u);
  // The outcome is already waiting, so the engine asks to be run at once: the clock still stands
  // at 0.
  EXPECT_EQ(connect.next_deadline(), 0u);
  EXPECT_EQ(failure_text(), "no usable route: no known addresses and no relay configured");

  const TransportError error = TransportError::ResourceExhausted{"sockets"};
  transport.fail_next(MemoryTransport::Op::Dial, error);
  EXPECT_EQ(admit({addr(1), named("10.0.0.1")}).value, 2u);
  // The bad name is listed first although it was given second, ahead of the dial that the
  // transport refused.
  EXPECT_EQ(failure_text(),
            fmt::format("no usable route: {} (invalid address for dial target: a /dns component "
                        "must contain a DNS name, not an IP address); {} ({})",
                        named("10.0.0.1"), addr(1), error));
  // With no relay configured the legs are never asked to connect, yet they still hear how both
  // attempts ended.
  EXPECT_THAT(legs.calls, ElementsAre("lost 1", "lost 2"));
  EXPECT_EQ(connect.next_deadline(), std::nullopt);
}

TEST_F(ConnectTest, FailsOnlyWhenEveryDialAndNameHas) {
  admit({addr(1), named("a.test"), named("b.test")});
  end(dial(1));
  EXPECT_THAT(turn(), IsEmpty());
  names.answers = {{"a.test", std::vector<IpAddress>{Ipv4Address{{10, 0, 0, 9}}}}};
  EXPECT_THAT(turn(), IsEmpty());
  names.answers = {{"b.test", fail(std::string("no such name"))}};
  EXPECT_THAT(turn(), IsEmpty());
  end(dial(2));
  EXPECT_EQ(
      failure_text(),
      fmt::format("every route failed: {0} ({1}); {2} (dns resolution failed for b.test: no "
                  "such name); {0} ({1})",
                  addr(1), "connection closed before establishment: timed out", named("b.test")));
}

TEST_F(ConnectTest, ANameThatFailsAloneIsNoUsableRoute) {
  admit({named("a.test")});
  // An answer without addresses counts as a failure. No dial was ever started, so the kind is
  // NoUsableRoute and not EveryRouteFailed.
  names.answers = {{"a.test", std::vector<IpAddress>{}}};
  EXPECT_EQ(outcome<ConnectOutcome::Failed>().failure.kind, ConnectFailure::Kind::NoUsableRoute);
}

TEST_F(ConnectTest, TheDeadlineNamesAllThatWasUnfinished) {
  use_relay(RelayLegMode::Upgrade);
  clock.advance(7);
  admit({addr(1), named("a.test")});
  // Now at 30,006 ms: the first attempt is due at 7 + 30,000 = 30,007 and the second at 60,006.
  // One more millisecond ends the first alone, and its dial with it, while dial(2) goes on.
  clock.advance(kTimeout - 1);
  admit({addr(2)});
  EXPECT_THAT(turn(), IsEmpty());
  EXPECT_EQ(connect.next_deadline(), 7 + kTimeout);

  clock.advance(1);
  const ConnectFailure failure = outcome<ConnectOutcome::Failed>().failure;
  EXPECT_EQ(to_string(failure),
            "connect deadline elapsed after 30000 ms; relay: relay leg still pending");
  // The dial and the unresolved name are told apart, so the host can see what each was still
  // waiting for.
  EXPECT_THAT(failure.candidates,
              ElementsAre(CandidateFailure{addr(1), "connect deadline elapsed"},
                          CandidateFailure{named("a.test"),
                                           "connect deadline elapsed while resolving the name"}));
  EXPECT_FALSE(is_dialing(1));
  EXPECT_TRUE(is_dialing(2));
  EXPECT_THAT(legs.calls, ElementsAre("connect 1 by 30007 beside dials",
                                      "connect 2 by 60006 beside dials", "lost 1"));
}

TEST_F(ConnectTest, CancelAbortsTheDialsOnce) {
  connect.set_relay_legs(legs);
  const ConnectId id = admit({addr(1), addr(2)});
  // The first close fails, which leaves dial(1) open in the transport, while dial(2) is closed
  // normally. Cancelling twice must still give one outcome and one call to the legs.
  transport.fail_next(MemoryTransport::Op::Close, TransportError::Poll{"stuck"});
  connect.cancel(id, clock.now());
  connect.cancel(id, clock.now());
  outcome<ConnectOutcome::Cancelled>();
  EXPECT_FALSE(is_dialing(2));
  EXPECT_THAT(legs.calls, ElementsAre("connect 1 by 30000 beside dials", "cancel 1", "lost 1"));

  // The dial that could not be closed must not connect the peer after all.
  establish(dial(1));
  EXPECT_THAT(turn(), IsEmpty());
  EXPECT_FALSE(swarm.state().is_peer_connected(peer));
}

TEST_F(ConnectTest, OneConnectionSettlesEveryAttemptAndLaterOnesAtOnce) {
  admit({addr(1)});
  // This attempt has merely an unresolved name, but a connection to the same peer settles it as
  // well.
  admit({named("a.test")});
  establish(dial(1));
  EXPECT_EQ(test::only<ConnectOutcome::Direct>(turn()).size(), 2u);

  connect.set_relay_legs(legs);
  legs.punched = dial(1);
  // The peer is already connected, so no second dial starts. The outcome is Punched because the
  // legs now vouch for that connection, and the legs hear of attempt 3 alone because they were
  // attached after the first two.
  admit({addr(2)});
  EXPECT_EQ(outcome<ConnectOutcome::Punched>().connection, dial(1));
  EXPECT_EQ(transport.dialed().size(), 1u);
  EXPECT_THAT(legs.calls, ElementsAre("won 3"));
}

TEST_F(ConnectTest, LosingDialsRunOnForTheRaceWindow) {
  admit({addr(1), addr(2), addr(3)});
  establish(dial(1));
  EXPECT_EQ(outcome<ConnectOutcome::Direct>().connection, dial(1));
  // The attempt is settled, so its 30,000 ms no longer count; what remains is the time left to the
  // losing dials.
  EXPECT_EQ(connect.next_deadline(), kRaceWindow);

  // A losing dial that ends within the window must not bring a second outcome for the settled
  // attempt.
  end(dial(2));
  clock.advance(kRaceWindow - 1);
  EXPECT_THAT(turn(), IsEmpty());
  EXPECT_TRUE(is_dialing(3));
  clock.advance(1);
  turn();
  EXPECT_FALSE(is_dialing(3));
  EXPECT_EQ(connect.next_deadline(), std::nullopt);
}

TEST_F(ConnectTest, AnInboundConnectionOfASmallerPeerAbortsOurDials) {
  // The rule under test turns on which peer ID is smaller, so the premise is checked before
  // anything is dialed.
  ASSERT_LT(peer, swarm.local_peer());
  admit({addr(1)});
  establish(inbound);
  EXPECT_EQ(outcome<ConnectOutcome::Direct>().connection, inbound);
  EXPECT_FALSE(is_dialing(1));
}

struct ConnectToLargerPeerTest : ConnectTest {
  ConnectToLargerPeerTest() : ConnectTest(test::hybrid_key(1).peer_id()) {}
};

TEST_F(ConnectToLargerPeerTest, ItsInboundConnectionLeavesOurDialsUntilWeDisconnect) {
  ASSERT_GT(peer, swarm.local_peer());
  admit({addr(1)});
  establish(inbound);
  EXPECT_EQ(outcome<ConnectOutcome::Direct>().connection, inbound);
  EXPECT_TRUE(is_dialing(1));
  // The attempt is over but its dial is kept; without this call it could connect the peer again
  // after a disconnect.
  connect.abort_retained(peer);
  EXPECT_FALSE(is_dialing(1));
}

TEST_F(ConnectTest, ASuccessWaitsForTheEventOfAConnectionThatReplacedTheFirst) {
  admit({addr(1), addr(2)});
  const PeerAddr other = test::peer_addr("/dns/other.test/tcp/1", test::numbered_peer(2));
  const ConnectId later = connect.admit({other.peer_id(), {other}}, names, clock.now());
  establish(dial(1));
  establish(dial(2));
  // Polled directly and not through turn(), so that the events can be handed to the engine one at
  // a time.
  const auto events = swarm.poll(clock.now()).value();
  const auto replaced = std::ranges::find_if(
      events, [](const SwarmEvent& event) { return event.is<SwarmEvent::ConnectionReplaced>(); });
  ASSERT_NE(replaced, events.end());

  connect.observe(events.front(), 0);
  connect.cancel(later, clock.now());
  connect.route();
  // The swarm already holds dial(2) while the engine has seen just the first event, so the success
  // waits for the replacement. The cancelled attempt behind it is held back too, and comes out
  // second.
  EXPECT_FALSE(connect.pop_terminal(clock.now()));

  connect.observe(*replaced, 0);
  connect.route();
  EXPECT_EQ(connection_of(connect.pop_terminal(clock.now())->outcome), dial(2));
  EXPECT_EQ(connect.pop_terminal(clock.now())->connect_id, later);
}

TEST_F(ConnectTest, AForcedRelayDialsNothingAndSettlesOnItsCircuit) {
  use_relay(RelayLegMode::Forced);
  admit({addr(1), named("a.test")});
  EXPECT_THAT(transport.dialed(), IsEmpty());
  establish(circuit);
  EXPECT_EQ(outcome<ConnectOutcome::Relayed>().relay, relay.peer_id());
  // The missing "beside dials" shows that the legs were told no direct dial is running.
  EXPECT_THAT(legs.calls, ElementsAre("connect 1 by 30000", "won 1"));

  // Even without addresses, a forced-relay attempt settles at once on the circuit that is already
  // up.
  admit({});
  EXPECT_EQ(outcome<ConnectOutcome::Relayed>().connection, circuit);
}

TEST_F(ConnectTest, ARequestMayForbidTheRelay) {
  use_relay(RelayLegMode::Forced);
  // Forbidding the relay outweighs the forced mode: the address is dialed after all, and its
  // failure ends the attempt.
  connect.admit({.peer = peer, .addrs = {addr(1)}, .relay_allowed = false}, names, clock.now());
  end(dial(1));
  EXPECT_EQ(outcome<ConnectOutcome::Failed>().failure.kind, ConnectFailure::Kind::EveryRouteFailed);
}

TEST_F(ConnectTest, AFallbackCircuitWaitsForTheLastDial) {
  use_relay(RelayLegMode::Fallback);
  admit({addr(1)});
  establish(circuit);
  // The circuit is up, but a direct connection is still possible, so the attempt holds out until
  // its last dial has ended.
  EXPECT_THAT(turn(), IsEmpty());
  end(dial(1));
  EXPECT_EQ(outcome<ConnectOutcome::Relayed>().connection, circuit);
}

/// An attempt with one dial in flight, whose circuit is up while holes are punched.
class UpgradeTest : public ConnectTest {
 protected:
  UpgradeTest() {
    use_relay(RelayLegMode::Upgrade);
    id = admit({addr(1)});
    establish(circuit);
    // The circuit alone must not settle the attempt; this also uses up its event before the tests
    // begin.
    EXPECT_THAT(turn(), IsEmpty());
  }

  void stop_upgrade() {
    legs.events.push_back(NatEvent::UpgradeStopped{id, peer, nat::UpgradeStop::RemoteLacksDcutr{}});
  }

  ConnectId id;
};

TEST_F(UpgradeTest, SettlesOnAPunchedConnection) {
  end(dial(1));
  EXPECT_THAT(turn(), IsEmpty());
  // Set before the connection is reported, because the engine asks is_punched() when it picks the
  // outcome.
  legs.punched = inbound;
  establish(inbound);
  EXPECT_EQ(outcome<ConnectOutcome::Punched>().connection, inbound);
}

TEST_F(UpgradeTest, SettlesOnTheCircuitWhenPunchingStops) {
  stop_upgrade();
  EXPECT_EQ(outcome<ConnectOutcome::Relayed>().connection, circuit);
  // Settling on the circuit after punching stops also aborts the direct dial, with no race window
  // for it.
  EXPECT_FALSE(is_dialing(1));
}

TEST_F(UpgradeTest, SettlesOnTheCircuitAtTheDeadline) {
  clock.advance(kTimeout);
  // Reaching the deadline with a working circuit is a success over the relay and not a failure.
  EXPECT_EQ(outcome<ConnectOutcome::Relayed>().connection, circuit);
}

TEST_F(UpgradeTest, NeverSettlesOnACircuitThatHasClosed) {
  // This event tells the engine which relay is used, so the failure text can name it; without it
  // the text says just "relay".
  legs.events.push_back(NatEvent::RelayLegStarted{id, relay});
  end(circuit);
  turn();
  // With the circuit gone, the end of the upgrade has nothing to settle on. The pending dial keeps
  // the attempt alive until the deadline.
  stop_upgrade();
  EXPECT_THAT(turn(), IsEmpty());
  clock.advance(kTimeout);
  EXPECT_EQ(
      failure_text(),
      fmt::format("connect deadline elapsed after 30000 ms; relay {}: relay leg still pending",
                  relay));
}

TEST_F(ConnectTest, ReportsEachRelayFailureOnce) {
  use_relay(RelayLegMode::Upgrade);
  // admit() runs while the list is built, so the event carries the new attempt's ID. No leg was
  // started, so the text names no relay.
  legs.events = {NatEvent::AttemptFailed{admit({}), peer, refused}};
  EXPECT_EQ(failure_text(), "no usable route: no known addresses; relay: refused");

  const ConnectId id = admit({named("a.test")});
  // The leg and the attempt fail with the same error, which must appear once. The unresolved name
  // keeps the attempt open until its own failure.
  legs.events = {NatEvent::RelayLegStarted{id, relay}, NatEvent::RelayLegFailed{id, relay, refused},
                 NatEvent::AttemptFailed{id, peer, refused}};
  EXPECT_THAT(turn(), IsEmpty());
  names.answers = {{"a.test", fail(std::string("no"))}};
  EXPECT_EQ(failure_text(),
            fmt::format("every route failed: {} (dns resolution failed for a.test: no); relay {}: "
                        "refused",
                        named("a.test"), relay));
}

TEST_F(ConnectTest, PassesOnTheNatEventsThatConcernTheHost) {
  use_relay(RelayLegMode::Upgrade);
  const ConnectId id = admit({addr(1)});
  const ConnectId gone{77};
  // Lost reservations and upgraded paths concern the host even when the attempt is gone, but a
  // failed punch matters just while its attempt lives. The last two events steer the engine and
  // are not passed on; the pending dial keeps attempt id alive through all the rows.
  const std::pair<NatEvent, bool> cases[] = {
      {NatEvent::RelayReservationLost{peer}, true},
      {NatEvent::HolePunchFailed{id, 1, "no answer"}, true},
      {NatEvent::HolePunchFailed{gone, 1, "no answer"}, false},
      {NatEvent::PathUpgraded{gone, peer, {}, {}, circuit, inbound}, true},
      {NatEvent::UpgradeStopped{id, peer, nat::UpgradeStop::RemoteLacksDcutr{}}, false},
      {NatEvent::AttemptFailed{id, peer, refused}, false},
  };
  for (const auto& [event, passed] : cases) {
    legs.events = {event};
    connect.route();
    EXPECT_EQ(connect.pop_nat_event().has_value(), passed) << event.index();
  }
}

}  // namespace
}  // namespace corvane::engine
