// The configuration, the two caches and the control buffer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/pubsub/config.h"
#include "services/pubsub/control_buffer.h"
#include "services/pubsub/message_cache.h"
#include "services/pubsub/protocol.h"
#include "services/pubsub/seen_cache.h"
#include "support/hex.h"

namespace corvane::pubsub {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Item = ControlItem;

// Several cases break more than one rule, so the text also pins the order of the checks. With
// `mcache_len` and `mcache_gossip` both 0, for example, it is `mcache_gossip` that gets named.
// Fields left out of a case keep their defaults.
TEST(GossipsubConfig, ReportsTheFirstBrokenRule) {
  const std::pair<GossipsubConfig, std::string> cases[] = {
      {{.d_low = 0}, "`d_low`: must be in 1..=d"},
      {{.d_low = 7}, "`d_low`: must be in 1..=d"},
      {{.d_high = 5}, "`d_high`: must be greater than or equal to d"},
      {{.mcache_len = 0, .mcache_gossip = 0}, "`mcache_gossip`: must be in 1..=mcache_len"},
      {{.mcache_gossip = 6}, "`mcache_gossip`: must be in 1..=mcache_len"},
      {{.heartbeat_interval_ms = 0, .send_timeout_ms = 0},
       "`heartbeat_interval_ms`: must be non-zero"},
      {{.max_pending_per_peer = 0}, "`max_pending_per_peer`: must be non-zero"},
      {{.max_backoff_ms = 1}, "`max_backoff_ms`: must be at least prune_backoff_ms"},
      {{.prune_backoff_ms = 1, .max_backoff_ms = 1},
       "`max_backoff_ms`: must be at least unsubscribe_backoff_ms"},
      {{.allow_unsigned = true, .require_pq_auth = true},
       "`require_pq_auth`: refuses unsigned messages, so allow_unsigned must be false"},
  };
  for (const auto& [config, text] : cases) {
    EXPECT_EQ(to_string(config.validate().error()), "invalid gossipsub config field " + text);
  }
  EXPECT_TRUE(GossipsubConfig().validate());
  // These values sit on the accepted side of the cases above: `d_low` 6 passes where 7 fails,
  // `d_high` 6 passes where 5 fails, and `mcache_gossip` 5 passes where 6 fails. Zero is allowed
  // for `d_lazy` and `fanout_ttl_ms`.
  const GossipsubConfig at_the_limits{
      .d_low = 6, .d_high = 6, .d_lazy = 0, .mcache_gossip = 5, .fanout_ttl_ms = 0};
  EXPECT_TRUE(at_the_limits.validate());
}

TEST(MessageCache, AdvertisesRecentWindowsAndServesOlderOnes) {
  MessageCache cache(3, 100);
  cache.put("b", Bytes::copy_of("first"), {"t", "u"});
  cache.shift();
  // A second put under a known id changes nothing: the payload stays "first", the topic "v" is not
  // added, and the entry stays in its older window.
  cache.put("b", Bytes::copy_of("second"), {"v"});
  cache.put("\xff", {}, {"t"});
  cache.put("a", {}, {"t"});
  // Ids come out sorted by unsigned bytes, not in the order of insertion, so "\xff" is last.
  // Asking for 9 windows of a cache that has 3 is harmless.
  EXPECT_THAT(cache.gossip_ids("t", 9), ElementsAre("a", "b", "\xff"));
  EXPECT_THAT(cache.gossip_ids("t", 1), ElementsAre("a", "\xff"));
  EXPECT_THAT(cache.gossip_ids("v", 9), IsEmpty());

  cache.shift();
  ASSERT_TRUE(cache.find("b"));
  EXPECT_EQ(*cache.find("b"), Bytes::copy_of("first"));
  // "b" has now seen three shifts and leaves a cache of three windows. "a" came one shift later
  // and has one more to go.
  cache.shift();
  EXPECT_FALSE(cache.find("b"));
  EXPECT_THAT(cache.gossip_ids("u", 9), IsEmpty());
  EXPECT_TRUE(cache.find("a"));
}

TEST(MessageCache, EvictsTheOldestAndTakesItBackAsNew) {
  MessageCache cache(2, 2);
  for (const char* id : {"a", "b", "c"}) cache.put(id, {}, {"t"});
  EXPECT_THAT(cache.gossip_ids("t", 2), ElementsAre("b", "c"));
  cache.shift();
  // "a" was evicted by "c", so this put files it in the current window. The next shift drops the
  // window where it was first put, and a leftover record there must not take the new entry along.
  cache.put("a", {}, {"t"});
  cache.shift();
  EXPECT_THAT(cache.gossip_ids("t", 2), ElementsAre("a"));
}

TEST(SeenCache, ForgetsByAgeAndByCount) {
  SeenCache seen(100, 2);
  EXPECT_TRUE(seen.insert("a", 0));
  // The repeated insert does not renew the entry: it still expires at 0 + 100, not at 150.
  EXPECT_FALSE(seen.insert("a", 50));
  EXPECT_EQ(seen.next_expiry(), 100u);
  seen.gc(99);
  EXPECT_TRUE(seen.contains("a"));
  // An entry is gone at its expiry time itself, not one millisecond later.
  seen.gc(100);
  EXPECT_EQ(seen.next_expiry(), std::nullopt);

  // The third key exceeds the count of 2 and pushes out "a", the oldest, though no time has
  // passed.
  for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(seen.insert(key, 100));
  EXPECT_FALSE(seen.contains("a"));
  EXPECT_TRUE(seen.contains("b"));
}

TEST(ControlBuffer, MeshChangesReplaceEachOtherAndDisplaceGossip) {
  ControlBuffer buffer(3);
  for (const Item& item : {Item::iwant("w"), Item::ihave("t", "2"), Item::ihave("t", "1")}) {
    EXPECT_TRUE(buffer.queue(item));
  }
  // The buffer is full, and new gossip displaces nothing. The repeated iwant below still succeeds,
  // because it is already queued and needs no room.
  EXPECT_FALSE(buffer.queue(Item::ihave("t", "0")));
  EXPECT_TRUE(buffer.queue(Item::iwant("w")));
  // The graft takes the place of the oldest gossip, iwant "w". The prune of "a" then replaces that
  // graft without needing room, and the graft of "b" pushes out ihave "2". What is left comes out
  // with grafts first, then prunes, then gossip.
  EXPECT_TRUE(buffer.queue(Item::graft("a")));
  EXPECT_TRUE(buffer.queue(Item::prune("a", 5)));
  EXPECT_TRUE(buffer.queue(Item::graft("b")));
  EXPECT_THAT(buffer.take_rpc(true),
              ElementsAre(Item::graft("b"), Item::prune("a", 5), Item::ihave("t", "1")));

  for (const char* topic : {"a", "b", "c"}) EXPECT_TRUE(buffer.queue(Item::prune(topic, 5)));
  // With three mesh changes queued there is no gossip to displace, so a change for a fourth topic
  // is refused, while a newer word on "c" still replaces the old one.
  EXPECT_FALSE(buffer.queue(Item::graft("d")));
  EXPECT_TRUE(buffer.queue(Item::prune("c", 9)));
  EXPECT_EQ(buffer.take_rpc(true).back(), Item::prune("c", 9));
}

TEST(ControlBuffer, RestoredItemsKeepTheirPlaceButNotAnOutdatedWord) {
  ControlBuffer buffer(2);
  buffer.queue(Item::prune("a", 5));
  buffer.queue(Item::iwant("new"));
  // The prune of "a" was queued after the graft being restored, so the graft is outdated and is
  // dropped. The restored iwant goes back ahead of "new", which no longer fits into the two
  // places.
  buffer.restore({Item::graft("a"), Item::iwant("old")});
  EXPECT_THAT(buffer.take_rpc(true), ElementsAre(Item::prune("a", 5), Item::iwant("old")));
}

TEST(ControlBuffer, FillsAnRpcToTheLastByte) {
  for (const bool is_v1_1 : {false, true}) {
    std::set<bool> outcomes;
    // Over this range the filler's length prefix keeps its size, so the encoding grows by one byte
    // per step and cannot skip the exact limit.
    for (std::size_t filler = 65'100; filler < 65'160; ++filler) {
      const std::vector<Item> items = {Item::graft("g"),
                                       Item::prune("p", 200'000),
                                       Item::ihave("t", std::string(120, 'i')),
                                       Item::ihave("t", "j"),
                                       Item::ihave("u", std::string(230, 'k')),
                                       Item::iwant("w"),
                                       Item::iwant(std::string(filler, 'x'))};
      ControlBuffer buffer(32);
      for (const Item& item : items) buffer.queue(item);
      const bool fits = encode_control_items(items, is_v1_1).size() <= kMaxRpcLen;
      outcomes.insert(fits);
      EXPECT_EQ(buffer.take_rpc(is_v1_1).size(), fits ? 7u : 6u) << filler;
      EXPECT_EQ(buffer.size(), fits ? 0u : 1u);
    }
    EXPECT_EQ(outcomes.size(), 2u) << "the fillers must straddle the limit";
  }
}

TEST(ControlBuffer, OnlyVersion11CarriesABackoffRoundedUp) {
  // A backoff travels in whole seconds, so 1500 ms becomes 2 s. Rounding down would let the peer
  // come back too early.
  const Item items[] = {Item::prune("a", 1500)};
  EXPECT_EQ(test::to_hex(encode_control_items(items, true)), "1a0722050a01611802");
  EXPECT_EQ(test::to_hex(encode_control_items(items, false)), "1a0522030a0161");
}

}  // namespace
}  // namespace corvane::pubsub
