/*
 * Runs QUIC transports against each other in one poll loop that advances only while a test calls
 * in. Each bind adds a node to nodes_ and registers its transport with the shared poll_. The loop
 * harvests readiness, which comes back through dispatch, then polls the transports and moves what
 * they report into each node's event log. connect and settle are conditions handed to that loop.
 */
#include "support/quic_loopback.h"

#include <algorithm>

namespace corvane::test {

ByteVec EventLog::received(StreamId stream) const {
  ByteVec bytes;
  for (const auto& chunk : seen<TransportEvent::StreamData>()) {
    if (chunk.stream == stream) append(bytes, chunk.data);
  }
  return bytes;
}

PeerAddr QuicNode::peer_addr() const {
  return PeerAddr::create(transport->local_addresses().front(), id).value();
}

QuicNode& QuicLoopback::bind(quic::QuicNodeConfig config,
                             std::initializer_list<std::string_view> addrs) {
  std::vector<Multiaddr> parsed;
  for (const std::string_view addr : addrs) parsed.push_back(multiaddr(addr));
  // A deque keeps references to its elements valid when emplace_back adds more, so nodes handed
  // out earlier survive later binds.
  QuicNode& node = nodes_.emplace_back();
  // Read before the next line moves config away.
  node.id = config.identity.peer_id();
  node.transport = quic::QuicTransport::bind(std::move(config), parsed).value();
  const os::TokenSpace space = os::TokenSpace::top_level(0).subspace(nodes_.size(), 8).value();
  node->attach(poll_.registry(), space, poll_.wake_handle()).value();
  return node;
}

QuicNode& QuicLoopback::bind(const quic::QuicLimits& limits,
                             std::initializer_list<std::string_view> addrs) {
  // The count before the new node is added seeds the key: 0 for the first node, 1 for the second.
  return bind({ed25519_key(static_cast<std::uint8_t>(nodes_.size())), limits}, addrs);
}

QuicNode& QuicLoopback::listen(const quic::QuicLimits& limits,
                               std::initializer_list<std::string_view> addrs) {
  QuicNode& node = bind(limits, addrs);
  for (const Multiaddr& addr : node->local_addresses()) node->listen(addr).value();
  return node;
}

std::pair<ConnectionId, ConnectionId> QuicLoopback::connect(QuicNode& dialer, QuicNode& listener) {
  using Established = TransportEvent::ConnectionEstablished;
  const ConnectionId dialed = dialer->dial(listener.peer_addr()).value();
  // An earlier event would satisfy this wait, so neither log may hold an established connection on
  // entry; clearing both below keeps that true for the next call.
  run_until([&] { return dialer.saw<Established>() && listener.saw<Established>(); });
  const ConnectionId accepted = listener.seen<Established>().back().conn;
  dialer.events.clear();
  listener.events.clear();
  return {dialed, accepted};
}

void QuicLoopback::run_until(const std::function<bool()>& done) {
  const Millis give_up = clock_.now().monotonic_ms + 60'000;
  // Zero makes the first harvest return without waiting; later ones wait no longer than the
  // nearest deadline or give_up.
  for (Deadline wake = 0; clock_.now().monotonic_ms < give_up;) {
    poll_.harvest(*this, saturating_sub(*wake, clock_.now().monotonic_ms)).value();
    for (QuicNode& node : nodes_) {
      if (!node.transport) continue;
      std::vector<TransportEvent> events = node->poll(clock_.now()).value();
      std::ranges::move(events, std::back_inserter(node.events));
    }
    if (done()) return;
    wake = give_up;
    for (const QuicNode& node : nodes_) {
      if (node.transport) wake = earliest(wake, node->next_deadline());
    }
  }
  broken_invariant("the QUIC transports did not get there");
}

void QuicLoopback::poll_once(QuicNode& node) {
  poll_.harvest(*this, 0).value();
  std::ranges::move(node->poll(clock_.now()).value(), std::back_inserter(node.events));
}

void QuicLoopback::settle(Millis quiet) {
  run_until([&] {
    poll_.harvest(*this, 0).value();  // a datagram sent to a node polled before its sender
    const Millis now = clock_.now().monotonic_ms;
    return std::ranges::all_of(nodes_, [&](const QuicNode& node) {
      const Deadline next = node.transport ? node->next_deadline() : std::nullopt;
      // With now at 1000 and quiet at 50, a deadline of 1050 still counts as busy and 1051 as
      // quiet.
      return !next || *next > saturating_add(now, quiet);
    });
  });
}

void QuicLoopback::dispatch(const os::ReadinessEvent& event) {
  for (QuicNode& node : nodes_) {
    if (node.transport) node->dispatch(event);
  }
}

}  // namespace corvane::test
