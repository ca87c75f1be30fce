/*
 * Checks how peer ids are made from encoded keys, ordered, and read from text and bytes. Short
 * keys are carried whole and longer ones as a SHA-256 digest, and both kinds must survive a round
 * trip. Malformed input has to give an exact error text.
 */
#include "identity/peer_id.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/hex.h"
#include "support/identities.h"

namespace corvane {
namespace {

using test::from_hex;

TEST(PeerId, InlinesKeysOfUpTo42Bytes) {
  const ByteVec key(43, 7);
  const PeerId inlined = PeerId::from_public_key_protobuf(ByteSpan(key).first(42));
  EXPECT_EQ(to_vec(inlined.digest_bytes()), ByteVec(42, 7));
  const PeerId hashed = PeerId::from_public_key_protobuf(key);
  // 12 is the code of sha2-256 and 20 its length of 32 bytes: at 43 bytes the key is hashed.
  EXPECT_EQ(test::to_hex(hashed.as_bytes().first(2)), "1220");
  for (const PeerId& peer : {inlined, hashed, PeerId()}) {
    EXPECT_EQ(PeerId::from_bytes(peer.to_bytes()), peer);
    EXPECT_EQ(PeerId::from_str(to_string(peer)), peer);
  }
}

TEST(PeerId, OrdersByCodeThenLengthThenUnsignedDigest) {
  const auto of = [](const ByteVec& key) { return PeerId::from_public_key_protobuf(key); };
  // One byte ff sorts before two zero bytes, as length counts before content. 7fff before 8000
  // fails if bytes compare as signed. The hashed key comes last because its code 12 is above the
  // 00 of inlined ones.
  const std::array ascending{of({0xff}),       of({0x00, 0x00}),      of({0x7f, 0xff}),
                             of({0x80, 0x00}), of(ByteVec(42, 0xff)), of(ByteVec(43))};
  // Finds the first neighbours that are equal or descending, so reaching the end means strictly
  // ascending.
  EXPECT_EQ(std::ranges::adjacent_find(ascending, std::greater_equal()), ascending.end());
}

TEST(PeerId, NormalisesTextOrSaysWhyNot) {
  // The first three rows are one peer as a CID in lower and upper case base32 and in base58btc,
  // all printed as the bare Qm text. Indexes count after a multibase prefix, so "ba1" fails at 1,
  // while "Qm0" has no prefix and fails at 2. In "bai" the two letters give the bits of 2, an
  // unsupported version.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"bafzbeihdwdcefgh4dqkjv67uzcmw7ojee6xedzdetojuzjevtenxquvyku",
       "QmdfTbBqBPQ7VNxZEYEj14VmRuZBkqFbiwReogJgS1zR1n"},
      {"BAFZBEIHDWDCEFGH4DQKJV67UZCMW7OJEE6XEDZDETOJUZJEVTENXQUVYKU",
       "QmdfTbBqBPQ7VNxZEYEj14VmRuZBkqFbiwReogJgS1zR1n"},
      {"zdvgqGjnmPUnKBqB25YjKx9QHdJLhrzjR3chX4Ym5d4SS7xfW",
       "QmdfTbBqBPQ7VNxZEYEj14VmRuZBkqFbiwReogJgS1zR1n"},
      {"", "peer id input is empty"},
      {"z", "peer id input is empty"},
      {"b", "invalid cid version varint: buffer ended before varint terminated"},
      {"bai", "unsupported cid version 2; expected v1"},
      {"bae", "invalid cid multicodec varint: buffer ended before varint terminated"},
      {"bafya", "unsupported multicodec 0x70; expected libp2p-key (0x72)"},
      {"ba1", "invalid base32 character '1' at index 1"},
      {"Qm0", "invalid base58btc character '0' at index 2"},
      {"Qn", "unsupported multibase prefix 'Q' (supported: b/B for base32, z for base58btc)"},
      {"€1", "unsupported multibase prefix '€' (supported: b/B for base32, z for base58btc)"},
  };
  for (const auto& [text, outcome] : cases) {
    const auto peer = PeerId::from_str(text);
    EXPECT_EQ(peer ? to_string(*peer) : peer.error().text, outcome) << text;
  }
}

TEST(PeerId, RefusesMalformedMultihashes) {
  // Each input is a code, a length and a digest. 8000 is zero written in two bytes. The general
  // limit is met before the peer id's own: 65 bytes are refused as a multihash, 43 only as an
  // identity digest.
  const std::pair<std::string, std::string_view> cases[] = {
      {"00", "invalid multihash: unexpected end of file"},
      {"8000 00", "invalid multihash: encoding is not minimal"},
      {"00 ffffffffffffffffff02", "invalid multihash: input bytes exceed maximum"},
      {"00 41", "invalid multihash: Invalid multihash size 65."},
      {"00 02 aa", "invalid multihash: failed to fill whole buffer"},
      {"00 02 aabb cc", "invalid multihash: Invalid multihash size 1."},
      {"12 01 aa", "invalid sha2-256 digest length: expected 32, got 1"},
      {"00 2b" + std::string(86, 'a'),
       "invalid identity digest length: expected at most 42, got 43"},
      {"1b 00",
       "unsupported peer id multihash code 0x1b; expected identity (0x0) or sha2-256 (0x12)"},
  };
  for (const auto& [hex, text] : cases) {
    const auto peer = PeerId::from_bytes(from_hex(hex));
    // Stops here on success, since there would be no error to read below.
    ASSERT_FALSE(peer) << hex;
    EXPECT_EQ(peer.error().text, text);
  }
}

}  // namespace
}  // namespace corvane
