#include "transport/handshake_budget.h"

#include <gmock/gmock.h>

#include "support/identities.h"

namespace corvane {
namespace {

using test::multiaddr;

SourcePrefix prefix(std::string_view address) { return SourcePrefix::of(multiaddr(address)); }

/// A budget whose handshakes are numbered from 1 in the order of their arrival.
struct Budget : HandshakeBudget {
  using HandshakeBudget::HandshakeBudget;

  /// Admits one handshake from each host in turn, and gives the numbers of those that lost their
  /// places, 0 for none.
  std::vector<std::uint64_t> displaced(std::initializer_list<std::string_view> hosts) {
    std::vector<std::uint64_t> lost;
    for (const std::string_view host : hosts) {
      const auto victim = admit({++arrivals}, multiaddr(fmt::format("{}/tcp/1", host)));
      lost.push_back(victim ? victim->value : 0);
    }
    return lost;
  }

  std::uint64_t arrivals = 0;
};

TEST(HandshakeBudget, HoldsAQuarterOfTheConnectionLimitAndAtLeastOnePlace) {
  for (const auto& [limit, places] : {std::pair<std::uint64_t, std::size_t>{0, 1},
                                      {3, 1},
                                      {8, 2},
                                      {1024, 256},
                                      {~0ull, ~0ull / 4}}) {
    EXPECT_EQ(HandshakeBudget(limit).capacity(), places) << limit;
  }
}

TEST(HandshakeBudget, DisplacesNothingWhileThereIsRoom) {
  Budget budget(16);
  EXPECT_THAT(
      budget.displaced({"/ip4/10.0.0.1", "/ip4/10.0.0.1", "/ip4/10.0.0.1", "/ip4/10.0.0.1"}),
      testing::Each(0));
  EXPECT_TRUE(budget.is_full());
}

TEST(HandshakeBudget, TheHeaviestSourceGivesWayFirstAndItsOldestBeforeTheRest) {
  Budget budget(16);
  constexpr auto a = "/ip4/10.0.0.1", b = "/ip4/10.0.0.2", c = "/ip6/2001:db8::1";
  EXPECT_THAT(budget.displaced({a, a, b, a}), testing::ElementsAre(0, 0, 0, 0));
  // 1, 2 and 4 are a's; then c twice becomes the heaviest, though b's handshake is older.
  EXPECT_THAT(budget.displaced({c, c, c}), testing::ElementsAre(1, 2, 5));
  // c still holds two, so its 6 goes; then, with one each, the oldest: b's 3, then a's 4.
  EXPECT_THAT(budget.displaced({"/ip4/10.0.0.3", "/ip4/10.0.0.4", "/ip4/10.0.0.5"}),
              testing::ElementsAre(6, 3, 4));
}

TEST(HandshakeBudget, AFloodFromOneSourceNeverDisplacesAnother) {
  Budget budget(16);
  budget.displaced({"/ip4/10.0.0.9"});
  for (std::uint64_t flood = 2; flood < 10'000; ++flood) {
    const auto victim = budget.admit({flood}, multiaddr("/ip6/2001:db8:0:1:ffff::7/udp/1"));
    EXPECT_EQ(victim, flood > 4 ? std::optional(ConnectionId{flood - 3}) : std::nullopt);
  }
  EXPECT_EQ(budget.size(), 4u);
  EXPECT_TRUE(budget.contains({1}));
}

TEST(HandshakeBudget, AFinishedHandshakeLeavesItsPlace) {
  Budget budget(8);
  constexpr auto a = "/ip4/10.0.0.1", b = "/ip4/10.0.0.2";
  budget.displaced({a, a});
  EXPECT_TRUE(budget.remove({1}));
  EXPECT_FALSE(budget.remove({1}));
  EXPECT_EQ(budget.victim(), ConnectionId{2});
  // The place is free again; then a and b hold one each, and the older goes.
  EXPECT_THAT(budget.displaced({b, b}), testing::ElementsAre(0, 2));
  EXPECT_FALSE(budget.remove({2}));
  EXPECT_TRUE(budget.remove({3}));
  EXPECT_TRUE(budget.remove({4}));
  EXPECT_TRUE(budget.empty());
  EXPECT_EQ(budget.victim(), std::nullopt);
}

TEST(HandshakeBudget, OneHostIsAnIpv4AddressOrAnIpv6Slash64) {
  EXPECT_EQ(prefix("/ip6/2001:db8:1:2:aaaa::1/tcp/1"),
            prefix("/ip6/2001:db8:1:2::9/udp/7/quic-v1"));
  EXPECT_NE(prefix("/ip6/2001:db8:1:2::1/tcp/1"), prefix("/ip6/2001:db8:1:3::1/tcp/1"));
  EXPECT_EQ(prefix("/ip6/::ffff:10.0.0.1/tcp/1"), prefix("/ip4/10.0.0.1/tcp/2"));
  EXPECT_NE(prefix("/ip4/10.0.0.1/tcp/1"), prefix("/ip4/10.0.0.2/tcp/1"));
  EXPECT_NE(prefix("/ip4/0.0.0.0/tcp/1"), prefix("/ip6/::/tcp/1"));
}

}  // namespace
}  // namespace corvane
