/*
 * Drives the peer book through beacons, mDNS records and dial results, and compares what it
 * reports as short strings. Each input carries its own time, and nothing comes out until a test
 * drains the event queue or the action queue. Several tests rely on that delay, because the book
 * reports the difference between two drains and not every step in between. Expiry happens in the
 * tick, which the tests call with the deadline that the agent itself announces.
 */
#include <gmock/gmock.h>

#include "services/discovery/peer_discovery_agent.h"
#include "support/identities.h"

namespace corvane::discovery {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

/// The book of peer 1, with peers and addresses written as numbers.
class Book {
 public:
  explicit Book(const BookConfig& config = {})
      : agent(PeerDiscoveryAgent::create(numbered_peer(1), config).value()) {}

  void beacon(int peer, std::vector<int> ports, Millis now) {
    std::vector<Multiaddr> addrs;
    for (const int port : ports) addrs.push_back(at(port));
    agent.observe_beacon(numbered_peer(peer), addrs, now);
  }

  void mdns(int peer, int port, Millis ttl, Millis now) {
    agent.observe_mdns(numbered_peer(peer), std::vector{std::pair(at(port), ttl)}, now);
  }

  // Drains the queue, so a result holds only what has happened since the last call. Violations end
  // in "+n", the number of further reports that were suppressed.
  std::vector<std::string> events() {
    std::vector<std::string> texts;
    using E = DiscoveryEvent;
    while (const auto event = agent.poll_event()) {
      texts.push_back(match(
          *event, [](const E::PeerDiscovered& e) { return "found " + describe(e); },
          [](const E::PeerUpdated& e) { return "updated " + describe(e); },
          [](const E::PeerExpired& e) { return "expired " + name(e.peer); },
          [](const E::DiscoveryDialFailed& e) { return "failed " + name(e.peer) + " " + e.reason; },
          [](const E::DiscoveryProtocolViolation& e) {
            return fmt::format("{} +{}", e.reason, e.suppressed);
          }));
    }
    return texts;
  }

  std::vector<std::string> actions() {
    std::vector<std::string> texts;
    while (const auto action = agent.poll_action()) {
      texts.push_back(match(
          *action, [](const DiscoveryAction::Dial& a) { return "dial " + describe(a); },
          [](const DiscoveryAction::CancelDial& a) { return "cancel " + name(a.peer); }));
    }
    return texts;
  }

  PeerDiscoveryAgent agent;

 private:
  static Multiaddr at(int port) { return multiaddr(fmt::format("/ip4/1.2.3.4/tcp/{}", port)); }
  // Reads the number back from the second byte of the digest, which limits the peers of these
  // tests to numbers that fit one byte.
  static std::string name(const PeerId& peer) { return std::to_string(peer.digest_bytes()[1]); }

