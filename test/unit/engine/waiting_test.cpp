#include "engine/closing.h"
#include "engine/wait_loop.h"
#include "transport/transport_set.h"
#include "unit/engine/engine_fixture.h"

namespace corvane::engine {
namespace {

using Event = EndpointEvent;
using test::are;
using test::MemoryTransport;
using test::only;
using testing::ElementsAre;
using testing::IsEmpty;

/// A blocking harvest lets the other nodes run, and takes its whole time unless that makes the
/// waiting node's transport ready.
class WaitingTest : public test::EngineTest, public Platform {
 protected:
  Timestamp now() const override { return clock.now(); }
  Expander& resolver() override {
    ++turns;
    return waiter->names;
  }
  bool take_interrupted() override { return std::exchange(interrupted, false); }
  bool take_host_ready() override { return std::exchange(host_ready, false); }

  Result<void, IoError> harvest(Millis timeout) override {
    if (broken) return fail(IoError(IoErrorKind::Other, "broken"));
    if (timeout == 0) return {};
    blocks.push_back(timeout);
    while_blocked();
    if (!waiter->engine.swarm().transport().next_deadline()) clock.advance(timeout);
    return {};
  }

  WaitOutcome wait(Deadline deadline) { return WaitLoop(waiter->engine, *this).wait(deadline); }
  CloseReport close(Millis budget) { return close_within(waiter->engine, *this, budget); }

