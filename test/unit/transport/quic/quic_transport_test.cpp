#include <chrono>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/quic_link.h"
#include "support/quic_loopback.h"

namespace corvane::quic {
namespace {

using test::multiaddr;
using test::patterned;
using test::QuicNode;
using testing::HasSubstr;
using Event = TransportEvent;

template <class T>
std::string refusal(const TransportResult<T>& result) {
  return result ? "accepted" : to_string(result.error());
}

class QuicTransportTest : public testing::Test {
 protected:
  template <class Kind>
  Kind await(QuicNode& node) {
    network.run_until([&] { return node.saw<Kind>(); });
    return node.seen<Kind>().front();
  }

  /// Dials, lets the listener read the first flight, and gives up: whether it had been accepted.
  bool is_accepted(QuicNode& dialer, QuicNode& listener) {
    listener.events.clear();
    const ConnectionId conn = dialer->dial(listener.peer_addr()).value();
    // Loopback delivers at once, so each run is half a round trip or more.
    for (int i = 0; i < 4; ++i) network.run_until([] { return true; });
    dialer->close(conn).value();
    return listener.saw<Event::IncomingConnection>();
  }

  test::QuicLoopback network;
};

TEST_F(QuicTransportTest, WildcardSocketsConnectOverBothFamilies) {
  const auto wildcards = {std::string_view("/ip4/0.0.0.0/udp/0/quic-v1"),
                          std::string_view("/ip6/::/udp/0/quic-v1")};
  for (const auto& [index, host] : {std::pair(0, "/ip4/127.0.0.7"), std::pair(1, "/ip6/::1")}) {
    QuicNode& dialer = network.bind({}, wildcards);
    QuicNode& listener = network.listen({}, wildcards);
    const auto port = os::SocketAddress::from_multiaddr(listener->local_addresses()[index])->port();
    const PeerAddr target =
        test::peer_addr(fmt::format("{}/udp/{}/quic-v1", host, port), listener.id);
    const ConnectionId conn = dialer->dial(target).value();
    EXPECT_EQ(conn, ConnectionId::in(dialer->namespaces()[index], 1));

    const auto changed = await<Event::PeerIdentityChanged>(listener);
    const ConnectionEndpoint anonymous{changed.endpoint.remote_addr};
    listener.events.erase(listener.events.begin(), listener.events.begin() + 2);  // its addresses
    EXPECT_EQ(listener.events,
              (std::vector<Event>{Event::IncomingConnection{conn, anonymous},
                                  Event::ConnectionEstablished{conn, changed.endpoint},
                                  Event::PeerIdentityChanged{conn, changed.endpoint, {}}}));
    EXPECT_EQ(changed.endpoint.remote_peer, dialer.id);
    EXPECT_EQ(
        dialer.events,
        (std::vector<Event>{Event::ConnectionEstablished{
            conn, {target.transport_addr(), listener.id, changed.endpoint.connection_token}}}));
    EXPECT_THAT(listener->active_inbound_connection_sources(),
                testing::ElementsAre(anonymous.remote_addr));
    EXPECT_TRUE(dialer->active_inbound_connection_sources().empty());
  }
}

TEST_F(QuicTransportTest, TenThousandStreamsInARow) {
  QuicNode& client = network.bind();
  QuicNode& server = network.listen();
  const auto [dialed, accepted] = network.connect(client, server);
  for (std::size_t i = 0; i < 10'000; ++i) {
    const StreamId id = client->open_stream(dialed).value();
    client->send_stream(dialed, id, patterned(10, i)).value();
    client->close_stream_write(dialed, id).value();
    await<Event::StreamRemoteWriteClosed>(server);
    server->send_stream(accepted, id, server.received(id)).value();
    server->ack_stream(accepted, id, 10).value();
    server->close_stream_write(accepted, id).value();
    await<Event::StreamClosed>(client);
    ASSERT_EQ(client.received(id), to_vec(patterned(10, i)));
    client->ack_stream(dialed, id, 10).value();
    client.events.clear();
    server.events.clear();
  }
}

TEST_F(QuicTransportTest, ClosingAfterThePendingWritesLosesNothingAndCountsStaySettleable) {
  QuicNode& client = network.bind({.max_connections = 1});
  QuicNode& server = network.listen({.max_connections = 1});
  QuicNode& other = network.bind();
  const auto [dialed, accepted] = network.connect(client, server);
  EXPECT_EQ(refusal(client->dial(server.peer_addr())), "resource exhausted: QUIC connections");
  const StreamId id = client->open_stream(dialed).value();
  client->send_stream(dialed, id, patterned(1'000'000)).value();
  network.run_until([&] { return !client->has_pending_writes(); });
  client->close(dialed).value();

  EXPECT_EQ(to_string(await<Event::ConnectionClosed>(server).reason),
            "closed by the peer (code 0)");
  EXPECT_EQ(to_string(await<Event::ConnectionClosed>(client).reason), "closed locally");
  EXPECT_EQ(server.received(id), to_vec(patterned(1'000'000)));
  EXPECT_EQ(refusal(client->reset_stream(dialed, id)), "connection quic/ip4#1 not found");

  EXPECT_FALSE(server->ack_stream(accepted, id, 1'000'001));
  server->ack_stream(accepted, id, 999'999).value();
  EXPECT_FALSE(is_accepted(other, server));
  server->reset_stream(accepted, id).value();
  EXPECT_TRUE(is_accepted(other, server));
}

/// Whatever the node reported of one connection.
// A script streams one buffer at a time, each while the driver polls.
TEST_F(QuicTransportTest, BulkWritesLeaveInFullTrainsAndTheirLastBytesWaitOneStepAtMost) {
  QuicNode& client = network.bind();
  QuicNode& server = network.listen({.stream_receive_window = 1 << 30});
  const auto [dialed, accepted] = network.connect(client, server);
  const StreamId id = client->open_stream(dialed).value();
  std::size_t written = 0;
  const auto write = [&] {
    client->send_stream(dialed, id, patterned(64 * 1024, written)).value();
    written += 64 * 1024;
  };
  // Opens the congestion window, and lets path MTU discovery end.
  while (written < 8 * 1024 * 1024) {
    write();
    network.run_until([&] { return !client->has_pending_writes(); });
  }
  const std::size_t before = written;
  const auto step = [&] {
    network.poll_once(client);
    network.poll_once(server);
    return server.received(id).size() - before;
  };

  // A full train may still be on the seal pool when its poll ends, and leaves by the end of the
  // next.
  write();
  const std::size_t first = step();
  EXPECT_LT(first, 64U * 1024);
  EXPECT_EQ(client->next_deadline(), Deadline(0));
  write();
  const std::size_t second = step();
  // A whole train, of what pacing lets go at once: on a busy machine the measured round trip
  // grows, and with it the pacer cuts trains short of 64 KiB.
  EXPECT_GE(second, 32U * 1024);
  EXPECT_LT(second, 2U * 64 * 1024);
  // The rest follows in later polls, in order.
  network.run_until([&] { return step() == written - before; });
  EXPECT_EQ(server.received(id), to_vec(patterned(written)));
}

// While a bulk transfer comes in, the seal pool reads the receiver's socket and opens the packets.
// Handshakes that end meanwhile delete keys, and the packets opened before are given back to
// ngtcp2 as they came, for it to open itself. The stream arrives whole and in order, also when the
// receiver falls behind.
TEST_F(QuicTransportTest, ABulkTransferIsOpenedAheadAndArrivesWholeWhileKeysComeAndGo) {
  QuicNode& client = network.bind();
  QuicNode& other = network.bind();
  QuicNode& server = network.listen({.stream_receive_window = 1 << 30});
  const auto [dialed, accepted] = network.connect(client, server);
  const StreamId id = client->open_stream(dialed).value();
  constexpr std::size_t kPiece = 1024 * 1024;
  std::size_t written = 0;
  while (written < 32 * kPiece) {
    client->send_stream(dialed, id, patterned(kPiece, written)).value();
    written += kPiece;
    if (written % (8 * kPiece) == 0) static_cast<void>(other->dial(server.peer_addr()).value());
    network.run_until([&] { return !client->has_pending_writes(); });
  }
  EXPECT_GT(server->packets_opened_ahead(), 5'000U);

  // A pass that finds more on the socket than its batches hold stops with datagrams left there,
  // which no readiness announces while the sender waits for their acknowledgement: the receiver
  // reads on by itself.
  const auto data_bytes = [&](std::size_t from) {
    std::size_t total = 0;
    for (std::size_t i = from; i < server.events.size(); ++i) {
      if (const auto* data = server.events[i].as<Event::StreamData>()) total += data->data.size();
    }
    return total;
  };
  client->send_stream(dialed, id, patterned(8 * kPiece, written)).value();
  written += 8 * kPiece;
  for (int i = 0; i < 200; ++i) network.poll_once(client);
  const std::size_t before = server.events.size();
  std::size_t drained = 0;
  for (auto last = std::chrono::steady_clock::now();
       std::chrono::steady_clock::now() - last < std::chrono::milliseconds(200);) {
    network.poll_once(server);
    // Each pass fills every batch meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (const std::size_t now = data_bytes(before); now > drained) {
      drained = now;
      last = std::chrono::steady_clock::now();
    }
  }
  // Stuck, it would have read no more than one pass's batches.
  EXPECT_GT(drained,
            2 * ReceiveAhead::kBatches * ReceiveAhead::kTrains * os::UdpSocket::kMaxTrainBytes);
  network.run_until([&] { return !client->has_pending_writes(); });
  EXPECT_EQ(server.received(id), to_vec(patterned(written)));
}

// A driver's poll leaves its last trains for it to send once it lets the engine go, and the next
// call runs meanwhile: a bulk write beside them, a short one after them.
TEST_F(QuicTransportTest, TrainsLeftToTheDriverLeaveInOrderWhileTheNextCallRuns) {
  QuicNode& client = network.bind();
  QuicNode& server = network.listen({.stream_receive_window = 1 << 30});
  const auto [dialed, accepted] = network.connect(client, server);
  const StreamId id = client->open_stream(dialed).value();
  std::size_t written = 0;
  const auto write = [&](std::size_t length) {
    client->send_stream(dialed, id, patterned(length, written)).value();
    written += length;
  };
  DeferredSends sends;
  int deferred = 0;
  for (int round = 0; round < 200; ++round) {
    write(128 * 1024);
    {
      const DeferredSends::Scope driver(sends);
      network.poll_once(client);
    }
    deferred += sends.empty() ? 0 : 1;
    std::thread after_batch([&] { sends.run(); });
    write(round % 2 == 0 ? 100 : 64 * 1024);  // the short write is sent at once
    after_batch.join();
    network.run_until([&] { return !client->has_pending_writes(); });
  }
  EXPECT_EQ(server.received(id), to_vec(patterned(written)));
  EXPECT_GT(deferred, 0);
}

// A poll that reads only a datagram or two hands their data on before the connection answers, and
// the answer leaves in the next poll, even when another datagram came for that one.
TEST_F(QuicTransportTest, ALoneDatagramIsHandedOnFirstAndAnsweredByTheNextPoll) {
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "with a datagram before the next poll" : "alone");
    QuicNode& client = network.bind();
    QuicNode& server = network.listen();
    const auto [dialed, accepted] = network.connect(client, server);
    const StreamId next = client->open_stream(dialed).value();
    client->send_stream(dialed, next, patterned(1)).value();
    network.run_until([&] { return !client->has_pending_writes(); });
    // Lets the acknowledgements that wait for company leave alone, and the timers run out, so that
    // nothing else is on its way or due: on a loaded machine a late one came along.
    network.settle(50);
    const StreamId id = client->open_stream(dialed).value();
    // The second of two packets in a row is to be acknowledged at once.
    client->send_stream(dialed, id, patterned(1)).value();
    client->close_stream_write(dialed, id).value();
    ASSERT_TRUE(client->has_pending_writes());  // until everything is acknowledged

    network.poll_once(server);
    EXPECT_EQ(server.received(id), to_vec(patterned(1)));
    EXPECT_EQ(server->next_deadline(), Deadline(0));
    if (another) client->send_stream(dialed, next, patterned(1, 1)).value();
    network.poll_once(server);
    network.poll_once(client);
    EXPECT_FALSE(client->has_pending_writes());
  }
}

std::vector<Event> events_of(const QuicNode& node, ConnectionId conn) {
  std::vector<Event> found;
  for (const Event& event : node.events) {
    const bool about = std::visit(
        [&](const auto& kind) {
          if constexpr (requires { kind.conn; }) return kind.conn == conn;
          return false;
        },
        static_cast<const Event::Variant&>(event));
    if (about) found.push_back(event);
  }
  return found;
}

TEST_F(QuicTransportTest, InboundHandshakesBeyondTheirShareGiveWayAsIfTheyTimedOut) {
  QuicNode& server = network.listen({.max_connections = 8, .require_address_validation = false});
  // Dialers that are not polled send their first flight and fall silent.
  test::QuicLoopback silent;
  QuicNode& flood = silent.bind({}, {"/ip4/127.0.0.2/udp/0/quic-v1"});
  std::vector<ConnectionId> held;
  for (int i = 0; i < 3; ++i) {
    flood->dial(server.peer_addr()).value();
    network.run_until(
        [&] { return server.seen<Event::IncomingConnection>().size() > held.size(); });
    held.push_back(server.seen<Event::IncomingConnection>().back().conn);
  }
  // Its IncomingConnection, and then the end that a handshake timeout would give it.
  const Event timed_out = Event::ConnectionClosed{held[0], ConnectionCloseReason::TimedOut{}};
  EXPECT_THAT(events_of(server, held[0]), testing::ElementsAre(testing::_, timed_out));

  // An honest host gets in, and the flood's oldest gives way to it: the flood holds the most.
  QuicNode& honest = network.bind();
  honest->dial(server.peer_addr()).value();
  await<Event::PeerIdentityChanged>(server);
  ASSERT_EQ(server.seen<Event::ConnectionClosed>().size(), 2u);
  EXPECT_EQ(server.seen<Event::ConnectionClosed>().back().conn, held[1]);

  // The engine forgot them: when their dialers go on, the listener reports nothing of them.
  silent.run_until([&] { return flood.seen<Event::ConnectionEstablished>().size() == 3; });
  for (int i = 0; i < 10; ++i) network.run_until([] { return true; });
  EXPECT_THAT(events_of(server, held[0]), testing::ElementsAre(testing::_, timed_out));
  EXPECT_EQ(events_of(server, held[1]).size(), 2u);
  EXPECT_TRUE(server.saw<Event::ConnectionEstablished>());
}

TEST_F(QuicTransportTest, ADialInAFullTableTakesThePlaceOfAnInboundHandshake) {
  QuicNode& server = network.listen({.max_connections = 2, .require_address_validation = false});
  QuicNode& other = network.listen();
  network.connect(network.bind(), server);
  test::QuicLoopback silent;
  silent.bind()->dial(server.peer_addr()).value();
  network.run_until([&] { return server.saw<Event::IncomingConnection>(); });
  const ConnectionId half = server.seen<Event::IncomingConnection>().front().conn;

  const ConnectionId dialled = server->dial(other.peer_addr()).value();
  EXPECT_EQ(await<Event::ConnectionClosed>(server),
            (Event::ConnectionClosed{half, ConnectionCloseReason::TimedOut{}}));
  EXPECT_EQ(await<Event::ConnectionEstablished>(server).conn, dialled);
  // Authenticated peers fill the table, which is then refused to dials as before.
  EXPECT_EQ(refusal(server->dial(other.peer_addr())), "resource exhausted: QUIC connections");
}

TEST_F(QuicTransportTest, HostileDatagramsChangeNothing) {
  for (const bool validates : {true, false}) {
    QuicNode& client = network.bind();
    QuicNode& server = network.listen({.require_address_validation = validates});
    const auto [dialed, accepted] = network.connect(client, server);

    SplitMix64 random(5);
    for (const std::size_t length : {0, 1, 7, 9, 21, 22, 64, 1199, 1200, 1473, 9000, 65'507}) {
      for (int round = 0; round < 12; ++round) {
        ByteVec junk = to_vec(patterned(length, random.next() % 60'000));
        const ByteVec initial = {0xc0, 0, 0, 0, 1, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0x44, 0x00};
        if (round % 2 == 0)
          std::copy_n(initial.begin(), std::min(length, initial.size()), junk.begin());
        client->send_datagram(server->local_addresses()[0], junk).value();
        network.run_until([] { return true; });
      }
    }
    EXPECT_TRUE(server.events.empty() && client.events.empty());
    client->send_stream(dialed, client->open_stream(dialed).value(), patterned(5)).value();
    EXPECT_EQ(await<Event::StreamData>(server).data, patterned(5));
  }
}

TEST_F(QuicTransportTest, EmptyDatagramsCountTowardsTheReadBudget) {
  QuicNode& sender = network.bind();
  const std::vector addrs{multiaddr(test::kQuicLoopback)};
  const auto flooded = QuicTransport::bind({test::ed25519_key(9)}, addrs).value();
  EXPECT_EQ(flooded->next_deadline(), std::nullopt);
  for (int i = 0; i < 200; ++i) sender->send_datagram(flooded->local_addresses()[0], {}).value();
  flooded->poll({}).value();
  EXPECT_EQ(flooded->next_deadline(), 0U);
  flooded->poll({}).value();
  EXPECT_EQ(flooded->next_deadline(), std::nullopt);
}

TEST_F(QuicTransportTest, AddressValidationCostsARoundTripBeforeAnyStateIsKept) {
  for (const bool validates : {true, false}) {
    QuicNode& client = network.bind();
    QuicNode& server = network.listen({.require_address_validation = validates});
    client->dial(server.peer_addr()).value();
    network.run_until([] { return true; });
    EXPECT_EQ(server.saw<Event::IncomingConnection>(), !validates);
    await<Event::ConnectionEstablished>(server);
  }
}

TEST_F(QuicTransportTest, Listening) {
  QuicNode& dialer = network.bind();
  QuicNode& node = network.bind();
  const Multiaddr bound = node->local_addresses()[0];
  EXPECT_THAT(refusal(node->listen(multiaddr(test::kQuicLoopback))),
              HasSubstr("listen address 127.0.0.1:0 does not match bound socket 127.0.0.1:"));
  EXPECT_THAT(
      refusal(node->listen(bound.with(Protocol::WebTransport{}))),
      HasSubstr("was not bound for this shape; bind it with a /quic-v1/webtransport address"));
  EXPECT_FALSE(is_accepted(dialer, node));

  EXPECT_EQ(node->listen(bound).value(), bound);
  EXPECT_EQ(node->listen(bound).value(), bound);
  EXPECT_EQ(node->next_deadline(), 0U);
  EXPECT_TRUE(is_accepted(dialer, node));
  EXPECT_EQ(node.seen<Event::NewListenAddr>().size(), 1U);
}

TEST_F(QuicTransportTest, DialsThatFailAtOnceLeaveNothingBehind) {
  QuicNode& node = network.bind({.max_connections = 1});
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/ip4/127.0.0.1/udp/1/quic-v1/webtransport",
       "this transport does not support native WebTransport dialing; dial the peer's /quic-v1 "
       "address"},
      {"/ip4/127.0.0.1/tcp/1",
       "invalid address for dial target: expected /<host>/udp/<port>/quic-v1"},
      {"/dns4/localhost/udp/1/quic-v1",
       "invalid address for dial target: /dns4/localhost/udp/1/quic-v1 names a host; resolve it to "
       "/ip4 or /ip6 first (the QUIC transport does not resolve names)"},
      {"/ip6/::1/udp/1/quic-v1",
       "invalid address for dial target: [::1]:1 is an ipv6 address, but no ipv6 socket is bound"},
      {"/ip4/0.0.0.0/udp/1/quic-v1",
       "dial failed for quic/ip4#1: QUIC connect error: invalid remote address: 0.0.0.0:1"},
      {"/ip4/127.255.255.255/udp/1/quic-v1",
       "dial failed for quic/ip4#2: udp send error: Permission denied (os error 13)"},
  };
  for (const auto& [target, text] : cases) {
    EXPECT_EQ(refusal(node->dial(test::peer_addr(target, test::numbered_peer(1)))), text);
  }
  network.run_until([] { return true; });
  EXPECT_TRUE(node.events.empty());
  EXPECT_EQ(node->next_deadline(), std::nullopt);
  EXPECT_TRUE(node->dial(network.listen().peer_addr()));
}

TEST_F(QuicTransportTest, ASilentPeerTimesOut) {
  QuicNode& client = network.bind({.idle_timeout_ms = 200});
  QuicNode& server = network.listen();
  network.connect(client, server);
  const auto silenced = std::move(server.transport);
  EXPECT_EQ(to_string(await<Event::ConnectionClosed>(client).reason), "timed out");
}

TEST_F(QuicTransportTest, ADestroyedTransportClosesItsConnections) {
  QuicNode& client = network.bind();
  QuicNode& server = network.listen();
  network.connect(client, server);
  server.transport.reset();
  EXPECT_EQ(to_string(await<Event::ConnectionClosed>(client).reason),
            "closed by the peer (code 0)");
}

}  // namespace
}  // namespace corvane::quic
