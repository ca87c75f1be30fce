/*
 * Tests circuits, which are secured connections carried over a single stream, the bridge, of an
 * ordinary connection to a relay. Two ends sit on one in-memory network, and the fixture joins
 * them directly, opens the bridge stream and prepares matching adoptions, so each end believes
 * that the other is the relay. A test adopts the bridge on both ends, usually through connect(),
 * and run() then polls both until neither has a deadline that is due. Events gather in each end's
 * log, from which take() removes one kind at a time. The last tests run one check over a table of
 * ways to lose the bridge.
 */
#include "transport/circuit/circuit_transport.h"

#include <gmock/gmock.h>

#include "core/containers.h"
#include "support/identities.h"
#include "support/manual_clock.h"
#include "support/memory_transport.h"
#include "support/seeded_entropy.h"

namespace corvane::circuit {
namespace {

using namespace test;
using Event = TransportEvent;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The name both adoptions give for the relay. No end on the network bears it.
const PeerId kRelay = numbered_peer(9);

/// A circuit transport whose wrapped transport knows itself by another name than its identity, so
/// that each end takes the connection between the two for one to a relay.
struct End {
  End(MemoryNetwork& network, std::uint8_t number) : key(ed25519_key(number)) {
    const Multiaddr addr = multiaddr(fmt::format("/ip4/10.0.0.{}/tcp/1", number));
    auto owned = std::make_unique<MemoryTransport>(
        network, numbered_peer(number), std::vector{addr}, MemoryOptions{.window = 20'000});
    // The raw pointer is kept before ownership moves into the circuit transport, so that tests can
    // inspect the wrapped transport and inject faults. It is valid as long as `transport` lives.
    inner = owned.get();
    transport = CircuitTransport::with_limits(std::move(owned), key, {},
                                              std::make_shared<SeededEntropy>(number))
                    .value();
    transport->listen(addr).value();
  }

  /// Removes and returns the logged events of one kind.
  template <class Kind>
  std::vector<Kind> take() {
    std::vector<Kind> found;
    // The predicate also collects what it removes. This works because erase_if on a vector calls
    // it exactly once per element, in order.
    std::erase_if(log, [&](const Event& event) {
      if (event.is<Kind>()) found.push_back(*event.as<Kind>());
      return event.is<Kind>();
    });
    return found;
  }

  std::vector<std::string> close_reasons() {
    std::vector<std::string> reasons;
    for (const auto& closed : take<Event::ConnectionClosed>()) {
      // Closed events of ordinary connections are taken out of the log as well, but not returned.
      if (closed.conn.is_circuit()) reasons.push_back(to_string(closed.reason));
    }
    return reasons;
  }

  Keypair key;
  MemoryTransport* inner;
  std::unique_ptr<CircuitTransport> transport;
  BridgeAdoption adoption;
  ConnectionId circuit;
  std::vector<Event> log;
};

struct CircuitTest : testing::Test {
  CircuitTest() {
    const ConnectionId conn = a.transport->dial(b.inner->peer_addr()).value();
    run();
    const StreamId stream = a.transport->open_stream(conn).value();
    run();
    a.adoption = {{conn, stream}, kRelay, b.key.peer_id(), BridgeRole::Dialer};
    // Stream ids are the same at both ends, but each end has its own id for the connection, so b
    // looks up its own.
    b.adoption = {
        {b.inner->connections().at(0), stream}, kRelay, a.key.peer_id(), BridgeRole::Listener};
    // Drops the events of the set-up, so that tests see only what follows.
    a.log.clear();
    b.log.clear();
  }

  void run() {
    const auto is_due = [&](const End& end) {
      // A transport with work to do at once has to report a deadline that is not later than now,
      // or the loop stops early. No deadline at all counts as never due.
      return end.transport->next_deadline().value_or(kMaxU64) <= clock.now_ms();
    };
    while (is_due(a) || is_due(b)) {
      for (End* end : {&a, &b}) {
        append_moved(end->log, end->transport->poll(clock.now()).value());
      }
    }
  }

  void connect() {
    // Both ends adopt before either is polled, so neither handshake message reaches an end that
    // does not know the bridge yet.
    for (End* end : {&a, &b}) end->circuit = end->transport->adopt_bridge(end->adoption).value();
    run();
  }

  MemoryNetwork network;
  ManualClock clock;
  End a{network, 1};
  End b{network, 2};
};

TEST_F(CircuitTest, CarriesAStreamIntactThroughANarrowBridge) {
  a.circuit = a.transport->adopt_bridge(a.adoption).value();
  EXPECT_EQ(to_string(a.transport->open_stream(a.circuit).error()),
            "connection circuit#1 is connecting, expected connected");
  run();
  // Only a has adopted so far, so its first handshake bytes reach b as plain stream data. They are
  // acknowledged by hand here and passed on in `received`, as the circuit would otherwise miss
  // them.
  b.adoption.received = b.take<Event::StreamData>().at(0).data;
  ASSERT_TRUE(b.transport->ack_stream(b.adoption.bridge.conn, b.adoption.bridge.stream,
                                      b.adoption.received.size()));
  // This adopts a's bridge a second time with unchanged parameters, which has to succeed.
  connect();
  const ConnectionEndpoint endpoint{{Protocol::P2p{kRelay}, Protocol::P2pCircuit{}}};
  EXPECT_EQ(b.take<Event::IncomingConnection>().at(0).endpoint, endpoint);
  EXPECT_THAT(a.take<Event::IncomingConnection>(), IsEmpty());
  EXPECT_EQ(a.take<Event::ConnectionEstablished>().at(0).endpoint,
            (ConnectionEndpoint{endpoint.remote_addr, b.key.peer_id()}));

  const ByteVec sent = SeededEntropy().bytes(1'000'000);
  const StreamId stream = a.transport->open_stream(a.circuit).value();
  ByteVec received;
  Bytes unsent = Bytes::copy_of(sent);
  // The million bytes have to pass in 20 rounds, or 50,000 a round on average, while the bridge
  // has a window of 20,000. It must therefore be refilled several times within one run.
  for (int round = 0; round < 20; ++round) {
    auto result = a.transport->send_stream(a.circuit, stream, std::move(unsent));
    // A full stream hands back what it did not accept, and the next round offers that rest. Any
    // other error makes std::get throw.
    if (!result) unsent = std::get<TransportError::StreamFull>(result.error()).unsent;
    run();
    for (const auto& chunk : b.take<Event::StreamData>()) {
      append(received, chunk.data);
      ASSERT_TRUE(b.transport->ack_stream(chunk.conn, chunk.stream, chunk.data.size()));
    }
  }
  EXPECT_TRUE(received == sent);
  EXPECT_TRUE(a.inner->is_settled() && b.inner->is_settled());
}

TEST_F(CircuitTest, ARefusedAdoptionChangesNothing) {
  const auto refusal = [&](auto change) {
    // Each change is made to a copy, so every refusal has one cause and `a.adoption` stays usable
    // for connect().
    BridgeAdoption adoption = a.adoption;
    change(adoption);
    return a.transport->adopt_bridge(adoption).error().text;
  };
  EXPECT_EQ(refusal([](auto& x) { x.remote_write_closed = true; }),
            "bridge remote write side is closed");
  EXPECT_EQ(refusal([](auto& x) { ++x.bridge.conn.value; }), "wrapped relay connection is unknown");
  // This is the name of b's wrapped transport, to which a is already connected directly.
  EXPECT_EQ(refusal([](auto& x) { x.remote_peer = numbered_peer(2); }),
            "peer already has a direct connection");
  // A Noise message has at most 65,535 bytes, and its two-byte length makes 65,537, so this is one
  // byte too many.
  EXPECT_EQ(refusal([](auto& x) { x.unsent = ByteVec(65538); }),
            "the unsent prefix is longer than one Noise message");
  connect();
  // The first number is still free, so the refused attempts used up no connection id.
  EXPECT_EQ(to_string(a.circuit), "circuit#1");
  EXPECT_EQ(refusal([](auto& x) { x.role = BridgeRole::Listener; }),
            "bridge is already adopted with conflicting parameters");
}

TEST_F(CircuitTest, AListenerHoldsThePeerToTheNameThatTheRelayGave) {
  // The expected peer is that of key 3, while a proves key 1. The listener gives the mismatch as
  // its reason, and a learns only that the bridge closed.
  b.adoption.remote_peer = ed25519_key(3).peer_id();
  connect();
  EXPECT_THAT(b.take<Event::ConnectionEstablished>(), IsEmpty());
  EXPECT_THAT(b.close_reasons(), ElementsAre(HasSubstr("does not match the expected peer")));
  EXPECT_THAT(a.close_reasons(), ElementsAre("relay bridge closed"));
}

TEST_F(CircuitTest, ADirectConnectionEndsOnlyACircuitThatIsStillNegotiating) {
  const auto direct_to = [](const End& end) {
    // The event carries b's real identity, the one the circuits negotiate for, and not the name of
    // its wrapped transport.
    return Event::ConnectionEstablished{{77}, {{}, end.key.peer_id()}};
  };
  connect();
  BridgeAdoption second = a.adoption;
  // A second stream on the same relay connection serves as the new bridge. Since b never adopts
  // it, that handshake stays unanswered and the circuit keeps negotiating.
  second.bridge.stream = a.transport->open_stream(second.bridge.conn).value();
  const ConnectionId negotiating = a.transport->adopt_bridge(second).value();
  a.inner->inject(direct_to(b));
  run();
  EXPECT_THAT(a.close_reasons(), ElementsAre("closed locally"));
  EXPECT_FALSE(a.transport->is_circuit(negotiating));
  EXPECT_TRUE(a.transport->is_circuit(a.circuit));
}

TEST_F(CircuitTest, APeersCloseIsReportedAfterADirectConnectionOfTheSamePoll) {
  connect();
  ASSERT_TRUE(a.transport->close(a.circuit));
  ASSERT_TRUE(a.transport->dial(b.inner->peer_addr()));
  // One poll has to see both the close and the new connection, so run() is not used. The close was
  // made first but must come last.
  const auto events = b.transport->poll(clock.now()).value();
  // Guards the index below, which would wrap around with fewer than two events.
  ASSERT_GE(events.size(), 2u);
  EXPECT_TRUE(events[events.size() - 2].is<Event::ConnectionEstablished>());
  EXPECT_TRUE(events.back().is<Event::ConnectionClosed>());
}

TEST_F(CircuitTest, CloseDrainsTheBridgeAndLateAcknowledgementsFreeTheSlot) {
  connect();
  const StreamId stream = a.transport->open_stream(a.circuit).value();
  // More than the bridge's window of 20,000, so part of it is still waiting when the circuit is
  // closed.
  ASSERT_TRUE(a.transport->send_stream(a.circuit, stream, ByteVec(30'000)));
  ASSERT_TRUE(a.transport->close(a.circuit));
  EXPECT_TRUE(a.transport->has_pending_writes());
  run();
  EXPECT_FALSE(a.transport->has_pending_writes());
  EXPECT_THAT(a.close_reasons(), ElementsAre("closed locally"));
  EXPECT_THAT(b.close_reasons(), ElementsAre("closed by the peer (code 0)"));

  EXPECT_EQ(b.transport->circuit_slots(), 1u);
  // b has not acknowledged the 30,000 bytes it received, and they hold the slot after the close.
  // One byte too many is refused and changes nothing; the exact amount frees the slot.
  EXPECT_FALSE(b.transport->ack_stream(b.circuit, stream, 30'001));
  EXPECT_TRUE(b.transport->ack_stream(b.circuit, stream, 30'000));
  EXPECT_EQ(b.transport->circuit_slots(), 0u);
  // Events of the relay connection and of the bridge stream must not leak out to the user of the
  // circuit transport.
  for (const Event& event : a.log) EXPECT_TRUE(connection_of(event)->is_circuit());
}

TEST_F(CircuitTest, KeepaliveRunsOnItsDeadlinesAlone) {
  connect();
  for (int round = 0; round < 4; ++round) {
    // The clock jumps straight to each reported deadline, so a keepalive that failed to report one
    // would not run.
    clock.advance_to(a.transport->next_deadline().value());
    run();
  }
  EXPECT_THAT(a.close_reasons(), IsEmpty());
  b.inner->set_paused(true);
  // With b paused nothing answers. The loop stops once the circuit is gone, as there may be no
  // further deadline to read.
  for (int round = 0; round < 4 && a.transport->is_circuit(a.circuit); ++round) {
    clock.advance_to(a.transport->next_deadline().value());
    run();
  }
  EXPECT_THAT(a.close_reasons(), ElementsAre("timed out"));
}

/// The relay's answer in the handshake and the end of the relay connection arrive in one poll, so
/// the answer's reply meets a connection that is gone before its end is seen.
TEST_F(CircuitTest, ARelayConnectionThatEndsWithTheBridgesLastBytesGivesItsReason) {
  a.circuit = a.transport->adopt_bridge(a.adoption).value();
  run();
  b.adoption.received = b.take<Event::StreamData>().at(0).data;
  ASSERT_TRUE(b.transport->ack_stream(b.adoption.bridge.conn, b.adoption.bridge.stream,
                                      b.adoption.received.size()));
  b.circuit = b.transport->adopt_bridge(b.adoption).value();
  b.inner->close(b.adoption.bridge.conn).value();
  // A single poll of a delivers the answer and the end of the connection together.
  append_moved(a.log, a.transport->poll(clock.now()).value());
  EXPECT_FALSE(a.transport->is_circuit(a.circuit));
  EXPECT_THAT(a.close_reasons(),
              ElementsAre("relay connection closed: closed by the peer (code 0)"));
  EXPECT_FALSE(a.transport->has_pending_writes());
}

struct BridgeLoss {
  // A plain function pointer, so the causes in the table must be lambdas without captures.
  void (*cause)(End& ours, End& theirs);
  std::string_view reason;
};

struct BridgeLossTest : CircuitTest, testing::WithParamInterface<BridgeLoss> {};

TEST_P(BridgeLossTest, EndsTheCircuitOnceWithItsReason) {
  connect();
  GetParam().cause(a, b);
  run();
  EXPECT_THAT(a.close_reasons(), ElementsAre(GetParam().reason));
  // The circuit is already forgotten, so closing it again finds nothing.
  EXPECT_TRUE(a.transport->close(a.circuit).error().is<TransportError::ConnectionNotFound>());
}

const BridgeLoss kLosses[] = {
    {[](End&, End& b) { b.inner->close(b.adoption.bridge.conn).value(); },
     "relay connection closed: closed by the peer (code 0)"},
    {[](End&, End& b) {
       b.inner->close_stream_write(b.adoption.bridge.conn, b.adoption.bridge.stream).value();
     },
     "relay bridge remote write side closed"},
    {[](End& a, End&) {
       a.inner->inject(
           Event::StreamWriteStopped{a.adoption.bridge.conn, a.adoption.bridge.stream, 0});
     },
     "relay bridge write side stopped"},
    {[](End& a, End&) {
       // Opening a stream writes to the bridge at once, so the injected failure shows up in this
       // very call.
       a.inner->fail_next(MemoryTransport::Op::Send, TransportError::Poll{"broken"});
       EXPECT_TRUE(
           a.transport->open_stream(a.circuit).error().is<TransportError::ClosedConnection>());
     },
     "relay bridge send failed: poll error: broken"},
    // The relay connection has left the wrapped transport, which has not yet reported its end.
    {[](End& a, End&) {
       a.inner->close(a.adoption.bridge.conn).value();
       // The open still succeeds, because the true reason is known only when the wrapped transport
       // reports the end.
       EXPECT_TRUE(a.transport->open_stream(a.circuit));
     },
     "relay connection closed: closed locally"},
    {[](End& a, End&) {
       a.inner->fail_next(MemoryTransport::Op::Send,
                          TransportError::ClosedConnection{a.adoption.bridge.conn, "timed out"});
       // Here the error itself carries the reason, so the circuit can close with it immediately.
       EXPECT_EQ(to_string(a.transport->open_stream(a.circuit).error()),
                 "connection circuit#1 closed: relay connection closed: timed out");
     },
     "relay connection closed: timed out"},
};
INSTANTIATE_TEST_SUITE_P(Causes, BridgeLossTest, testing::ValuesIn(kLosses));

}  // namespace
}  // namespace corvane::circuit
