// Connection managers and hand-driven peers on one in-memory network.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/identities.h"
#include "support/manual_clock.h"
#include "support/memory_transport.h"
#include "support/seeded_entropy.h"
#include "swarm/swarm_builder.h"
#include "swarm/swarm_core.h"

namespace corvane::test {

using swarm::DriverError;
using swarm::SwarmBuilder;
using swarm::SwarmEvent;
using testing::ElementsAre;
using testing::IsEmpty;
using Op = MemoryTransport::Op;
using Lines = std::vector<std::string>;

inline constexpr std::string_view kEcho = "/echo/1";

/// A multistream-select line of under 127 bytes.
std::string line(std::string_view text);
/// The multistream-select header and one line.
std::string opening(std::string_view text);

/// An event in a few words. Connections appear as their counters.
std::string describe(const SwarmEvent& event);

/// The text of a result's error, or "ok".
template <class T, class E>
std::string outcome(const Result<T, E>& result) {
  return result ? "ok" : to_string(result.error());
}

/// A connection manager that serves `kEcho`.
struct Node {
  /// The events since the last call.
  Lines take();
  /// Acknowledges the data among the events since the last call, then takes them.
  Lines consume();

  swarm::SwarmState& state() { return core.state(); }
  ConnectionId connection_to(const PeerId& peer) { return state().connection_id(peer).value(); }
  std::string send(const PeerId& peer, StreamKey key, std::string_view text);

  PeerId id;
  MemoryTransport& transport;
  SeededEntropy& entropy;
  swarm::SwarmCore core;
  std::vector<SwarmEvent> events = {};
};

/// A peer that says only what the test makes it say, on its latest connection.
struct RawPeer {
  struct Stream {
    std::string received;
    bool finished = false;
    bool closed = false;
  };

  RawPeer(MemoryNetwork& network, std::uint8_t number);

  StreamId open(std::string_view text);
  void send(StreamId stream, std::string_view text);
  void finish(StreamId stream) { transport.close_stream_write(conn, stream).value(); }
  void reset(StreamId stream) { transport.reset_stream(conn, stream).value(); }
  void poll();

  Keypair key;
  PeerId id;
  MemoryTransport transport;
  bool reads = true;  // returns credit as data arrives
  ConnectionId conn;
  std::map<StreamId, Stream> streams;
  StreamId last_incoming;
};

class SwarmTest : public testing::Test {
 protected:
  using Configure = std::function<void(SwarmBuilder&)>;

  Node& add_node(const Configure& configure = {}, MemoryOptions options = {});
  RawPeer& add_raw_peer();

  /// Polls everyone until nothing is left to do at the present time.
  void run();
  void step(Node& node);
  void advance(Millis duration);

  /// Leaves both sides ready, with no events to take.
  void connect(Node& dialer, Node& listener);
  /// Leaves the node waiting for the peer's record, on the peer's `last_incoming`.
  void accept(Node& node, RawPeer& peer);
  /// The peer dials and identifies itself as serving `kEcho`; no events are left to take.
  void connect(RawPeer& peer, Node& node);
  void answer_identify(RawPeer& peer, const identify::IdentifyMessage& record);

  ManualClock clock_;
  MemoryNetwork network_;

 private:
  std::deque<Node> nodes_;
  std::deque<RawPeer> raw_peers_;
  std::uint8_t members_ = 0;
};

}  // namespace corvane::test
