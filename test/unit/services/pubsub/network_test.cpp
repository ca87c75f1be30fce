// Whole networks of routers, joined by in-memory streams that deliver in a seeded random order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/format.h"
#include "services/pubsub/agent.h"
#include "support/identities.h"

namespace corvane::pubsub {
namespace {

using swarm::SwarmEvent;
using Action = GossipsubAction;

// Turns the actions of one router into events for another. There is one queue per direction of a
// link: order holds within a queue, while the random generator decides how the queues interleave.
// All randomness comes from the seed, so a failing run can be repeated.
class Network {
 public:
  struct Node {
    PeerId id;
    GossipsubAgent agent;
    // A multiset, so that a message delivered twice shows up as a difference.
    std::multiset<std::string> delivered;
  };

  Network(std::size_t size, std::uint64_t seed) : rng_(seed) {
    for (std::size_t n = 0; n < size; ++n) {
      const Keypair key = test::ed25519_key(n);
      // Braces evaluate their elements from left to right, so the two draws reach the agent in a
      // fixed order.
      nodes.push_back({key.peer_id(), {GossipsubConfig(), key, rng_.next(), rng_.next()}});
      index_[key.peer_id()] = n;
    }
  }

  std::size_t random(std::size_t bound) { return rng_.next() % bound; }

  void connect(std::size_t a, std::size_t b) {
    // Both directions are entered together, so looking up one of them is enough.
    if (a == b || wires_.contains({a, b})) return;
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, a)}) {
      // PeerReady is the first event in each queue, so a router hears of its neighbour before any
      // stream of that neighbour.
      wires_[{from, to}].push_back(
          SwarmEvent::PeerReady{nodes[from].id, {}, {std::string(kMeshsubV11)}});
    }
  }

  // Leaves the frames inside the agent. They reach the wires at the next `settle` or `heartbeat`.
  void publish(std::size_t n, std::string_view data) {
    ASSERT_TRUE(nodes[n].agent.publish("t", as_bytes(data), now));
  }

  /// Delivers everything that is under way, and all that follows from it.
  void settle() {
    for (std::size_t n = 0; n < nodes.size(); ++n) pump(n);
    // A pass that finds a queue filled sets `busy`, even when the draw skips that queue. The loop
    // therefore ends only after a pass in which all queues were empty.
    for (bool busy = true; std::exchange(busy, false);) {
      for (auto& [ends, wire] : wires_) {
        if (wire.empty()) continue;
        busy = true;
        if (random(3) != 0) continue;
        nodes[ends.second].agent.handle_event(*pop_front(wire), now);
        pump(ends.second);
      }
    }
  }

  // All routers tick before anything is delivered, so they decide on the state from before this
  // heartbeat.
  void heartbeat() {
    now += 1000;
    for (Node& node : nodes) node.agent.handle_tick(now);
    settle();
  }

  std::vector<Node> nodes;
  Millis now = 0;

 private:
  void pump(std::size_t n) {
    Node& node = nodes[n];
    while (auto action = node.agent.poll_action()) {
      if (const auto* open = action->as<Action::OpenStream>()) {
        const std::string protocol(open->protocol);
        const StreamId stream{next_stream_++};
        // The opener is told its result and sees the stream ready at once, while the other side
        // learns of it through the wire, ahead of the data sent on it later.
        node.agent.stream_open_result(open->peer, open->token, StreamKey{{}, stream});
        node.agent.handle_event(SwarmEvent::StreamReady{open->peer, {}, stream, protocol, true},
                                now);
        wire(n, open->peer)
            .push_back(SwarmEvent::StreamReady{node.id, {}, stream, protocol, false});
      } else if (auto* send = action->as<Action::SendFrame>()) {
        // Frames are cut into pieces of 1 to 400 bytes, so the receiver has to put them together
        // again.
        while (!send->frame.empty()) {
          wire(n, send->peer)
              .push_back(SwarmEvent::StreamData{
                  node.id, {}, send->stream.stream, send->frame.take_front(1 + random(400))});
        }
        node.agent.send_result(send->peer, send->stream, send->token, {}, now);
      } else {
        // Closing, resetting or abandoning a stream would mean that something went wrong, so any
        // such action fails the test.
        EXPECT_TRUE(action->is<Action::AckStream>());
      }
    }
    while (const auto event = node.agent.poll_event()) {
      EXPECT_FALSE((event->is<GossipsubEvent::GossipsubOutboundFailure,
                              GossipsubEvent::GossipsubProtocolViolation>()));
      if (const auto* message = event->as<GossipsubEvent::Message>()) {
        node.delivered.emplace(as_text(message->data.span()));
      }
    }
  }

  Ring<SwarmEvent>& wire(std::size_t from, const PeerId& to) {
    // Throws when the two routers were not connected, since `connect` is the only place that adds
    // queues.
    return wires_.at({from, index_.at(to)});
  }

  SplitMix64 rng_;
  std::map<PeerId, std::size_t> index_;
  std::map<std::pair<std::size_t, std::size_t>, Ring<SwarmEvent>> wires_;
  std::uint64_t next_stream_ = 0;
};