  template <class Report>
  static std::string describe(const Report& report) {
    std::string text = name(report.peer) + (report.source == DiscoverySource::Mdns ? " mdns" : "");
    for (const Multiaddr& addr : report.addrs) {
      // Component 1 is the TCP part, because `at` builds every address as /ip4 followed by /tcp.
      text += fmt::format(" :{}", addr.components()[1].as<Protocol::Tcp>()->port);
    }
    return text;
  }
};

TEST(AddressBook, MergesTwoSourcesThatExpireApart) {
  Book book({.max_addrs_per_peer = 2});
  book.mdns(2, 7, kMaxU64, 0);
  EXPECT_THAT(book.events(), ElementsAre("found 2 mdns :7"));
  // The limit of two cuts port 9. Beacon addresses are listed first, and port 7, known from both
  // sources, appears once.
  book.beacon(2, {8, 7, 9}, 10);
  EXPECT_THAT(book.events(), ElementsAre("updated 2 :8 :7"));
  book.beacon(2, {8, 7}, 20);
  EXPECT_THAT(book.events(), IsEmpty());
  book.mdns(2, 6, 100'000, 30);  // not shown, but a change all the same
  EXPECT_THAT(book.events(), ElementsAre("updated 2 mdns :8 :7"));
  // The limit also holds within mDNS: port 5 lasts until 200'040 and displaces port 6, which ends
  // at 100'030, while port 4 would end at 1'040 and is not taken.
  book.mdns(2, 5, 200'000, 40);  // outlives 6
  book.mdns(2, 4, 1000, 40);     // outlives nothing
  EXPECT_EQ(book.agent.known_peers().at(0).beacon_last_seen_ms, 20u);
  EXPECT_EQ(book.agent.known_peers().at(0).mdns_last_seen_ms, 40u);

  // The beacon of time 20 lapses after 35'000 ms, which leaves the mDNS ports 7 and 5. Port 5 goes
  // at 40 + 200'000. Port 7 was given an endless TTL, but it is held for 360'000 ms from time 0
  // and no longer.
  const std::pair<Millis, std::string_view> expiries[] = {
      {35'020, "updated 2 :7 :5"}, {200'040, "updated 2 mdns :7"}, {360'000, "expired 2"}};
  for (const auto& [deadline, event] : expiries) {
    ASSERT_EQ(book.agent.next_deadline(), deadline);
    book.agent.handle_tick(deadline);
    EXPECT_THAT(book.events(), ElementsAre(event));
  }
  EXPECT_EQ(book.agent.next_deadline(), std::nullopt);
}

TEST(AddressBook, ReportsOnlyTheDifferenceAndViolationsLast) {
  Book book({.max_pending_violations = 2});
  std::string lengthy;
  // Each "é" takes two bytes in UTF-8, so the text has 600 bytes, and the cut at 512 falls between
  // two characters.
  for (int i = 0; i < 300; ++i) lengthy += "é";
  for (const std::string& reason : {lengthy, std::string("b"), lengthy, lengthy}) {
    book.agent.report_violation(std::nullopt, DiscoverySource::Mdns, reason);
  }
  // Peer 1 is the book's own peer and is ignored. Peer 2 comes and goes before the events are
  // read, so it leaves no trace either.
  book.beacon(1, {1}, 0);
  book.beacon(3, {}, 0);
  book.mdns(2, 1, 10, 0);
  book.mdns(2, 1, 0, 0);
  book.mdns(4, 1, 10, 0);
  book.agent.dial_failed(numbered_peer(4), "refused", 0);
  // The violations were reported first but come out last. Two may be pending, so the third and
  // fourth report are only counted, on the newest entry: "b +2".
  EXPECT_THAT(book.events(), ElementsAre("found 3", "found 4 mdns :1", "failed 4 refused",
                                         lengthy.substr(0, 512) + " +0", "b +2"));
  // Peer 4 disappears and returns with the same address between two reads, which makes no
  // difference to report.
  book.mdns(4, 1, 0, 1);
  book.mdns(4, 1, 10, 1);
  EXPECT_THAT(book.events(), IsEmpty());
}

TEST(AddressBook, EvictsTheLeastWorthyAndNeverABeaconForMdns) {
  Book book({.max_known_peers = 4, .auto_dial = false});
  book.agent.peer_connected(numbered_peer(2));
  book.beacon(2, {1}, 0);
  book.beacon(4, {1}, 1);
  book.beacon(3, {1}, 2);
  book.mdns(5, 1, 1000, 3);
  // Throws away the discoveries made while filling the book, so that the check below sees
  // evictions and newcomers only.
  book.events();
  // The book is full with peers 2 to 5. Peer 5 goes first, being known from mDNS alone. Peer 7 is
  // then turned away, since mDNS may not displace a beacon peer. Peer 8 displaces peer 4, last
  // seen at 1, although peer 2 was seen at 0, because peer 2 is connected.
  book.beacon(6, {1}, 4);
  book.mdns(7, 1, 1000, 5);
  book.beacon(8, {1}, 6);
  EXPECT_THAT(book.events(), ElementsAre("expired 5", "found 6 :1", "expired 4", "found 8 :1"));
}

TEST(AutoDial, DialsOncePerPeerAndBacksOff) {
  Book book;
  const PeerId peer = numbered_peer(2);
  book.beacon(0, {1}, 0);  // that side dials
  book.beacon(3, {}, 0);
  book.beacon(2, {1}, 0);
  // A new address starts no second dial while the first one is still open.
  book.beacon(2, {2}, 0);
  EXPECT_THAT(book.actions(), ElementsAre("dial 2 :1"));
  book.agent.dial_failed(peer, "", 0);
  book.beacon(2, {2}, 29'999);
  EXPECT_THAT(book.actions(), IsEmpty());
  book.beacon(2, {2}, 30'000);
  book.agent.dial_failed(peer, "", 30'000);
  // The dial failed just 1 ms earlier, but port 3 is new, and a new address does not wait for the
  // retry time of 30'000 ms.
  book.beacon(2, {3}, 30'001);
  EXPECT_THAT(book.actions(), ElementsAre("dial 2 :2", "dial 2 :3"));

  book.agent.peer_connected(peer);
  book.beacon(2, {3}, 30'002);
  EXPECT_THAT(book.actions(), IsEmpty());
  book.agent.peer_disconnected(peer);
  book.beacon(2, {3}, 30'003);
  // The beacon of 30'003 lapses after 35'000 ms, so this tick drops the peer. What is left to read
  // is the cancel alone, with no dial before it.
  book.agent.handle_tick(100'000);
  EXPECT_THAT(book.actions(), ElementsAre("cancel 2"));
}

TEST(AutoDial, RationsDialsThatMdnsCauses) {
  // With no retry delay, nothing but the ration holds back the ten attempts, and three get
  // through.
  Book book({.dial_retry_ms = 0});
  for (Millis now = 0; now < 10; ++now) {
    book.mdns(2, 1, 100'000, now);
    book.agent.dial_failed(numbered_peer(2), "", now);
  }
  EXPECT_EQ(book.actions().size(), 3u);
  // The 97 new peers get 29 dials, which with the 3 of peer 2 makes 32 for all peers together.
  for (int peer = 3; peer < 100; ++peer) book.mdns(peer, 1, 100'000, 10);
  EXPECT_EQ(book.actions().size(), 29u);
  // A beacon is not rationed, so peer 99 is dialled although the mDNS share is used up. That share
  // opens again 60'000 ms after the dials at time 0: not yet at 59'999, but at 60'000.
  book.beacon(99, {1}, 10);
  book.mdns(98, 1, 100'000, 59'999);
  book.mdns(2, 1, 100'000, 60'000);
  EXPECT_THAT(book.actions(), ElementsAre("dial 99 :1", "dial 2 mdns :1"));
}

}  // namespace
}  // namespace corvane::discovery
