/*
 * Checks how addresses are parsed, printed, ordered and classified, mostly through tables that
 * pair an input with its expected result. Errors are compared by their exact text, so a change of
 * wording breaks these tests too. The later tests move from plain addresses to those that end in a
 * peer identifier and to the choice of addresses to dial.
 */
#include "address/multiaddr.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "address/candidates.h"
#include "address/peer_addr.h"
#include "support/hex.h"
#include "support/identities.h"

namespace corvane {
namespace {

using namespace std::string_literals;
using test::multiaddr;

const std::string kDigest(64, 'f');
// The same digest in multibase base64url: after the prefix u, the bytes 12 20 ff become EiD_, and
// the other 31 bytes of ff give the underscores and the closing w.
const std::string kCerthash = "/certhash/uEiD__________________________________________w";

TEST(Multiaddr, HasTheTextAndBinaryFormOfEveryComponent) {
  // Addresses and ports have a fixed width, so 4001 is just 0fa1 after its code, while names and
  // hashes carry a length: é is 02 c3a9. Codes are varints, which turns 461 for quic-v1 into cd03.
  // The peer 15S is base58 for the bytes 000101.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"/ip4/1.2.3.4/tcp/4001", "04 01020304 06 0fa1"},
      {"/ip6/::1/udp/65535/quic-v1", "29 00000000000000000000000000000001 9102 ffff cd03"},
      {"/dns/A/dns4/é/dns6/b.", "35 01 41 36 02 c3a9 37 02 622e"},
      {"/webtransport" + kCerthash, "d103 d203 22 1220" + kDigest},
      {"/p2p/15S/p2p-circuit", "a503 03 000101 a202"},
  };
  for (const auto& [text, hex] : cases) {
    EXPECT_EQ(to_string(multiaddr(text)), text);
    EXPECT_EQ(multiaddr(text).to_bytes(), test::from_hex(hex)) << text;
    EXPECT_EQ(Multiaddr::from_bytes(test::from_hex(hex)), multiaddr(text));
  }
}

TEST(Multiaddr, NormalisesTextOrNamesTheFirstFault) {
  // On success the second column is the normalised text, otherwise the error. The IPv6 rows
  // shorten the longest run of zero groups, or the first of two equal ones, and write a single
  // zero group out. The s suffix on the row with a null character keeps the literal whole; as a
  // plain C string it would end there and be the valid /ip6/::1.
  const std::pair<std::string, std::string> cases[] = {
      {"/ip4/0001.+2.3.4/tcp/+080", "/ip4/1.2.3.4/tcp/80"},
      {"/ip6/2001:DB8:0:0:1:0:0:1", "/ip6/2001:db8::1:0:0:1"},
      {"/ip6/1:0:0:2:0:0:0:0", "/ip6/1:0:0:2::"},
      {"/ip6/1::3:4:5:6:7:8", "/ip6/1:0:3:4:5:6:7:8"},
      {"/ip6/0:0:0:0:0:0:0:0", "/ip6/::"},
      {"/ip6/::1.2.3.4", "/ip6/::102:304"},
      {"/ip6/::ffff:102:304", "/ip6/::ffff:1.2.3.4"},
      {"/certhash/F1220" + kDigest, kCerthash},
      {"ip4/1.2.3.4", "multiaddr must start with '/' (example: /ip4/127.0.0.1/udp/4001/quic-v1)"},
      {"/", "empty protocol segment in multiaddr"},
      {"/tcp/80/", "empty protocol segment in multiaddr"},
      {"/tcp", "missing value for protocol 'tcp'"},
      {"/tcp//80", "missing value for protocol 'tcp'"},
      {"/udp/1/quic", "unknown protocol 'quic'"},
      {"/ip4/1.2.3", "invalid ip4 value '1.2.3'"},
      {"/ip4/1.2.3.4.5", "invalid ip4 value '1.2.3.4.5'"},
      {"/ip4/256.1.1.1", "invalid ip4 value '256.1.1.1'"},
      {"/ip6/[::1]", "invalid ip6 value '[::1]'"},
      {"/ip6/fe80::1%lo", "invalid ip6 value 'fe80::1%lo'"},
      {"/ip6/::1\0x"s, "invalid ip6 value '::1\0x'"s},
      {"/tcp/65536", "invalid udp port '65536'"},
      {"/udp/-0", "invalid udp port '-0'"},
      {"/udp/+", "invalid udp port '+'"},
      {"/udp/ 1", "invalid udp port ' 1'"},
      {"/dns4/a\u2003b", "invalid dns value 'a\u2003b'"},
      {"/p2p/z", "invalid peer id 'z': peer id input is empty"},
      {"/certhash/z", "invalid certhash 'z': invalid multibase text: multibase input is empty"},
      {"/certhash/u", "invalid certhash 'u': invalid multihash: unexpected end of file"},
      {"/certhash/f1300",
       "invalid certhash 'f1300': unsupported certhash multihash code 0x13; expected sha2-256 "
       "(0x12)"},
      {"/certhash/m",
       "invalid certhash 'm': unsupported multibase prefix 'm' (supported: u base64url, z "
       "base58btc, b/B base32, f/F base16)"},
  };
  for (const auto& [text, outcome] : cases) {
    const auto address = Multiaddr::from_str(text);
    EXPECT_EQ(address ? to_string(*address) : address.error().text, outcome) << text;
  }
}

TEST(Multiaddr, RefusesMalformedBytes) {
  // The first dns row claims a length of 2^64 - 1 with one byte left, so a bounds check that adds
  // it to an offset would wrap. 8400 spells 4 in two bytes where one would do, and 612f62 is a/b,
  // whose slash would split the text form.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0f", "unknown multicodec protocol code 0xf"},
      {"8400", "invalid varint in binary multiaddr: varint is not minimally encoded"},
      {"06 00", "truncated binary value for protocol 'tcp'"},
      {"35 ffffffffffffffffff01 41", "truncated binary value for protocol 'dns'"},
      {"36 03 612f62", "invalid binary value for protocol 'dns4': invalid dns name"},
      {"36 00", "invalid binary value for protocol 'dns4': invalid dns name"},
      {"37 02 61ff",
       "invalid binary value for protocol 'dns6': invalid utf-8 sequence of 1 bytes from index 1"},
      {"a503 01 00",
       "invalid binary value for protocol 'p2p': invalid multihash: unexpected end of file"},
      {"d203 02 1200",
       "invalid binary value for protocol 'certhash': invalid sha2-256 digest length: expected 32, "
       "got 0"},
  };
  for (const auto& [hex, text] : cases) {
    const auto address = Multiaddr::from_bytes(test::from_hex(hex));
    ASSERT_FALSE(address) << hex;
    EXPECT_EQ(address.error().text, text);
  }
}