constexpr std::size_t kRouters = 50;
constexpr std::size_t kSubscribers = 45;  // the others only publish

Network random_network(std::uint64_t seed) {
  Network net(kRouters, seed);
  for (std::size_t n = 0; n < kRouters; ++n) {
    if (n < kSubscribers) std::ignore = net.nodes[n].agent.subscribe("t", 0);
    // A draw that hits the router itself or an existing link adds nothing, so a router may make
    // fewer than ten new links.
    for (int link = 0; link < 10; ++link) net.connect(n, net.random(kRouters));
  }
  net.settle();
  for (int beat = 0; beat < 3; ++beat) net.heartbeat();
  return net;
}

TEST(Network, FiftyRoutersDeliverEveryMessageOnceThroughBoundedMeshes) {
  for (const std::uint64_t seed : {1, 2}) {
    Network net = random_network(seed);
    std::multiset<std::string> published;
    for (std::size_t author = 0; author < kRouters; ++author) {
      net.publish(author, *published.insert(std::to_string(author)));
      // Authors publish in batches of five: 0 to 4 publish, then one heartbeat delivers all five
      // messages.
      if (author % 5 == 4) net.heartbeat();
    }
    for (int beat = 0; beat < 4; ++beat) net.heartbeat();

    for (std::size_t n = 0; n < kRouters; ++n) {
      SCOPED_TRACE(fmt::format("seed {}, router {}", seed, n));
      const Network::Node& node = net.nodes[n];
      std::multiset<std::string> expected;
      if (n < kSubscribers) expected = published;
      // A router does not deliver its own message to itself. For a router without a subscription
      // the set is empty already and this does nothing.
      expected.erase(std::to_string(n));
      EXPECT_EQ(node.delivered, expected);
      if (n >= kSubscribers) continue;

      const PeerSet& mesh = *node.agent.mesh("t");
      EXPECT_THAT(mesh.size(), testing::AllOf(testing::Ge(4u), testing::Le(12u)));
      for (std::size_t other = 0; other < kSubscribers; ++other) {
        // Membership has to be mutual: a one-sided entry would mean that a graft or prune was lost
        // or misread.
        EXPECT_EQ(mesh.contains(net.nodes[other].id),
                  net.nodes[other].agent.mesh("t")->contains(node.id));
      }
    }
  }
}

TEST(Network, GossipCarriesAMessageAcrossAPrunedLink) {
  Network net = random_network(3);
  // Leaving and rejoining prunes the router's links and backs them off, until none is left.
  GossipsubAgent& cut_off = net.nodes[0].agent;
  // Time stands still here, so the backoffs pile up from round to round and none runs out before
  // the mesh is empty.
  const auto rejoin = [&] {
    cut_off.unsubscribe("t", net.now);
    net.settle();
    std::ignore = cut_off.subscribe("t", net.now);
    net.settle();
  };
  while (!cut_off.mesh("t")->empty()) rejoin();

  net.publish(1, "hello");
  net.settle();
  EXPECT_THAT(net.nodes[0].delivered, testing::IsEmpty());
  // The heartbeat advertises the message id, the router asks for it, and the answer arrives within
  // the same `settle`.
  net.heartbeat();
  EXPECT_THAT(net.nodes[0].delivered, testing::ElementsAre("hello"));
  EXPECT_THAT(*cut_off.mesh("t"), testing::IsEmpty());

  // Together with the earlier heartbeat this makes 11 s, longer than the 10 s backoff of an
  // unsubscribe, so the neighbours can be grafted again.
  for (int beat = 0; beat < 10; ++beat) net.heartbeat();
  EXPECT_GE(cut_off.mesh("t")->size(), 4u);
  EXPECT_THAT(net.nodes[0].delivered, testing::ElementsAre("hello"));
}

}  // namespace
}  // namespace corvane::pubsub
