/*
 * Checks discovery beacons at two levels: the bytes of a single beacon with its limits, and the
 * agent that publishes and reads them. The agent tests hand what one agent's tick returns to the
 * beacon handler of another, so an expectation covers the filters of sender and receiver together.
 * Time is a plain millisecond argument, so intervals are tested without waiting.
 */
#include <gmock/gmock.h>

#include "services/discovery/beacon_agent.h"
#include "support/hex.h"
#include "support/identities.h"

namespace corvane::discovery {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::StartsWith;

const Keypair kSender = hybrid_key(1);
const Keypair kReceiver = ed25519_key(2);

BeaconAgent agent(const Keypair& key) { return BeaconAgent::create(key.public_key(), {}).value(); }

// A new receiver reads each beacon, so nothing is remembered between calls. The beacon has to be
// accepted: a violation makes std::get throw, which fails the test.
std::vector<Multiaddr> addrs_in(ByteSpan beacon) {
  const auto event = agent(kReceiver).handle_beacon(kSender.peer_id(), beacon, true);
  return std::get<BeaconEvent::Discovered>(event.value()).addrs;
}

TEST(Beacon, MatchesItsLiteralEncodingAndLimits) {
  EXPECT_EQ(to_hex(Beacon{{0xaa}, {{}, {1, 2}}}.encode()), "0a01aa120012020102");
  // 08 01 gives field 1 a varint instead of bytes, and 1a 00 is a field 3. Both are passed over,
  // and of the two keys the later one, bb, wins.
  EXPECT_EQ(Beacon::decode(from_hex("0a01aa08011a000a01bb"))->public_key, ByteVec{0xbb});
  // One tag byte, two length bytes and 8189 bytes of key make 8192, which still decodes; 8193
  // bytes are refused further down.
  EXPECT_TRUE(Beacon::decode(Beacon{ByteVec(8189), {}}.encode()));
  EXPECT_TRUE(Beacon::decode(Beacon{{}, {ByteVec(1024)}}.encode()));
  EXPECT_TRUE(Beacon::decode(Beacon{{}, std::vector<ByteVec>(64)}.encode()));
}

TEST(BeaconAgent, AnnouncesUsableAddressesOnItsIntervalAndAtEveryChange) {
  const Multiaddr named = multiaddr("/dns4/a/tcp/1");
  const Multiaddr relayed =
      named.with(Protocol::P2p{numbered_peer(3)}).with(Protocol::P2pCircuit{});
  const std::vector addrs{multiaddr("/ip4/0.0.0.0/tcp/1"), named, named, multiaddr("/dns/a"),
                          relayed};
  BeaconAgent sender = agent(kSender);
  EXPECT_THAT(addrs_in(sender.handle_tick(5).value()), ElementsAre());
  EXPECT_FALSE(sender.handle_tick(10'004));
  sender.set_local_addrs(addrs, 20);
  const ByteVec beacon = sender.handle_tick(20).value();
  EXPECT_THAT(addrs_in(beacon), ElementsAre(named, relayed));
  EXPECT_FALSE(sender.handle_beacon(kSender.peer_id(), beacon, true));
  // An equal list brings no early beacon: the next one stays due at 20 + 10'000.
  sender.set_local_addrs(addrs, 30);
  EXPECT_EQ(sender.next_beacon_at_ms(), 10'020u);

  std::vector<Multiaddr> lengthy;
  for (char c = 'a'; c <= 'z'; ++c)
    lengthy.push_back({Protocol::Dns{std::string(900, c)}, Protocol::Tcp{1}});
  sender.set_local_addrs(lengthy, 40);
  EXPECT_EQ(addrs_in(sender.handle_tick(40).value()).size(), 6u);
}

TEST(BeaconAgent, TakesTheFirstUsableAddressesOfThePublisher) {
  const auto at = [](int port) { return multiaddr(fmt::format("/ip4/1.2.3.4/tcp/{}", port)); };
  // Neither entry survives: 0xff is no address, and the other names the receiver instead of the
  // publisher. The loop then offers each port twice (0, 0, 1, 1, ...), so the 16 distinct
  // addresses that are kept end at port 15.
  Beacon beacon{kSender.public_key().encode_protobuf(),
                {{0xff}, at(99).with(Protocol::P2p{kReceiver.peer_id()}).to_bytes()}};
  for (int i = 0; i < 60; ++i) beacon.addrs.push_back(at(i / 2).to_bytes());
  const auto addrs = addrs_in(beacon.encode());
  EXPECT_EQ(addrs.size(), 16u);
  EXPECT_EQ(addrs.back(), at(15));
}

TEST(BeaconAgent, NamesEachViolation) {
  const auto reason = [](const ByteVec& data, bool is_signed = true) {
    const auto event = agent(kReceiver).handle_beacon(kSender.peer_id(), data, is_signed);
    return std::get<BeaconEvent::Violation>(event.value()).reason;
  };
  EXPECT_EQ(reason(agent(kSender).handle_tick(0).value(), false), "unsigned discovery beacon");
  EXPECT_EQ(reason(agent(kReceiver).handle_tick(0).value()),
            "discovery public key does not match publisher");
  EXPECT_EQ(reason({}), "invalid discovery public key: public key protobuf input is empty");
  EXPECT_EQ(reason(ByteVec(8193)), "discovery beacon exceeds the maximum size");
  EXPECT_EQ(reason(Beacon{{}, {ByteVec(1025)}}.encode()),
            "discovery address exceeds the maximum length");
  EXPECT_EQ(reason(Beacon{{}, std::vector<ByteVec>(65)}.encode()),
            "discovery beacon contains too many addresses");
  // The tag at offset 0 and the length 5 at offset 1 are readable, but no data follows, so the
  // error points at offset 2.
  EXPECT_THAT(reason({0x0a, 0x05}), StartsWith("field at offset 2"));
}

}  // namespace
}  // namespace corvane::discovery