TEST(Multiaddr, ParsesEachOfAListAndSkipsWhatIsMalformed) {
  const std::vector<ByteVec> encoded{multiaddr("/ip4/1.2.3.4/tcp/1").to_bytes(),
                                     test::from_hex("0f"), ByteVec{},
                                     multiaddr("/ip6/::1/udp/2/quic-v1").to_bytes()};
  // An empty encoding is a valid empty address, so four inputs give three results and only 0f is
  // dropped.
  EXPECT_EQ(parse_each(encoded),
            (std::vector<Multiaddr>{multiaddr("/ip4/1.2.3.4/tcp/1"), Multiaddr{},
                                    multiaddr("/ip6/::1/udp/2/quic-v1")}));
}

TEST(Multiaddr, RecognisesExactlyTheTransportsShapes) {
  using enum TransportKind;
  const std::string web = "/dns/a/udp/1/quic-v1/webtransport";
  // WebTransport counts as Quic, with or without certificate hashes; a hash behind plain quic-v1,
  // or a peer identifier at the end, leaves no transport kind.
  const std::pair<std::string, std::optional<TransportKind>> cases[] = {
      {"/ip4/0.0.0.0/tcp/1", Tcp},
      {"/ip6/::/udp/1/quic-v1", Quic},
      {web, Quic},
      {web + kCerthash + kCerthash, Quic},
      {"", {}},
      {"/ip4/1.1.1.1/udp/1", {}},
      {"/tcp/1/tcp/1", {}},
      {"/ip4/1.1.1.1/tcp/1/quic-v1", {}},
      {"/ip4/1.1.1.1/udp/1/quic-v1" + kCerthash, {}},
      {web + "/p2p/15S", {}},
  };
  for (const auto& [text, kind] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(multiaddr(text).transport_kind(), kind);
    EXPECT_EQ(multiaddr(text).is_webtransport(), kind && text.starts_with(web));
    // The circuit counts as a relay transport just when the address before its /p2p is a transport
    // itself, and no longer once another peer identifier follows.
    const std::string circuit = text + "/p2p/15S/p2p-circuit";
    EXPECT_EQ(multiaddr(circuit).is_relay_circuit_transport(), kind.has_value());
    EXPECT_FALSE(multiaddr(circuit + "/p2p/15S").is_relay_circuit_transport());
  }
  EXPECT_EQ(multiaddr(web + kCerthash).without_certhashes(), multiaddr(web));
}