  test::EngineNode& a = add_node({.window = 1000});
  test::EngineNode& b = add_node();
  test::EngineNode* waiter = &a;
  std::function<void()> while_blocked = [] {};
  std::vector<Millis> blocks;
  int turns = 0;
  bool interrupted = false;
  bool host_ready = false;
  bool broken = false;
};

TEST_F(WaitingTest, APassedDeadlineGetsOneTurnAndNoBlock) {
  EXPECT_TRUE(wait(0).is<WaitOutcome::TimedOut>());
  EXPECT_EQ(turns, 1);
  EXPECT_THAT(blocks, IsEmpty());
}

TEST_F(WaitingTest, AQueuedEventComesFirstAndAnInterruptionIsReportedOnce) {
  a.engine.connect({b.peer()}, a.names, clock.now());
  interrupted = true;
  EXPECT_EQ(WaitLoop(a.engine, *this).block_timeout(std::nullopt), 0u);
  EXPECT_TRUE(wait(0).is<WaitOutcome::Event>());
  EXPECT_EQ(turns, 0);
  EXPECT_TRUE(wait(std::nullopt).is<WaitOutcome::Woken>());
  EXPECT_TRUE(wait(25).is<WaitOutcome::TimedOut>());
  EXPECT_THAT(blocks, ElementsAre(25));
}

TEST_F(WaitingTest, AHostSourceEarnsAnotherTurnBeforeTheBlock) {
  host_ready = true;
  while_blocked = [&] {
    EXPECT_EQ(turns, 1 + static_cast<int>(blocks.size()));
    interrupted = blocks.size() == 2;
  };
  EXPECT_TRUE(wait(std::nullopt).is<WaitOutcome::Woken>());
  EXPECT_THAT(blocks, ElementsAre(60'000, 60'000));
}

TEST_F(WaitingTest, BlocksNoLongerThanAnyTimerAllows) {
  connect(a, b);
  const PeerId other = test::numbered_peer(1);
  a.engine.connect({other, {test::peer_addr("/dns/a.test/tcp/1", other)}}, a.names, clock.now());
  ASSERT_TRUE(a.engine.ping(b.peer(), clock.now()));
  EXPECT_EQ(WaitLoop(a.engine, *this).block_timeout(std::nullopt), 0u);

  EXPECT_TRUE(std::get<WaitOutcome::Event>(wait(std::nullopt)).event.is<Event::PingFailed>());
  EXPECT_THAT(blocks, ElementsAre(10'000));
  while (wait(0).is<WaitOutcome::Event>() || a.engine.swarm().next_deadline() == 0) continue;
  EXPECT_EQ(WaitLoop(a.engine, *this).block_timeout(std::nullopt), 20'000u);

  clock.advance(25'000);
  EXPECT_EQ(WaitLoop(a.engine, *this).block_timeout(std::nullopt), 1u);
}

TEST_F(WaitingTest, ReportsAFailedHarvestOrTurnAndGoesOn) {
  broken = true;
  EXPECT_THAT(to_string(std::get<WaitOutcome::DriverFailed>(wait(0)).error),
              testing::StartsWith("waiting for readiness failed ("));
  broken = false;
  a.transport.fail_next(MemoryTransport::Op::Poll, TransportError::Poll{"broken"});
  EXPECT_TRUE(wait(0).is<WaitOutcome::DriverFailed>());
  EXPECT_TRUE(wait(0).is<WaitOutcome::TimedOut>());
}

using ClosingTest = WaitingTest;

TEST_F(ClosingTest, AnIdleEndpointClosesAtOnceAndHandsOverItsEvents) {
  a.engine.connect({b.peer()}, a.names, clock.now());
  const CloseReport report = close(kMaxU64);
  EXPECT_EQ(report.outcome, CloseOutcome::Drained);
  EXPECT_TRUE(are<Event::ConnectSettled>(report.events));
  EXPECT_THAT(blocks, IsEmpty());
}

TEST_F(ClosingTest, QueuedWritesGoOutBeforeTheDisconnect) {
  connect(a, b);
  const std::string text = test::pattern(10'000);
  ASSERT_TRUE(a.engine.send_stream(open(a, b, test::kAuto).first, Bytes::copy_of(text)));
  std::string arrived;
  while_blocked = [&] {
    b.engine.drive(clock.now(), b.names).value();
    arrived += test::received(b.take());
  };

  const CloseReport report = close(1'000);
  while_blocked();
  EXPECT_EQ(arrived, text);
  EXPECT_EQ(report.outcome, CloseOutcome::Drained);
  EXPECT_TRUE((are<Event::StreamWriteAccepted, Event::ConnectionClosed>(report.events)));
  EXPECT_THAT(report.errors, IsEmpty());
  EXPECT_EQ(clock.now_ms(), 0u);
}

TEST_F(ClosingTest, APeerThatDoesNotReadCostsTheBudgetAndNoMore) {
  connect(a, b);
  const StreamKey stream = open(a, b, test::kAuto).first;
  ASSERT_TRUE(a.engine.send_stream(stream, Bytes::copy_of(test::pattern(1'500))));
  ASSERT_TRUE(a.engine.ping(b.peer(), clock.now()));
  a.engine.connect({b.peer()}, a.names, clock.now());

  const CloseReport report = close(700);
  EXPECT_THAT(blocks, ElementsAre(700));
  EXPECT_EQ(report.outcome, CloseOutcome::DeadlineExpired);
  EXPECT_EQ(only<Event::StreamWritesDiscarded>(report.events).at(0).bytes, 500u);
  ASSERT_EQ(report.unfinished.size(), 1u);
  EXPECT_EQ(report.unfinished[0].peer, b.peer());
  EXPECT_THAT(a.transport.connections(), IsEmpty());
}

TEST_F(ClosingTest, AFailureIsRecordedAndThePeersAreStillDisconnected) {
  connect(a, b);
  broken = true;
  const CloseReport report = close(1'000);
  EXPECT_EQ(report.outcome, CloseOutcome::Failed);
  EXPECT_EQ(report.errors.size(), 1u);
  EXPECT_THAT(a.transport.connections(), IsEmpty());
}

/// `waiter` has a direct connection to `a`, a circuit to `far` and one that is still being set up.
class ClosingCircuitsTest : public WaitingTest {
 protected:
  ClosingCircuitsTest() {
    auto direct = test::memory_transport(network, 3);
    MemoryTransport& transport = *direct;
    auto set = std::make_unique<TransportSet>();
    set->insert(TransportKind::Tcp, {ConnectionNamespace::TcpIp4}, std::move(direct)).value();
    set->insert(TransportKind::Quic, {ConnectionNamespace::Circuit},
                std::make_unique<MemoryTransport>(
                    network, test::ed25519_key(3).peer_id(),
                    std::vector{test::multiaddr("/ip4/10.0.0.3/udp/1/quic-v1")},
                    test::MemoryOptions{.ns = ConnectionNamespace::Circuit}))
        .value();
    waiter = nodes.emplace_back(std::make_unique<test::EngineNode>(3, transport, std::move(set), 0))
                 .get();
    connect(*waiter, a);

    b.transport.listen(far.transport_addr()).value();
    announced = waiter->engine.swarm().dial(far).value();
    run();
    b.transport.set_incoming_dials(MemoryTransport::Dials::Ignore);
    waiter->engine.swarm().dial(far).value();
    waiter->take();
  }

  const PeerAddr far = test::peer_addr("/ip4/10.0.0.2/udp/1/quic-v1", b.peer());
  ConnectionId announced;
};

TEST_F(ClosingCircuitsTest, CircuitsCloseBeforeTheConnectionsThatCarryThem) {
  const CloseReport report = close(1'000);
  ASSERT_TRUE(
      (are<Event::ConnectionClosed, Event::DialFailed, Event::ConnectionClosed>(report.events)));
  EXPECT_EQ(only<Event::ConnectionClosed>(report.events).at(0).connection, announced);
  EXPECT_EQ(report.outcome, CloseOutcome::Drained);
  EXPECT_THAT(report.errors, IsEmpty());
  EXPECT_EQ(clock.now_ms(), 0u);
}

}  // namespace
}  // namespace corvane::engine
