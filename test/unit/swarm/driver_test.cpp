#include "swarm/held_writes.h"
#include "swarm_fixture.h"

namespace corvane::test {
namespace {

using Driver = SwarmTest;

TEST_F(Driver, RefusesZeroTimeoutsAndReservedProtocols) {
  const auto build = [](const SwarmBuilder& builder) {
    return outcome(builder.build_core(nullptr, nullptr));
  };
  SwarmBuilder builder(ed25519_key(1));
  builder.protocol("/ipfs/ping/1.0.0");
  builder.timeouts = {1, 0, 0};
  EXPECT_EQ(
      build(builder),
      "the `identify_ms` deadline is 0 ms; set it above zero, or omit it to keep its default");
  builder.timeouts = {};
  EXPECT_EQ(build(builder),
            "protocol '/ipfs/ping/1.0.0' is reserved for the swarm's built-in handlers");
}

TEST_F(Driver, TheLongestTimeoutsNeverFallDue) {
  Node& node =
      add_node([](SwarmBuilder& builder) { builder.timeouts = {kMaxU64, kMaxU64, kMaxU64}; });
  RawPeer& peer = add_raw_peer();
  advance(1);
  accept(node, peer);
  node.core.ping(peer.id, 1).value();
  peer.open("");
  run();
  advance(kMaxU64);
  EXPECT_THAT(node.take(), ElementsAre("established 1 in"));
}

TEST_F(Driver, AFailedActionIsAnEventUnlessItsTargetIsGone) {
  Node& node = add_node();
  RawPeer& peer = add_raw_peer();
  connect(peer, node);
  const ConnectionId conn = node.connection_to(peer.id);
  const TransportError broken = TransportError::Poll{"no"};
  const TransportError closing = TransportError::ClosedConnection{conn, "closing"};
  const std::string on = "on connection tcp/ip4#1 stream";
  const std::tuple<Op, TransportError, Lines> cases[] = {
      {Op::Send,
       broken,
       {"[transport] send_stream to connection tcp/ip4#1 stream 1 failed: poll error: no"}},
      {Op::CloseWrite,
       broken,
       {"[transport] close_stream_write " + on + " 3 failed: poll error: no"}},
      {Op::Ack,
       TransportError::ConnectionNotFound{conn},
       {"[transport] ack_stream " + on + " 5 failed: connection tcp/ip4#1 not found"}},
      {Op::Send, closing, {}},
      {Op::CloseWrite, TransportError::StreamNotFound{conn, {}}, {}},
      {Op::Ack, closing, {}},
  };
  for (const auto& [op, error, events] : cases) {
    node.transport.fail_next(op, error);
    peer.finish(peer.open(opening("/ipfs/ping/1.0.0")));
    run();
    EXPECT_EQ(node.take(), events);
  }
}

TEST_F(Driver, AFailedPollLosesNothing) {
  Node& a = add_node();
  Node& b = add_node();
  a.core.dial(b.transport.peer_addr()).value();
  b.transport.fail_next(Op::Poll, TransportError::Poll{"no"});
  EXPECT_EQ(outcome(b.core.poll(clock_.now())), "poll error: no");
  run();
  EXPECT_TRUE(b.state().is_peer_ready(a.id));
}

TEST_F(Driver, NewCertificateHashesAreReportedOnceAheadOfTheirBatch) {
  const auto hashed = [](char digit) {
    return multiaddr("/ip4/10.0.0.1/udp/1/quic-v1/webtransport/certhash/uEiA" +
                     std::string(40, digit) + "AAA");
  };
  Node& node = add_node();
  const Multiaddr tcp = node.transport.peer_addr().transport_addr();
  node.transport.set_local_addresses({tcp, hashed('1')});
  EXPECT_EQ(node.core.listen_on_bound_addrs().value().size(), 2u);
  run();
  EXPECT_THAT(node.take(), IsEmpty());

  const std::uint64_t revision = node.core.listen_revision();
  node.transport.inject(TransportEvent::ListenerError{tcp, TransportError::Poll{"no"}});
  node.transport.inject(TransportEvent::NewListenAddr{hashed('2')});
  node.transport.inject(TransportEvent::NewListenAddr{hashed('3')});
  node.transport.inject(TransportEvent::ListenerRecovered{tcp});
  run();
  EXPECT_THAT(node.core.listen_addrs(), ElementsAre(tcp, hashed('3')));
  EXPECT_EQ(node.core.listen_revision(), revision + 1);
  EXPECT_EQ(std::get<SwarmEvent::ListenAddressesChanged>(node.events.at(0)).addrs.at(1),
            PeerAddr::create(hashed('3'), node.id).value());
  EXPECT_THAT(node.take(),
              ElementsAre("2 listeners", "listener /ip4/10.0.0.1/tcp/1: poll error: no",
                          "listener /ip4/10.0.0.1/tcp/1 recovered"));
}

TEST(HeldWrites, CopiesOnlyARestAndForgetsWhatEventsEnd) {
  swarm::HeldWrites held;
  const StreamKey key{{1}, {1}};
  const Bytes whole = Bytes::copy_of("0123456789");
  EXPECT_FALSE(held.close_after(key));
  held.push(key, whole.slice(7), whole.size());
  held.push(key, whole, whole.size());
  EXPECT_EQ(held.held_bytes(key), 13u);
  const swarm::HeldStream taken = held.take(key).value();
  EXPECT_FALSE(taken.close_after);
  EXPECT_EQ(taken.chunks.at(0).capacity(), 3u);
  EXPECT_EQ(taken.chunks.at(1).data(), whole.data());

  const StreamKey keys[] = {{{1}, {0}}, {{1}, {kMaxU64}}, {{2}, {0}}, {{2}, {1}}, {{2}, {2}}};
  for (const StreamKey each : keys) held.push(each, whole, whole.size());
  held.observe(SwarmEvent::ConnectionReplaced{{}, {1}, {2}, {}, {}, false});
  held.observe(SwarmEvent::StreamRemoteWriteClosed{{}, {2}, {0}});
  held.observe(SwarmEvent::StreamWriteStopped{{}, {2}, {1}, 0});
  held.observe(SwarmEvent::StreamClosed{{}, {2}, {2}});
  for (const StreamKey each : keys) EXPECT_EQ(held.is_held(each), each == keys[2]);
}

}  // namespace
}  // namespace corvane::test
