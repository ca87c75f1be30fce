// One router whose peers are played by the test. Peer n is `numbered_peer(n)` on connection n, and
// writes on its stream 0. What the router does is recorded as short lines of text.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/pubsub/agent.h"
#include "support/identities.h"

namespace corvane::pubsub {

class RouterTest : public testing::Test {
 protected:
  using Lines = std::vector<std::string>;
  using SwarmEvent = swarm::SwarmEvent;

  static PeerId peer(int n) { return test::numbered_peer(n); }
  static ConnectionId conn(int n) { return {static_cast<std::uint64_t>(n)}; }
  /// The encoding of a message by an author who is none of the peers.
  static ByteVec message(std::string_view topic, std::string_view data, std::uint64_t seqno);
  static MessageId id_of(const ByteVec& message);

  void configure(const GossipsubConfig& config) { agent_ = {config, key_, 1, 42}; }

  /// Peer n connects and subscribes. The lines recorded for that are dropped.
  void join(int n, const Lines& topics = {"t"}, std::string_view protocol = kMeshsubV11);
  /// We subscribe to "t", then peers 1 to `count` do and ask to be in its mesh.
  void mesh_of(int count);
  void forget_lines();

  bool feed(const SwarmEvent& event);
  bool open_inbound(int n, std::uint64_t stream = 0);
  void receive_bytes(int n, ByteSpan bytes);
  void receive(int n, const Rpc& rpc);
  void receive(int n, ControlMessage control) { receive(n, Rpc{.control = std::move(control)}); }
  void receive(int n, const ByteVec& message) { receive(n, Rpc{.publish = {{.wire = message}}}); }
  /// "ok", or the error's text.
  std::string publish(std::string_view topic, std::string_view data);
  void subscribe(std::string_view topic);
  void advance(Millis ms);
  /// Performs the router's actions.
  void pump();

  // Each returns what was recorded since it was last called.
  Lines events() { return std::exchange(events_, {}); }
  Lines stream_actions() { return std::exchange(stream_actions_, {}); }
  Lines sent_to(int n) { return std::exchange(sent_[n], {}); }
  std::uint64_t acknowledged() { return std::exchange(acknowledged_, 0); }
  /// The peers that were sent a line starting like this. Drops the lines of all peers.
  std::set<int> peers_sent(std::string_view prefix);

  std::set<int> mesh() const;

  Keypair key_ = test::ed25519_key(200);
  GossipsubAgent agent_{{}, key_, 1, 42};
  Millis now_ = 0;

  bool negotiates_ = true;  // whether an opened stream becomes ready at once
  std::set<int> stalled_;   // the peers whose writes stay unanswered, in `unanswered_`
  std::vector<GossipsubAction::SendFrame> unanswered_;
  std::map<int, StreamKey> outbound_;  // the latest stream opened to each peer
  Bytes last_frame_;

 private:
  void record(int n, const Bytes& frame);

  Lines events_;
  Lines stream_actions_;
  std::map<int, Lines> sent_;
  std::uint64_t acknowledged_ = 0;
};

}  // namespace corvane::pubsub
