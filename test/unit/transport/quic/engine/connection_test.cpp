#include <array>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/hex.h"
#include "support/quic_link.h"

namespace corvane::quic {
namespace {

using test::from_hex;
using test::patterned;
using test::QuicLink;
using test::QuicLinkEnd;

/// Whether a few bytes still get from the client to the server.
bool carries_data(QuicLink& link) {
  const auto id = link.client.streams().open(Direction::Bidirectional);
  if (!id || !link.client.streams().write(*id, patterned(10))) return false;
  link.run_for(5000);
  return link.server.streams().read(*id).data == patterned(10);
}

Arrival inject(QuicLink& link, ByteSpan bytes) {
  return link.server.endpoint.receive({{link.server.address, link.client.address}, 0, bytes},
                                      link.now);
}

/// What the client sends during `duration_ms`, of which only the first `passed` datagrams arrive.
std::vector<ByteVec> capture(QuicLink& link, Millis duration_ms, std::size_t passed = 0) {
  std::vector<ByteVec> sent;
  link.filter = [&](const QuicLinkEnd& sender, ByteSpan datagram) {
    if (&sender == &link.server) return true;
    sent.push_back(to_vec(datagram));
    return sent.size() <= passed;
  };
  link.run_for(duration_ms);
  link.filter = nullptr;
  return sent;
}

TEST(QuicEngine, HybridHandshakesSurviveLossAndReordering) {
  for (std::uint64_t seed = 0; seed < 20; ++seed) {
    QuicLink link;
    link.client.set_identity(test::hybrid_key(1));
    link.server.set_identity(test::hybrid_key(2));
    link.random = SplitMix64(seed);
    link.loss_percent = 10;
    link.jitter = link.delay;
    link.connect();
    link.loss_percent = 0;
    link.client.connection->release_tls();
    link.server.connection->release_tls();
    EXPECT_TRUE(carries_data(link)) << seed;
  }
}

TEST(QuicEngine, TheSecondHalfOfAClientHelloAloneIsAnsweredWithARetry) {
  QuicLink link;
  link.validate_addresses = false;
  link.dial();
  const std::vector<ByteVec> hello = capture(link, 1);
  ASSERT_EQ(hello.size(), 2U);
  const auto refusal =
      link.server.endpoint.accept(*inject(link, hello[1]).as<Incoming>(), {9}, link.server.settings,
                                  link.server.tls->server_session(), link.now);
  EXPECT_EQ(refusal.error().value().contents[0] & 0xb0, 0xb0);  // a long header of type Retry
  EXPECT_TRUE(inject(link, hello[0]).is<Incoming>());           // and no route was left behind
}

TEST(QuicEngine, ARetryTokenHoldsForOneAddressAndOneMinute) {
  QuicLink link;
  link.dial();
  const ByteVec retried = capture(link, 12, 2).at(2);
  const auto is_validated = [&] {
    const Arrival arrival = inject(link, retried);
    return arrival.is<Incoming>() && arrival.as<Incoming>()->is_address_validated();
  };
  EXPECT_TRUE(is_validated());

  const os::SocketAddress home =
      std::exchange(link.client.address, {Ipv4Address{{192, 0, 2, 9}}, 1});
  EXPECT_TRUE(inject(link, retried).is<Arrival::Response>());
  link.client.address = home;
  link.now += 59'000 * kNanosPerMilli;
  EXPECT_TRUE(is_validated());
  link.now += 2000 * kNanosPerMilli;
  EXPECT_TRUE(inject(link, retried).is<Arrival::Response>());
}

TEST(QuicEngine, OtherVersionsAreToldOfVersionOneOnly) {
  QuicLink link;
  for (const char* const version : {"6b3343cf", "1a2a3a4a"}) {
    ByteVec packet = from_hex(fmt::format("c0 {} 02 aabb 01 cc", version));
    EXPECT_TRUE(inject(link, packet).is<Arrival::Ignored>());  // too short to be worth an answer
    packet.resize(1200);
    const Arrival arrival = inject(link, packet);
    EXPECT_EQ(test::to_hex(arrival.as<Arrival::Response>()->datagram.contents.subspan(1)),
              "0000000001cc02aabb00000001");
  }
}

TEST(QuicEngine, DamagedAndReplayedDatagramsChangeNothing) {
  QuicLink link;
  std::vector<ByteVec> genuine;
  link.filter = [&](const QuicLinkEnd& sender, ByteSpan datagram) {
    if (&sender == &link.client) genuine.push_back(to_vec(datagram));
    return true;
  };
  link.connect();
  link.filter = nullptr;

  for (int round = 0; round < 5000; ++round) {
    ByteVec datagram = genuine[link.random.next() % genuine.size()];
    if (round % 2 == 0) datagram[link.random.next() % 32] ^= 1 << link.random.next() % 8;
    if (round % 3 == 0) datagram.resize(link.random.next() % (round % 2 == 0 ? 40 : 3000));
    if (const Arrival arrival = inject(link, datagram); arrival.is<Incoming>()) {
      static_cast<void>(link.server.endpoint.accept(*arrival.as<Incoming>(), {9},
                                                    link.server.settings,
                                                    link.server.tls->server_session(), link.now));
    }
  }
  EXPECT_TRUE(carries_data(link));
}

TEST(QuicEngine, ACloseIsRepeatedIfLostAndBothEndsDrain) {
  QuicLink link;
  link.connect();
  link.loss_percent = 100;
  link.client.connection->close(link.now, 42, std::string(2000, 'x'));
  link.run_for(1);
  link.loss_percent = 0;
  EXPECT_EQ(link.client.loss()->cause, LossCause::LocalClose);
  EXPECT_FALSE(link.client.connection->is_drained());

  const StreamId id = *link.server.streams().open(Direction::Bidirectional);
  link.server.streams().write(id, patterned(1)).value();
  link.run_for(1000);
  EXPECT_EQ(link.server.loss().value().cause, LossCause::PeerApplicationClose);
  EXPECT_EQ(link.server.loss()->code, 42U);
  for (const QuicLinkEnd* const end : {&link.client, &link.server}) {
    EXPECT_TRUE(end->connection->is_drained());
    EXPECT_EQ(end->connection->timer(), std::nullopt);
  }
}

TEST(QuicEngine, AForgottenConnectionIsResetStatelessly) {
  QuicLink link;
  link.connect();
  link.server.owned.reset();
  link.server.connection = nullptr;
  const StreamId id = *link.client.streams().open(Direction::Bidirectional);
  link.client.streams().write(id, patterned(100)).value();
  link.run_for(20);
  EXPECT_EQ(link.client.loss().value().text, "reset by the peer");
}

TEST(QuicEngine, KeepAlivesHoldAnIdleConnectionUntilTheLinkFails) {
  QuicLink link;
  link.client.set_limits({.idle_timeout_ms = 4000});
  link.connect();
  link.run_for(60'000);
  EXPECT_TRUE(carries_data(link));

  link.loss_percent = 100;
  link.run_for(1900);
  EXPECT_FALSE(link.client.loss());
  link.run_for(4200);
  EXPECT_EQ(link.client.loss().value().cause, LossCause::IdleTimeout);
  EXPECT_EQ(link.server.loss().value().cause, LossCause::IdleTimeout);
}

TEST(QuicEngine, TheLargestLimitsAndAClockThatGoesBackStillWork) {
  QuicLink link;
  for (QuicLinkEnd* const end : {&link.client, &link.server}) {
    end->set_limits({.max_streams_per_connection = kMaxVarint,
                     .idle_timeout_ms = kMaxVarint,
                     .stream_receive_window = kMaxVarint,
                     .send_window = kMaxU64,
                     .packet_threshold = UINT32_MAX});
  }
  link.connect();
  link.now -= 500 * kNanosPerMilli;
  EXPECT_TRUE(carries_data(link));
}

TEST(QuicEngine, AClientIsFollowedToItsNewAddress) {
  QuicLink link;
  link.connect();
  link.client.address = {Ipv4Address{{192, 0, 2, 9}}, 5};
  EXPECT_TRUE(carries_data(link));
  EXPECT_EQ(link.server.connection->remote_address(), link.client.address);
  EXPECT_FALSE(link.client.streams().has_unacknowledged());
}

// The link polls again wherever the connection claims to have written all that was due, and fails
// the test if it had not; so every test here checks that claim too.
TEST(QuicEngine, AnEchoedByteNeedsNoSecondPoll) {
  for (const unsigned loss_percent : {0U, 30U}) {
    SCOPED_TRACE(loss_percent);
    QuicLink link;
    link.connect();
    link.loss_percent = loss_percent;
    const StreamId id = *link.client.streams().open(Direction::Bidirectional);
    constexpr std::size_t kRounds = 20;
    const std::size_t spared_before = link.client.polls_spared;
    ByteVec echoed;
    for (std::size_t round = 0; round < kRounds; ++round) {
      ASSERT_TRUE(link.client.streams().write(id, patterned(1, round)));
      ASSERT_TRUE(link.run_until([&] {
        if (const Bytes data = link.server.streams().read(id).data; !data.empty()) {
          EXPECT_TRUE(link.server.streams().write(id, data));
        }
        const Bytes back = link.client.streams().read(id).data;
        echoed.insert(echoed.end(), back.begin(), back.end());
        return echoed.size() > round;
      }));
    }
    EXPECT_EQ(echoed, to_vec(patterned(kRounds)));
    // Each of the client's writes comes when it has nothing else to send.
    if (loss_percent == 0) {
      EXPECT_EQ(link.client.polls_spared - spared_before, kRounds);
    }
  }
}

// The driver takes a request at once and the script answers some microseconds later, on a path
// whose round trip is shorter still. The answer carries the acknowledgement of the request, so each
// message costs one datagram; and a message that nobody answers is acknowledged all the same.
TEST(QuicEngine, AQuickAnswerCarriesTheAcknowledgement) {
  QuicLink link;
  link.delay = 20'000;
  link.connect();
  constexpr Nanos kAnswerDelay = 30'000;
  std::array<std::size_t, 2> datagrams{};
  link.filter = [&](const QuicLinkEnd& sender, ByteSpan) {
    ++datagrams[&sender == &link.server ? 1 : 0];
    return true;
  };
  const StreamId id = *link.client.streams().open(Direction::Bidirectional);
  constexpr std::size_t kRounds = 20;
  for (std::size_t round = 0; round < kRounds; ++round) {
    ASSERT_TRUE(link.client.streams().write(id, patterned(1, round)));
    Bytes request;
    ASSERT_TRUE(link.run_until([&] {
      if (const Bytes data = link.server.streams().read(id).data; !data.empty()) {
        request = data;
        link.alarm = link.now + kAnswerDelay;
      }
      if (!request.empty() && link.now >= *link.alarm) {
        EXPECT_TRUE(link.server.streams().write(id, std::exchange(request, {})));
      }
      return !link.client.streams().read(id).data.empty();
    }));
  }
  // ngtcp2 leaves out a packet number now and then, at random, to catch a peer that acknowledges
  // what it never received; the peer acknowledges such a gap at once, in a datagram of its own. So
  // a side may send one or two datagrams more, but not one more in every round.
  constexpr std::size_t kSkipped = 2;
  EXPECT_GE(datagrams[0], kRounds);
  EXPECT_LE(datagrams[0], kRounds + kSkipped);
  EXPECT_GE(datagrams[1], kRounds);
  EXPECT_LE(datagrams[1], kRounds + kSkipped);

  // The last answer is acknowledged by itself, well within the delay that the peer allows for: in
  // one datagram more, or in none if a gap in the answers' numbers was acknowledged at once.
  const std::size_t client_sent = datagrams[0];
  ASSERT_TRUE(link.run_until([&] { return !link.server.streams().has_unacknowledged(); }, 5));
  EXPECT_GT(datagrams[0], kRounds);
  EXPECT_LE(datagrams[0], client_sent + 1);
}

TEST(QuicEngine, TheInitialWindowFollowsTheControllerAndTheBoost) {
  using enum CongestionController;
  const std::tuple<CongestionController, bool, std::uint64_t> cases[] = {
      {Cubic, false, 12'000}, {Cubic, true, 36'000}, {NewReno, true, 36'000},
      {Bbr, false, 240'000},  {Bbr, true, 240'000},
  };
  for (const auto& [controller, boost, window] : cases) {
    QuicLink link;
    link.client.settings = transport_config({.congestion_controller = controller}, boost).value();
    link.dial();
    EXPECT_EQ(link.client.connection->stats().cwnd, window);
  }
}

}  // namespace
}  // namespace corvane::quic