TEST(Multiaddr, OrdersByKindThenValue) {
  std::vector<Multiaddr> ascending;
  for (const char* text :
       {"", "/ip4/9.0.0.0", "/ip4/9.0.0.0/tcp/9", "/ip4/9.0.0.0/tcp/10", "/ip4/9.0.0.0/udp/1",
        "/ip4/200.0.0.0", "/ip6/::", "/dns/z", "/dns4/a"}) {
    ascending.push_back(multiaddr(text));
  }
  EXPECT_EQ(std::ranges::adjacent_find(ascending, std::greater_equal()), ascending.end());
}

TEST(PeerAddr, EndsInItsOnlyPeerIdentifier) {
  // Empty text is a valid Multiaddr and fails only for want of a peer, while a lone slash already
  // fails in the multiaddr parser. The circuit row ends correctly and is still refused for its
  // earlier /p2p.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/tcp/+1/p2p/15S", "/tcp/1/p2p/15S"},
      {"/", "multiaddr parse error: empty protocol segment in multiaddr"},
      {"", "peer address must end with /p2p/<peer-id>"},
      {"/p2p/15S/tcp/1", "peer id protocol must be terminal"},
      {"/tcp/1/p2p/15S/p2p-circuit/p2p/15S", "peer id protocol must be terminal"},
      {"/p2p/15S", "transport address must contain at least one protocol before /p2p/<peer-id>"},
  };
  for (const auto& [text, outcome] : cases) {
    const auto address = PeerAddr::from_str(text);
    EXPECT_EQ(address ? to_string(*address) : address.error().text, outcome) << text;
  }
  EXPECT_EQ(PeerAddr::create(multiaddr("/p2p/15S"), PeerId()).error().text,
            "transport address must not already contain /p2p");
}

TEST(DirectCandidates, KeepsDiallableAddressesOnceInOrder) {
  const Multiaddr tcp = multiaddr("/ip4/1.2.3.4/tcp/4001");
  const Multiaddr quic = multiaddr("/dns4/a/udp/1/quic-v1");
  const Multiaddr web = multiaddr("/ip6/::1/udp/1/quic-v1/webtransport" + kCerthash);
  const std::array listed{multiaddr("/ip4/0.0.0.0/tcp/1"),
                          multiaddr("/ip6/::/tcp/1"),
                          tcp,
                          tcp,
                          tcp.with(Protocol::P2p{}),
                          Multiaddr()};
  // The unspecified addresses and the empty one are left out, and neither the repeat of tcp nor
  // its form with a peer identifier adds an entry. The other two arguments follow the list in the
  // order they are passed.
  EXPECT_THAT(select_direct_addrs(listed, web, quic), testing::ElementsAre(tcp, web, quic));
}

}  // namespace
}  // namespace corvane
