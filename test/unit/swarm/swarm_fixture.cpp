/*
 * Runs connection managers and scripted peers on one in-memory network with a manual clock, so
 * traffic advances as the members are polled. SwarmTest creates the members, and run() polls them
 * in turn until the network is idle and no node has queued work. Events from a node's core pile up
 * in the node until take() turns them into short text lines that a test can compare, while a raw
 * peer folds its transport events into records per stream. Set-up calls are unwrapped with
 * value(), whereas the results a test may want to inspect come back as text.
 */
#include "swarm_fixture.h"

#include "core/frame.h"

namespace corvane::test {
namespace {

Multiaddr host_addr(std::uint8_t number) {
  return multiaddr(fmt::format("/ip4/10.0.0.{}/tcp/1", number));
}

}  // namespace

std::string line(std::string_view text) {
  // The length byte counts the newline too: "/echo/1" has 7 characters and gets the prefix 8. A
  // one-byte varint ends at 127, so the text may have at most 126 characters. The cast to char
  // makes fmt write the raw byte instead of its digits.
  return fmt::format("{}{}\n", static_cast<char>(text.size() + 1), text);
}

std::string opening(std::string_view text) { return line("/multistream/1.0.0") + line(text); }

std::string describe(const SwarmEvent& event) {
  using E = SwarmEvent;
  using fmt::format;
  // Both tables are indexed by the numeric value of an enum, so their order has to follow the
  // enumerators, and an enumerator without an entry would read past the end.
  static constexpr std::string_view kCauses[] = {"timed out", "open failed", "rejected", "closed"};
  static constexpr std::string_view kKinds[] = {
      "transport", "multistream", "identify", "ping", "identify stream", "open", "unsupported"};
  const auto side = [](bool local) { return local ? "out" : "in"; };
  return match(
      event,
      [&](const E::ConnectionEstablished& e) {
        return format("established {} {}", e.connection.counter(), side(e.dialed_by_local));
      },
      [](const E::ConnectionClosed& e) {
        return format("closed {}: {}", e.connection.counter(), e.reason);
      },
      [&](const E::ConnectionReplaced& e) {
        return format("replaced {} by {} {}", e.old_connection.counter(),
                      e.new_connection.counter(), side(e.dialed_by_local));
      },
      [](const E::IdentifyReceived& e) { return format("identified {}", e.connection.counter()); },
      [](const E::PeerReady& e) { return format("peer ready {}", e.connection.counter()); },
      [](const E::IdentifyFailed& e) { return format("{}", e.failure); },
      [](const E::PingRttMeasured& e) {
        return format("pong {} after {} ms", e.connection.counter(), e.rtt_ms);
      },
      [](const E::PingFailed& e) { return format("ping {}", kCauses[static_cast<int>(e.cause)]); },
      [&](const E::StreamReady& e) {
        return format("ready {} {} {}", e.stream, e.protocol, side(e.initiated_locally));
      },
      [](const E::StreamData& e) { return format("data {} {}", e.stream, as_text(e.data.span())); },
      [](const E::StreamWritable& e) { return format("writable {}", e.stream); },
      [](const E::StreamRemoteWriteClosed& e) { return format("fin {}", e.stream); },
      [](const E::StreamWriteStopped& e) { return format("stopped {} code {}", e.stream, e.code); },
      [](const E::StreamClosed& e) { return format("gone {}", e.stream); },
      [](const E::EndpointError& e) {
        return format("[{}] {}", kKinds[static_cast<int>(e.kind)], e.detail);
      },
      [](const E::DialFailed& e) {
        return format("dial {} failed: {}", e.connection.counter(), e.reason);
      },
      [](const E::ListenAddressesChanged& e) { return format("{} listeners", e.addrs.size()); },
      [](const E::ListenerError& e) { return format("listener {}: {}", e.addr, e.error); },
      [](const E::ListenerRecovered& e) { return format("listener {} recovered", e.addr); });
}

Lines Node::take() {
  Lines lines;
  // The exchange empties the node's list first, so a second call gives only what arrived in
  // between.
  for (const SwarmEvent& event : std::exchange(events, {})) lines.push_back(describe(event));
  return lines;
}

Lines Node::consume() {
  for (const SwarmEvent& event : events) {
    if (const auto* e = event.as<SwarmEvent::StreamData>()) {
      // The acknowledgement goes straight to the transport, not through the core. It has to
      // precede take(), which discards the events that hold the sizes.
      EXPECT_EQ(outcome(transport.ack_stream(e->connection, e->stream, e->data.size())), "ok");
    }
  }
  return take();
}

std::string Node::send(const PeerId& peer, StreamKey key, std::string_view text) {
  return outcome(core.send_stream(peer, key.conn, key.stream, Bytes::copy_of(text)));
}

// The initializers lean on the member order: the id comes from the key, and the transport is built
// with the id.
RawPeer::RawPeer(MemoryNetwork& network, std::uint8_t number)
    : key(ed25519_key(number)), id(key.peer_id()), transport(network, id, {host_addr(number)}) {
  transport.listen(host_addr(number)).value();
}

StreamId RawPeer::open(std::string_view text) {
  // The connection is the one that poll() last saw established, so a run has to come before the
  // first open.
  const StreamId stream = transport.open_stream(conn).value();
  send(stream, text);
  return stream;
}

void RawPeer::send(StreamId stream, std::string_view text) {
  transport.send_stream(conn, stream, Bytes::copy_of(text)).value();
}

void RawPeer::poll() {
  using E = TransportEvent;
  const std::vector<TransportEvent> events = transport.poll({}).value();
  for (const TransportEvent& event : events) {
    match(
        event,
        [&](const E::ConnectionEstablished& e) {
          conn = e.conn;
          // The records are keyed by stream id alone, so those of the previous connection must go
          // before ids repeat.
          streams.clear();
        },
        [&](const E::IncomingStream& e) { last_incoming = e.stream; },
        [&](const E::StreamData& e) {
          streams[e.stream].received += as_text(e.data.span());
          // With `reads` off the text is still recorded, but no credit goes back to the sender.
          if (reads) transport.ack_stream(e.conn, e.stream, e.data.size()).value();
        },
        [&](const E::StreamRemoteWriteClosed& e) { streams[e.stream].finished = true; },
        [&](const E::StreamClosed& e) { streams[e.stream].closed = true; }, [](const auto&) {});
  }
}

Node& SwarmTest::add_node(const Configure& configure, MemoryOptions options) {
  // One number picks the key, the host address and the entropy seed, which keeps runs repeatable.
  // The first member gets 1 and so lives at 10.0.0.1.
  SwarmBuilder builder(ed25519_key(++members_));
  builder.protocol(kEcho);
  if (configure) configure(builder);
  auto transport = std::make_unique<MemoryTransport>(network_, builder.local_peer_id,
                                                     std::vector{host_addr(members_)}, options);
  auto entropy = std::make_shared<SeededEntropy>(members_);
  // Braced initializers are evaluated from left to right, so `*transport` is read before the
  // pointer moves into the core. The node holds plain references to both objects and depends on
  // its core to keep them alive.
  nodes_.push_back({builder.local_peer_id, *transport, *entropy,
                    builder.build_core(std::move(transport), entropy).value()});
  nodes_.back().core.listen_on_bound_addrs().value();
  // Growing a deque at its end does not move its elements, so references handed out earlier stay
  // valid.
  return nodes_.back();
}

RawPeer& SwarmTest::add_raw_peer() { return raw_peers_.emplace_back(network_, ++members_); }

void SwarmTest::step(Node& node) {
  std::vector<SwarmEvent> events = node.core.poll(clock_.now()).value();
  for (SwarmEvent& event : events) node.events.push_back(std::move(event));
}

void SwarmTest::run() {
  const auto busy = [](Node& node) { return node.state().has_queued_work(); };
  // Everyone is polled at least once even on an idle network, since advancing the clock can make a
  // timer due without any traffic.
  do {
    for (Node& node : nodes_) step(node);
    for (RawPeer& peer : raw_peers_) peer.poll();
  } while (!network_.is_idle() || std::ranges::any_of(nodes_, busy));
}

void SwarmTest::advance(Millis duration) {
  clock_.advance(duration);
  run();
}

void SwarmTest::connect(Node& dialer, Node& listener) {
  dialer.core.dial(listener.transport.peer_addr()).value();
  run();
  // A failed ASSERT leaves this function but not the calling test, which then goes on with the
  // events still untaken.
  ASSERT_TRUE(dialer.state().is_peer_ready(listener.id) &&
              listener.state().is_peer_ready(dialer.id));
  dialer.take();
  listener.take();
}

void SwarmTest::accept(Node& node, RawPeer& peer) {
  peer.transport.dial(node.transport.peer_addr()).value();
  run();
}

void SwarmTest::connect(RawPeer& peer, Node& node) {
  accept(node, peer);
  identify::IdentifyMessage record;
  record.protocols.emplace_back(kEcho);
  answer_identify(peer, record);
  ASSERT_TRUE(node.state().is_peer_ready(peer.id));
  node.take();
}

void SwarmTest::answer_identify(RawPeer& peer, const identify::IdentifyMessage& record) {
  // The header, the protocol line and the framed record go out in one write, without waiting for
  // the node's side of the negotiation.
  peer.send(peer.last_incoming,
            opening("/ipfs/id/1.0.0").append(as_text(encode_frame(record.encode()))));
  peer.finish(peer.last_incoming);
  run();
}

}  // namespace corvane::test
