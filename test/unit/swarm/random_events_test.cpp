// Transport events and calls in any order, the contract's or not: the books must still balance.
#include "core/split_mix64.h"
#include "swarm_fixture.h"

namespace corvane::test {
namespace {

using swarm::Action;
using Event = TransportEvent;

// Few connections, streams and peers make random events hit the same ones again and again,
// including ids that are not in use.
constexpr std::uint64_t kConnections = 3;

// Drives SwarmState with no transport behind it and plays both the transport and the owner of the
// streams. It counts the bytes fed in and the bytes given back, which must agree once all
// connections have closed. Between those points the order of events is left to chance.
class RandomRun {
 public:
  explicit RandomRun(std::uint64_t seed) : random_(seed) { state_.add_protocol(kEcho).value(); }

  void step() {
    // Braced initialisers are evaluated from left to right, so a seed gives the same keys on each
    // run.
    const StreamKey key{{below(kConnections)}, {below(4)}};
    const PeerId peer = numbered_peer(static_cast<std::uint16_t>(below(2)));
    // Half of the steps are stream events, a fifth drain the queues, and the rest split evenly
    // between connections, owner calls and the clock, which moves by 0 to 4 ms.
    switch (below(10)) {
      case 0: connection_event(key.conn, peer); break;
      case 1: owner_call(key, peer); break;
      case 2: state_.handle_tick(now_ += below(5)); break;
      case 3:
      case 4: drain(); break;
      default: stream_event(key);
    }
  }

  void finish() {
    for (std::uint64_t conn = 0; conn < kConnections; ++conn) {
      feed(Event::ConnectionClosed{{conn}, {}});
    }
    while (state_.has_queued_work()) drain();
    EXPECT_EQ(returned_, received_);
    EXPECT_THAT(state_.connected_peers(), IsEmpty());
    EXPECT_FALSE(state_.has_tracked_connections());
    EXPECT_EQ(state_.next_deadline(), std::nullopt);
  }

 private:
  // The bound must not be zero.
  std::uint64_t below(std::uint64_t bound) { return random_.next() % bound; }
  void feed(Event event) { state_.handle_transport_event(std::move(event), now_); }

  void connection_event(ConnectionId conn, const PeerId& peer) {
    ConnectionEndpoint endpoint{{}, peer, ConnectionToken{static_cast<std::uint8_t>(below(4))}};
    // The peer is removed before the events below copy the endpoint, so about one in eight arrives
    // without an identity.
    if (below(8) == 0) endpoint.remote_peer.reset();
    // Establishment is listed twice and so drawn two times in five, which keeps connections from
    // being mostly torn down.
    const Event events[] = {Event::ConnectionEstablished{conn, endpoint},
                            Event::ConnectionEstablished{conn, endpoint},
                            Event::PeerIdentityChanged{conn, endpoint, {}},
                            Event::ConnectionError{conn, ""}, Event::ConnectionClosed{conn, {}}};
    feed(events[below(std::size(events))]);
  }

  void stream_event(StreamKey key) {
    const auto [conn, stream] = key;
    if (below(2) == 0) {
      const std::string texts[] = {opening(kEcho) + "data", opening("/ipfs/ping/1.0.0"),
                                   opening("/ipfs/id/1.0.0") + '\0', opening("na"),
                                   std::string(32, '\0')};
      const std::string& text = texts[below(std::size(texts))];
      // Bytes count even when the stream or connection is unknown, so the state must give back the
      // credit for those too.
      received_ += text.size();
      return feed(Event::StreamData{conn, stream, Bytes::copy_of(text)});
    }
    const Event events[] = {
        Event::IncomingStream{conn, stream},          Event::OutboundStreamOpened{conn, stream},
        Event::StreamRemoteWriteClosed{conn, stream}, Event::StreamWritable{conn, stream},
        Event::StreamWriteStopped{conn, stream, 0},   Event::StreamClosed{conn, stream}};
    feed(events[below(std::size(events))]);
  }

  /// Refusals are as welcome as successes.
  void owner_call(StreamKey key, const PeerId& peer) {
    switch (below(6)) {
      case 0:
        // A known connection is vetoed; an unknown one gets a dial noted for it.
        if (state_.connection_remote_addr(key.conn)) return state_.veto_establish(key.conn);
        return state_.note_dial(key.conn, peer_addr("/ip4/10.0.0.1/tcp/1", peer));
      // The key is random, so this may start a stream that no OpenStream action asked for, or one
      // already in use.
      case 1: return state_.start_outbound(key, kEcho, swarm::ProtocolKind::User);
      case 2: std::ignore = state_.close_stream_write(peer, key.conn, key.stream); return;
      case 3:
        drain();  // the credit of dropped events is the reset's to settle, and is not counted here
        std::ignore = state_.abandon_stream(peer, key.conn, key.stream);
        return;
      // An empty payload is 32 zero bytes on the wire, which the last text in stream_event() can
      // answer correctly.
      default: std::ignore = state_.ping(peer, {}, now_);
    }
  }

  void drain() {
    while (auto action = state_.next_action()) {
      if (const auto* ack = action->as<Action::AckStream>()) returned_ += ack->count;
      if (const auto* open = action->as<Action::OpenStream>()) {
        // The new stream gets one of four ids, which may collide with a live one.
        state_.start_outbound({open->connection, {below(4)}}, open->protocol, open->kind);
      }
      if (const auto* send = action->as<Action::Send>(); send && below(4) == 0) {
        // One send in four is refused whole, so the state has to hold all of it and try later.
        state_.handle_send_full({send->connection, send->stream}, send->data, send->data.size());
      }
    }
    while (const auto event = state_.next_event()) {
      // Data handed to the owner counts as returned, because from here on the owner has to
      // acknowledge it.
      if (const auto* data = event->as<SwarmEvent::StreamData>()) returned_ += data->data.size();
    }
    // Checked after each drain, not just at the end: a connected peer must lead to a connection
    // that leads back to it.
    for (const PeerId& peer : state_.connected_peers()) {
      EXPECT_EQ(state_.connection_peer(state_.connection_id(peer).value()), peer);
    }
  }

  SplitMix64 random_;
  swarm::SwarmState state_{{}, {40, 60, 20}, 10, {{std::string(kEcho), 1}}};
  Millis now_ = 0;
  std::uint64_t received_ = 0;
  std::uint64_t returned_ = 0;
};

TEST(RandomEvents, LeaveNoCreditTimerOrPeerBehind) {
  // Stops at the first seed that fails, and the trace names it, so the same run can be repeated
  // from that number.
  for (std::uint64_t seed = 0; seed < 40 && !HasFailure(); ++seed) {
    SCOPED_TRACE(seed);
    RandomRun run(seed);
    for (int i = 0; i < 2000; ++i) run.step();
    run.finish();
  }
}

}  // namespace
}  // namespace corvane::test
