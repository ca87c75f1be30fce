#include "engine/names.h"

#include <memory>
#include <semaphore>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/resolver.h"
#include "support/identities.h"

namespace corvane::engine {
namespace {

using testing::ElementsAre;
using testing::Key;

const IpAddress kV4 = Ipv4Address{{10, 0, 0, 1}};
const IpAddress kOtherV4 = Ipv4Address{{10, 0, 0, 2}};
const IpAddress kV6 = *Ipv6Address::from_str("fd00::1");

PeerAddr target(std::string_view transport) {
  return test::peer_addr(transport, test::numbered_peer(1));
}

TEST(Names, RefusesTargetsThatCannotBeDialled) {
  const std::pair<std::string_view, std::string> cases[] = {
      {"/tcp/1", "dial target has no host component"},
      {"/dns/10.0.0.1/tcp/1", "a /dns component must contain a DNS name, not an IP address"},
      {"/dns6/[::1]/tcp/1", "a /dns component must contain a DNS name, not an IP address"},
      {"/dns4/a.test/quic-v1", "a dns dial target needs a /tcp or /udp port"},
  };
  for (const auto& [text, reason] : cases) {
    EXPECT_EQ(name_of(test::multiaddr(text)).error(), "invalid address for dial target: " + reason);
  }
  EXPECT_EQ(name_of(test::multiaddr("/dns/[/udp/1")).value()->name, "[");
}

TEST(Names, AnswersWithTheFirstAddressOfEachAllowedFamily) {
  const NameAnswers answers = {{"both.test", std::vector{kV6, kV4, kOtherV4, kV6}},
                               {"v6.test", std::vector{kV6}},
                               {"gone.test", fail(std::string("no such name"))}};
  const auto answer = [&](std::string_view text) { return answer_for(target(text), answers); };

  EXPECT_THAT(
      answer("/dns/both.test/udp/7/quic-v1")->value(),
      ElementsAre(target("/ip6/fd00::1/udp/7/quic-v1"), target("/ip4/10.0.0.1/udp/7/quic-v1")));
  EXPECT_THAT(answer("/dns4/both.test/tcp/7")->value(), ElementsAre(target("/ip4/10.0.0.1/tcp/7")));
  EXPECT_THAT(answer("/dns6/both.test/tcp/7")->value(), ElementsAre(target("/ip6/fd00::1/tcp/7")));
  EXPECT_EQ(answer("/dns4/v6.test/tcp/7")->error(),
            "dns resolution returned no usable address for v6.test");
  EXPECT_EQ(answer("/dns/gone.test/tcp/7")->error(),
            "dns resolution failed for gone.test: no such name");
  EXPECT_FALSE(answer("/dns/other.test/tcp/7"));
  EXPECT_FALSE(answer("/ip4/10.0.0.1/tcp/7"));
}

/// Lookups that finish when the test says so.
class ResolverTest : public testing::Test {
 protected:
  struct Signals {
    std::counting_semaphore<> may_answer{0};
    std::counting_semaphore<> woken{0};
    std::counting_semaphore<> lookup_dropped{0};
    std::atomic<int> lookups = 0;
  };

  Resolver::Lookup lookup() {
    const std::shared_ptr<Signals> held(
        signals.get(), [keep = signals](Signals* s) { s->lookup_dropped.release(); });
    return [held](const std::string&) -> os::LookupResult {
      held->may_answer.acquire();
      ++held->lookups;
      return std::vector{kV4};
    };
  }

  void finish(int count) {
    signals->may_answer.release(count);
    while (count-- > 0) signals->woken.acquire();
  }

  Expansion expand(int number) {
    return resolver->expand(target(fmt::format("/dns/{}.test/tcp/1", number)));
  }

  std::shared_ptr<Signals> signals = std::make_shared<Signals>();
  std::optional<Resolver> resolver{std::in_place, lookup(), [s = signals] { s->woken.release(); }};
};

TEST_F(ResolverTest, LooksANameUpOnceUntilItsAnswerIsTaken) {
  EXPECT_TRUE(resolver->expand(target("/ip4/10.0.0.1/tcp/1")).is<Expansion::Ready>());
  EXPECT_TRUE(expand(1).is<Expansion::Pending>());
  EXPECT_TRUE(expand(1).is<Expansion::Pending>());
  EXPECT_TRUE(resolver->take_answers().empty());
  finish(1);
  EXPECT_TRUE(expand(1).is<Expansion::Pending>());
  EXPECT_THAT(resolver->take_answers(), ElementsAre(Key("1.test")));
  EXPECT_TRUE(resolver->take_answers().empty());

  expand(1);
  finish(1);
  EXPECT_EQ(signals->lookups, 2);
}

TEST_F(ResolverTest, RefusesALookupBeyondItsLimit) {
  for (int i = 0; i < 32; ++i) EXPECT_TRUE(expand(i).is<Expansion::Pending>());
  EXPECT_TRUE(expand(31).is<Expansion::Pending>());
  const Expansion refused = expand(32);
  EXPECT_EQ(refused.as<Expansion::Invalid>()->reason,
            "not looking up 32.test: 32 dns lookups are already in flight");

  finish(1);
  EXPECT_TRUE(expand(32).is<Expansion::Pending>());
  finish(32);
  EXPECT_EQ(resolver->take_answers().size(), 33u);
}

TEST_F(ResolverTest, ALookupThatOutlivesItWakesNobody) {
  expand(1);
  resolver.reset();
  signals->may_answer.release();
  signals->lookup_dropped.acquire();
  EXPECT_EQ(signals->lookups, 1);
  EXPECT_FALSE(signals->woken.try_acquire());
}

}  // namespace
}  // namespace corvane::engine
