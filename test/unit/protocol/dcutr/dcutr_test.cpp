#include <vector>

#include <gtest/gtest.h>

#include "protocol/dcutr/exchanges.h"
#include "support/hex.h"
#include "support/identities.h"

namespace corvane::dcutr {
namespace {

using test::from_hex;

std::vector<Multiaddr> addrs() { return {test::multiaddr("/ip4/1.2.3.4/udp/4001/quic-v1")}; }

constexpr std::string_view kConnect = "0f 0864 120b 0401020304 91020fa1 cd03";
constexpr std::string_view kSync = "03 08ac02";

TEST(DcutrInitiator, SyncsOnTheReplyAndDropsAddressesThatDoNotParse) {
  DcutrInitiator initiator = DcutrInitiator::create(addrs()).value();
  EXPECT_EQ(initiator.take_connect(), from_hex(kConnect));

  EXPECT_FALSE(initiator.on_data(from_hex("12 0864 1201ff")).value());
  const auto outcome = initiator.on_data(from_hex("120b 0401020304 91020fa1 cd03")).value().value();
  EXPECT_EQ(outcome.addrs, addrs());
  EXPECT_EQ(outcome.sync, from_hex(kSync));
  EXPECT_FALSE(initiator.on_data(from_hex(kConnect)).value());
}

TEST(DcutrInitiator, RefusesAnEarlySyncAndAnOversizedConnect) {
  DcutrInitiator initiator = DcutrInitiator::create({}).value();
  initiator.take_connect();
  EXPECT_EQ(initiator.on_data(from_hex(kSync)).error().text,
            "unexpected message: expected HolePunch CONNECT but got Sync");
  EXPECT_EQ(DcutrInitiator::create(std::vector(315, addrs()[0])).error().text,
            "DCUtR message exceeds maximum size (4097 > 4096)");
}

TEST(DcutrResponder, TakesConnectAndSyncFromOneRead) {
  DcutrResponder responder = DcutrResponder::create({}).value();
  ByteVec both = from_hex(kConnect);
  append(both, from_hex(kSync));
  const auto progress = responder.on_data(both).value();
  EXPECT_EQ(progress.reply, from_hex("02 0864"));
  EXPECT_EQ(progress.synced, addrs());
}

TEST(DcutrResponder, GivesEachBadMessageItsTextAndThenIgnoresInput) {
  const std::pair<std::string_view, const char*> cases[] = {
      {"03 08c801", "malformed DCUtR message: invalid HolePunch type value: 200"},
      {"00", "malformed DCUtR message: required `type` field missing"},
      {"8120", "DCUtR frame length exceeds maximum size (4097 > 4096)"},
      {kSync, "unexpected message: unexpected Sync in state AwaitingConnect"},
      {"020864 020864", "unexpected message: unexpected Connect in state AwaitingSync"},
  };
  for (const auto& [input, text] : cases) {
    DcutrResponder responder = DcutrResponder::create({}).value();
    EXPECT_EQ(responder.on_data(from_hex(input)).error().text, text);
    EXPECT_TRUE(responder.on_data(from_hex(kConnect)).value().reply.empty());
  }
}

}  // namespace
}  // namespace corvane::dcutr
