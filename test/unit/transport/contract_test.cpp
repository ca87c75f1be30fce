/*
 * Pins down small rules that transports share: how much a stream may still queue, how connection
 * ids run out, how errors read as text, and when the bytes of a connection count as settled. The
 * send caps are checked while compiling, the rest when the tests run.
 */
#include <gmock/gmock.h>

#include "transport/connection_id_allocator.h"
#include "transport/send_caps.h"
#include "transport/unsettled_connections.h"

namespace corvane {
namespace {

constexpr SendCaps kCaps{.per_stream = 1000, .per_connection = 4000, .control_reserve = 1000};
// An ordinary stream has 1000 - 200 = 800 left of its own, but the connection has 4000 - 1000 -
// 2900 = 100 outside the reserve. A control stream may use the reserve, so its own 800 is the
// limit.
static_assert(kCaps.room(200, 2900, false) == 100 && kCaps.room(200, 2900, true) == 800);
static_assert(kCaps.writable_threshold(false) == 500 && kCaps.writable_threshold(true) == 500);
// A control stream's threshold is half of the smaller of reserve and stream cap, here 100 / 2.
// Without a reserve the stream cap counts alone.
static_assert(SendCaps{1000, 4000, 100}.writable_threshold(true) == 50);
static_assert(SendCaps{1000, 4000, 0}.writable_threshold(true) == 500);
// A reserve above the connection cap must give 0 and not wrap around.
static_assert(SendCaps{1, 1, 5}.room(0, 0, false) == 0);
// Half of 1 rounds down to 0, so the threshold has a floor of 1.
static_assert(SendCaps{1, 1, 5}.writable_threshold(false) == 1);

TEST(ConnectionIdAllocator, NeverSpillsIntoTheNamespace) {
  // The counter has 56 bits and starts at its last value, so the second call must fail rather than
  // carry into the namespace byte above.
  ConnectionIdAllocator allocator(ConnectionNamespace::Circuit, ConnectionId::kMaxCounter);
  EXPECT_EQ(to_string(allocator.allocate().value()), "circuit#72057594037927935");
  EXPECT_EQ(to_string(allocator.allocate().error()), "resource exhausted: connection ids");
}

TEST(TransportError, ShowsIdentifiersAndSystemErrors) {
  const auto quic = ConnectionId::in(ConnectionNamespace::QuicIp4, 2);
  const std::pair<TransportError, std::string_view> cases[] = {
      {TransportError::StreamFull{quic, {4}, ByteVec(300)},
       "stream 4 on connection quic/ip4#2 is full; 300 bytes unsent"},
      {TransportError::ConnectionNotFound{{7}}, "connection 7 not found"},
      {TransportError::ConnectionNotFound{{9ull << 56 | 1}}, "connection ns(9)#1 not found"},
      {TransportError::io("bind", IoError::from_errno(EACCES)),
       "bind failed (permission denied): Permission denied (os error 13)"},
      {TransportError::io("send", IoError::from_errno(ENETDOWN)),
       "send failed (other error): Network is down (os error 100)"},
  };
  for (const auto& [error, text] : cases) EXPECT_EQ(to_string(error), text);
}

TEST(UnsettledConnections, AnEntryLivesUntilAllOfItIsSettled) {
  constexpr ConnectionId conn{1};
  constexpr StreamId first{1}, second{2}, unknown{3};
  UnsettledConnections unsettled;
  // With nothing unacknowledged no entry is made, so the acknowledgement below finds none.
  EXPECT_FALSE(unsettled.insert(conn, {{first, 0}}));
  EXPECT_FALSE(unsettled.ack(conn, first, 1).value());

  EXPECT_TRUE(unsettled.insert(conn, {{first, 10}, {second, 5}}));
  EXPECT_EQ(to_string(unsettled.ack(conn, first, 11).error()),
            "cannot acknowledge 11 bytes on stream 1 of connection 1: only 10 are unacknowledged");
  // An unknown stream on a known connection is tolerated, whatever the amount.
  EXPECT_TRUE(unsettled.ack(conn, unknown, 99).value());
  EXPECT_TRUE(unsettled.abandon(conn, second));
  EXPECT_TRUE(unsettled.ack(conn, first, 10).value());
  EXPECT_EQ(unsettled.size(), 0u);
}

}  // namespace
}  // namespace corvane
