// Reservations and AutoNAT, and how the verdict steers the former.
#include "agent_fixture.h"

namespace corvane::nat {
namespace {

using Lost = NatEvent::RelayReservationLost;

class ReservationTest : public AgentTest {
 protected:
  ReservationTest() { config.reservation_policy = ReservationPolicy::WhenNotPublic; }

  StreamKey grant(std::optional<std::uint64_t> expire = std::nullopt) {
    const StreamKey hop = negotiate();
    EXPECT_EQ(stream(hop).written, from_hex("02 0800"));
    receive(hop, framed(relay::HopMessage{.type = relay::HopMessageType::Status,
                                          .reservation = relay::Reservation{expire},
                                          .status = relay::Status::Ok}));
    EXPECT_EQ(event<NatEvent::RelayReserved>().expires_unix_secs, expire);
    return hop;
  }

  StreamKey reserve(std::optional<std::uint64_t> expire = std::nullopt) {
    swarm = {};
    start();
    advance(0);
    complete_dial();
    return grant(expire);
  }
};

TEST_F(ReservationTest, IsRenewedAtHalfItsCappedLifetime) {
  const std::pair<std::optional<std::uint64_t>, Millis> cases[] = {
      {kUnixStart + 100, 50'000},
      {kMaxU64, 1'800'000},
      {kUnixStart, 1'800'000},
      {std::nullopt, 1'800'000},
  };
  for (const auto& [expire, renew_after] : cases) {
    now = 0;
    const StreamKey first = reserve(expire);
    advance(renew_after - 1);
    EXPECT_EQ(swarm.last_stream, first);
    EXPECT_EQ(agent->active_reservation(now)->relay, relay_id);
    advance(1);
    EXPECT_NE(grant(), first);
  }
  EXPECT_TRUE(events<Lost>().empty());
}

TEST_F(ReservationTest, StaysActiveWhileItIsRenewedUntilItExpires) {
  const std::uint64_t expire = kUnixStart + 10;
  const StreamKey first = reserve(expire);
  advance(9'999);
  EXPECT_NE(swarm.last_stream, first) << "the renewal has not started";
  const auto held = agent->active_reservation(now);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->relay, relay_id);
  EXPECT_EQ(held->expires_unix_secs, expire);

  advance(1);
  EXPECT_FALSE(agent->active_reservation(now));
  EXPECT_TRUE(events<Lost>().empty());
  grant(kUnixStart + 100);
  EXPECT_EQ(agent->active_reservation(now)->expires_unix_secs, kUnixStart + 100);
}

TEST_F(ReservationTest, WhatTheRelayWritesAfterItsAnswerIsSwallowed) {
  const StreamKey hop = reserve();
  EXPECT_TRUE(stream(hop).write_closed);
  EXPECT_TRUE(receive(hop, {1, 2, 3}));
  EXPECT_TRUE(signal<SwarmEvent::StreamClosed>(hop));
  EXPECT_TRUE(agent->active_reservation(now));
}

TEST_F(ReservationTest, OnlyAQuicRelayIsPinged) {
  reserve();
  advance(30'000);
  EXPECT_EQ(swarm.pings, (std::vector<Millis>{15'000, 30'000}));

  config.relays = {other_relay};
  reserve();
  advance(30'000);
  EXPECT_TRUE(swarm.pings.empty());
}

TEST_F(ReservationTest, FailuresBackOffAndAlternateBetweenRelaysUntilResumed) {
  config.relays.push_back(other_relay);
  start();
  advance(0);
  for (std::size_t failures = 0; failures < 70; ++failures) {
    ASSERT_EQ(swarm.dials.size(), failures + 1);
    EXPECT_EQ(swarm.dials.back().target, config.relays[failures % 2]);
    fail_dial();
    const Millis delay = *agent->next_deadline() - now;
    const Millis least = failures < 7 ? 500 << failures : 48'001;
    EXPECT_GE(delay, least);
    EXPECT_LE(delay, failures < 7 ? least * 6 / 5 : 60'000);
    advance(delay);
  }

  fail_dial();
  agent->resume(swarm, time());
  EXPECT_EQ(swarm.dials.size(), 72);
  fail_dial();
  EXPECT_LT(*agent->next_deadline() - now, 600);
}

TEST_F(ReservationTest, AnUnansweredRenewalClosesTheConnection) {
  const StreamKey first = reserve();
  agent->resume(swarm, time());
  const StreamKey renewal = negotiate();
  advance(12'000);
  EXPECT_EQ(event<Lost>().relay, relay_id);
  EXPECT_TRUE(stream(renewal).reset);
  EXPECT_EQ(closed_connections(), std::vector{first.conn});
}

TEST_F(ReservationTest, IsLostWithItsConnectionAndTakenAgain) {
  reserve();
  establish(relay_id, swarm.new_connection(), false);
  event<Lost>();
  identify(relay_id);
  grant();

  agent->resume(swarm, time());
  disconnect(relay_id);
  event<Lost>();
  EXPECT_FALSE(agent->active_reservation(now));
  advance(600);
  complete_dial();
  grant();
}

class ProbeTest : public ReservationTest {
 protected:
  ProbeTest() {
    for (std::uint16_t n = 10; n < 13; ++n) {
      config.autonat_servers.push_back(peer_addr("/ip4/9.0.0.9/tcp/1", numbered_peer(n)));
    }
  }

  /// Waits for the next probe and answers it. Without addresses the dial-back failed.
  StreamKey answer_probe(std::vector<Multiaddr> reached) {
    const auto opened = swarm.streams.size() + swarm.dials.size();
    while (swarm.streams.size() + swarm.dials.size() == opened) {
      advance(saturating_sub(agent->next_deadline().value(), now));
    }
    if (!swarm.connection(swarm.dials.back().target.peer_id())) complete_dial();

    autonat::DialResponse response{reached.empty() ? autonat::ResponseStatus::DialError
                                                   : autonat::ResponseStatus::Ok};
    for (const Multiaddr& addr : reached) response.addrs.push_back(addr.to_bytes());
    const StreamKey key = negotiate();
    receive(key, framed(autonat::Message{autonat::MessageType::DialResponse, {}, response}));
    return key;
  }

  const Multiaddr listening = multiaddr("/ip4/10.0.0.2/tcp/4001");
};

TEST_F(ProbeTest, ThePublicVerdictDropsTheReservationAndItsExpiryBringsItBack) {
  reserve();
  agent->set_listen_addrs({listening});
  observe_as(relay_id, "/ip4/7.7.7.7/udp/7000/quic-v1");
  const std::vector outside{multiaddr("/ip4/7.7.7.7/tcp/4001")};

  EXPECT_TRUE(receive(answer_probe(outside), {1, 2, 3})) << "a finished probe's stream leaked";
  answer_probe(outside);
  EXPECT_EQ(agent->reachability(), Reachability::Unknown);
  answer_probe(outside);
  EXPECT_EQ(event<NatEvent::ReachabilityChanged>().confirmed_addrs, outside);
  event<Lost>();

  // The first vote came at 5 s. No server answers again.
  advance(905'000 - now - 1);
  EXPECT_EQ(agent->reachability(), Reachability::Public);
  advance(1);
  EXPECT_EQ(event<NatEvent::ReachabilityChanged>().current, Reachability::Unknown);
  EXPECT_EQ(stream(swarm.last_stream).protocol, relay::kHopProtocol);
}

TEST_F(ProbeTest, ThePrivateVerdictKeepsTheReservationAndSlowsTheProbes) {
  reserve();
  agent->set_listen_addrs({listening});
  for (int probes = 0; probes < 5; ++probes) answer_probe({});
  EXPECT_EQ(now, 4 * 5'000 + 90'000);
  EXPECT_EQ(event<NatEvent::ReachabilityChanged>().current, Reachability::Private);
  EXPECT_TRUE(agent->active_reservation(now));
}

TEST_F(ProbeTest, NeedsAListenAddressAndMovesOnFromAFailedServer) {
  config.reservation_policy = ReservationPolicy::Never;
  start();
  advance(4'999);
  EXPECT_TRUE(swarm.dials.empty());

  agent->set_listen_addrs({listening});
  advance(1);
  complete_dial();
  const StreamKey silent = negotiate();
  advance(20'000);
  EXPECT_TRUE(stream(silent).reset);
  advance(5'000);
  fail_dial();
  advance(5'000);
  ASSERT_EQ(swarm.dials.size(), 3);
  EXPECT_EQ(swarm.dials.back().target, config.autonat_servers[2]);
}

/// Each step is a server's number and its vote: the letters of the addresses that it reached.
TEST(Votes, AddressesAndVerdictsChangeOnlyByQuorum) {
  struct Case {
    std::uint8_t quorum;
    std::vector<std::string> steps;
    std::vector<std::string> changes;
  };
  const Case cases[] = {
      {3, {"1a", "1a", "1a", "2a", "3b"}, {}},
      {3,
       {"1a", "2a", "3a", "1ab", "2ab", "3ab", "1b", "2b", "3b"},
       {"2: public a", "5: now ab", "8: now b"}},
      {3, {"1a", "2a", "3a", "1", "2", "3"}, {"2: public a", "5: private "}},
      {3, {"1a", "2a", "3a", "1", "2b", "3c"}, {"2: public a", "5: unknown "}},
      {3, {"1", "2", "3", "1a", "2b", "3c"}, {"2: private ", "5: unknown "}},
      {10, {"1a", "2a", "3a", "4a", "5a"}, {"4: public a"}},
      {3, {"1a", "2a", "3b", "4c", "5d", "6a"}, {}},
  };
  const auto letters = [](const std::vector<Multiaddr>& addrs) {
    std::string text;
    for (const Multiaddr& addr : addrs) text += to_string(addr).back();
    return text;
  };
  for (const auto& [quorum, steps, expected] : cases) {
    Votes votes(quorum, 5);
    std::vector<std::string> changes;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      std::vector<Multiaddr> addrs;
      for (const char name : steps[i].substr(1)) addrs.push_back({Protocol::Dns{{name}}});
      votes.record(numbered_peer(steps[i][0]), addrs, 0);
      const auto change = votes.settle_verdict(0);
      if (!change) continue;
      if (const auto* verdict = change->as<NatEvent::ReachabilityChanged>()) {
        const char* names[] = {"unknown", "public", "private"};
        changes.push_back(fmt::format("{}: {} {}", i, names[std::to_underlying(verdict->current)],
                                      letters(verdict->confirmed_addrs)));
      } else {
        const auto& now = std::get<NatEvent::PublicAddressesChanged>(*change);
        changes.push_back(fmt::format("{}: now {}", i, letters(now.addrs)));
      }
    }
    EXPECT_EQ(changes, expected);
  }
}

}  // namespace
}  // namespace corvane::nat
