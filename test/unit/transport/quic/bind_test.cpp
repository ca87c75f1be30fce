/*
 * Tests what QuicTransport::bind accepts and refuses, and how SendQueue behaves when the kernel
 * takes no more. The bind tests compare the text of the first error, which also fixes the order of
 * the checks: policies come before addresses. The queue test needs no socket, as a small sink with
 * a settable number of sends stands in for the kernel.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/quic_loopback.h"

namespace corvane::quic {
namespace {

using test::kQuicLoopback;
using test::multiaddr;

std::string outcome(QuicNodeConfig config, std::initializer_list<std::string_view> texts) {
  std::vector<Multiaddr> addrs;
  for (const std::string_view text : texts) addrs.push_back(multiaddr(text));
  // The transport is destroyed on return, so a successful bind does not keep its port.
  const auto transport = QuicTransport::bind(std::move(config), addrs);
  return transport ? "bound" : to_string(transport.error());
}

TEST(QuicBind, Limits) {
  // The smallest value that no longer fits a QUIC variable-length integer.
  constexpr std::uint64_t kTooLarge = kMaxVarint + 1;
  const std::pair<QuicLimits, std::string_view> refused[] = {
      {{.max_pending_datagrams = 0, .send_window = 0},
       "max_pending_datagrams must be greater than zero"},
      {{.max_pending_bytes_per_stream = 0},
       "max_pending_bytes_per_stream must be greater than zero"},
      {{.control_stream_reserve_bytes = 1 << 20},
       "control_stream_reserve_bytes must be less than max_pending_connection_bytes"},
      {{.idle_timeout_ms = 0}, "idle_timeout_ms must be greater than zero"},
      {{.webtransport_handshake_timeout_ms = 0},
       "webtransport_handshake_timeout_ms must be greater than zero"},
      {{.stream_receive_window = 0}, "stream_receive_window must be greater than zero"},
      {{.connection_receive_window = 0}, "connection_receive_window must be greater than zero"},
      {{.send_window = 0}, "send_window must be greater than zero"},
      {{.packet_threshold = 2}, "packet_threshold must be at least 3"},
      {{.time_threshold = 0.99F}, "time_threshold must be between 1.0 and 10.0"},
      {{.time_threshold = 10.01F}, "time_threshold must be between 1.0 and 10.0"},
      {{.time_threshold = NAN}, "time_threshold must be between 1.0 and 10.0"},
      {{.max_streams_per_connection = kTooLarge},
       "max_streams_per_connection is too large for QUIC"},
      {{.idle_timeout_ms = kTooLarge}, "idle_timeout_ms is too large for QUIC"},
      {{.stream_receive_window = kTooLarge}, "stream_receive_window is too large for QUIC"},
  };
  for (const auto& [limits, text] : refused) {
    EXPECT_EQ(outcome({test::ed25519_key(1), limits}, {kQuicLoopback}),
              fmt::format("QuicLimits::{}", text));
  }
  // Zero connections and zero streams are allowed. An idle timeout of 1 ms must still give a
  // keep-alive of 1, as a fraction of it would round down to 0.
  const QuicLimits smallest{
      .max_connections = 0, .max_streams_per_connection = 0, .idle_timeout_ms = 1};
  EXPECT_EQ(transport_config(smallest, false).value().keep_alive_ms, 1U);
}

TEST(QuicBind, Addresses) {
  const QuicNodeConfig config{test::ed25519_key(1)};
  EXPECT_EQ(outcome(config, {}),
            "QUIC binds one /ip4 address, one /ip6 address, or one of each; got 0 address(es)");
  // Both are IPv4 addresses with different ports, which one socket per family cannot serve.
  EXPECT_THAT(outcome(config, {kQuicLoopback, "/ip4/127.0.0.1/udp/1/quic-v1"}),
              testing::EndsWith("got 2 address(es)"));
  EXPECT_EQ(outcome(config, {"/ip4/127.0.0.1/tcp/0"}),
            "`/ip4/127.0.0.1/tcp/0` is not a QUIC bind address: expected "
            "/<host>/udp/<port>/quic-v1 or …/quic-v1/webtransport");
  EXPECT_EQ(outcome(config, {"/dns4/localhost/udp/0/quic-v1"}),
            "`/dns4/localhost/udp/0/quic-v1` is not a QUIC bind address: listen requires /ip4 or "
            "/ip6 host (dns names are dial-only)");

  test::QuicLoopback network;
  // Three addresses need only two sockets, because plain QUIC and WebTransport on the same IPv4
  // address share one.
  const test::QuicNode& node = network.bind(
      {}, {"/ip6/::1/udp/0/quic-v1", "/ip4/127.0.0.1/udp/0/quic-v1/webtransport", kQuicLoopback});
  const std::vector<Multiaddr> bound = node->local_addresses();
  ASSERT_EQ(bound.size(), 3U);
  // The IPv4 addresses come first although IPv6 was given first. The certificate hashes are
  // removed because the plain address has none to compare.
  EXPECT_EQ(bound[1].without_certhashes(), bound[0].with(Protocol::WebTransport{}));
  EXPECT_THAT(node->namespaces(),
              testing::ElementsAre(ConnectionNamespace::QuicIp4, ConnectionNamespace::QuicIp6));
  // The node above still holds the IPv6 port, so binding it again fails. The error number is that
  // of Linux.
  EXPECT_EQ(outcome(config, {to_string(bound[2])}),
            fmt::format("QUIC socket {}: bind ipv6-only failed (address in use): Address already "
                        "in use (os error 98)",
                        *os::SocketAddress::from_multiaddr(bound[2])));
}

TEST(QuicBind, PoliciesAreCheckedFirst) {
  QuicNodeConfig config{.identity = test::hybrid_key(1), .pq_auth = PqAuthPolicy::Require};
  // An empty address list is an error too, yet the policy is what gets reported.
  EXPECT_EQ(outcome(config, {}),
            "QUIC post-quantum policy: PqAuthPolicy::Require needs PqKexPolicy::Require");
  config.pq_kex = PqKexPolicy::Require;
  EXPECT_THAT(
      outcome(config, {"/ip4/127.0.0.1/tcp/0", "/ip6/::1/udp/0/quic-v1/webtransport"}),
      testing::EndsWith("cannot serve WebTransport: browsers present no post-quantum identity"));
}

/// A kernel that takes `room` sends, then would block.
struct Sink {
  Result<void, IoError> send(const os::Datagrams& datagrams) {
    if (room == 0) return fail(IoError::from_errno(EAGAIN));
    // A send that fails with an unreachable network still uses up room; only a blocked one does
    // not.
    --room;
    if (datagrams.contents[0] == 'x') return fail(IoError::from_errno(ENETUNREACH));
    sent += as_text(datagrams.contents);
    return {};
  }

  int room = 0;
  std::string sent;
};

TEST(SendQueue, KeepsOrderAndDropsWhatDoesNotFit) {
  Sink sink;
  SendQueue queue(5);
  const auto send = [&](std::string text, std::size_t segment_size = 0) {
    return queue.send(sink, {.contents = as_bytes(text), .segment_size = segment_size});
  };
  // The sink has no room, so the batch is queued. Five bytes in segments of 2 make three
  // datagrams, 2 + 2 + 1, which leaves 2 of 5 places.
  EXPECT_FALSE(send("aaaaa", 2).value());
  EXPECT_EQ(queue.room(), 2U);
  sink.room = 2;
  // The sink could take two sends now, but what is already queued goes first, so "x" and "b" line
  // up behind it and fill the queue. "dropped" finds no place and is discarded without an error.
  for (const char* const text : {"x", "b", "dropped"}) EXPECT_FALSE(send(text).value());
  EXPECT_EQ(sink.sent, "");

  // The batch goes out and "x" fails and is discarded, which uses both sends. "b" would block, so
  // it stays and occupies one place.
  queue.flush(sink);
  EXPECT_EQ(queue.room(), 4U);
  sink.room = 3;
  queue.flush(sink);
  // The flush has emptied the queue, so this goes directly to the sink and gives true.
  EXPECT_TRUE(send("c").value());
  // With nothing queued, a failure other than blocking is returned to the caller.
  EXPECT_FALSE(send("x"));
  EXPECT_EQ(sink.sent, "aaaaabc");
  EXPECT_TRUE(queue.empty());
}

}  // namespace
}  // namespace corvane::quic
