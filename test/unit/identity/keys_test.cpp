/*
 * Checks the stored forms of keys, the peer ids derived from them, and which signatures are
 * accepted. Hex text is turned into bytes, decoded into a key, and then encoded, signed with or
 * verified against. Expected results are exact bytes or exact error texts, so a change of format,
 * of wording or of the order of checks fails here. Fixed secrets and seeds serve where bytes are
 * compared, and fresh keys where only a round trip matters.
 */
#include <numeric>

#include <gtest/gtest.h>

#include "crypto/hash.h"
#include "identity/keypair.h"
#include "identity/public_key.h"
#include "support/hex.h"
#include "support/identities.h"
#include "support/vectors.h"

namespace corvane {
namespace {

using test::from_hex;
using test::Json;
using test::load_vectors;
using test::to_hex;

// Test 1 of RFC 8032.
constexpr char kSecret[] = "9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f";
constexpr char kPublic[] = "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a";

// Folds success and failure into one string, so that a comparison also shows which check refused
// the input.
std::string verdict(const PublicKey& key, ByteSpan message, ByteSpan signature) {
  const auto result = key.verify(message, signature);
  return result ? "valid" : result.error().text;
}

TEST(PublicKey, DecodesOnlyItsCanonicalEncoding) {
  // 08 tags the key type and 12 the key data, each followed by a varint. Decoding checks only this
  // framing: two bytes pass as a key of type 0. In 0801 1202 aa the four bytes of header and two
  // of data make the expected 6. The varint 818004 is 65537, which would pass for type 1 if it
  // were cut to 16 bits.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"0800 1202 aabb", "08001202aabb"},
      {"08d1a001 1200", "08d1a0011200"},
      {"", "public key protobuf input is empty"},
      {"0a", "invalid protobuf field tag: expected 0x08, found Some(10)"},
      {"0801", "invalid protobuf field tag: expected 0x12, found None"},
      {"08", "invalid protobuf varint: buffer ended before varint terminated"},
      {"0801 128100 aa", "invalid protobuf varint: varint is not minimally encoded"},
      {"0809 12", "unknown key type value: 9"},
      {"08818004 1200", "unknown key type value: 65537"},
      {"0801 1202 aa", "invalid protobuf length: expected total 6 bytes, got 5"},
      {"0801 1202 aabbcc", "invalid protobuf length: expected total 6 bytes, got 7"},
      {"0801 12ffffffffffffffffff01", "protobuf length does not fit in usize"},
  };
  for (const auto& [hex, outcome] : cases) {
    const auto key = PublicKey::decode_protobuf(from_hex(hex));
    EXPECT_EQ(key ? to_hex(key->encode_protobuf()) : key.error().text, outcome) << hex;
  }
}

// The signature of 63 bytes is wrong in every case that uses it, so its length would be reported
// at once if it were looked at before the key's type, length and bytes.
TEST(PublicKey, ChecksTheKeyBeforeTheSignature) {
  ByteVec not_a_point(32);
  not_a_point[0] = 2;
  const ByteVec small_order(32);
  const ByteVec cut(63);
  EXPECT_EQ(verdict({KeyType::Rsa, {}}, {}, cut),
            "signature verification is unsupported for key type Rsa");
  EXPECT_EQ(verdict({KeyType::Ed25519, ByteVec(31)}, {}, cut),
            "invalid ed25519 public key length: expected 32, got 31");
  EXPECT_EQ(verdict({KeyType::Ed25519, not_a_point}, {}, cut), "invalid ed25519 public key bytes");
  EXPECT_EQ(verdict({KeyType::Ed25519, small_order}, {}, cut),
            "invalid signature length: expected 64, got 63");
  EXPECT_EQ(verdict({KeyType::Ed25519, small_order}, {}, ByteVec(64)),
            "signature verification failed");
}

TEST(PublicKey, Ed25519IsStrictAndCofactorless) {
  for (const char* file :
       {"ed25519_verify.json", "ed25519_edge_cctv.json", "ed25519_edge_speccheck.json"}) {
    for (const Json& c : load_vectors(file)) {
      // The vector files come in two shapes: some give the verdict as text, others as a flag for
      // strict verification.
      const bool valid =
          c.has("result") ? c["result"].text == "valid" : c["strict_valid"].is_true();
      const PublicKey key{KeyType::Ed25519, c["pk"].bytes()};
      EXPECT_EQ(key.verify(c["msg"].bytes(), c["sig"].bytes()).has_value(), valid)
          << file << " " << c["id"].text;
    }
  }
}

TEST(Keypair, ReadsABareEd25519SecretAndSignsAsRfc8032Does) {
  // The input is type 1 with 32 bytes (hex 20), the secret alone.
  const auto key = Keypair::from_protobuf_bytes(from_hex(fmt::format("08011220{}", kSecret)));
  ASSERT_TRUE(key);
  // The stored form is longer than what was read: 64 bytes (hex 40), the secret followed by its
  // public key.
  EXPECT_EQ(to_hex(key->to_protobuf_bytes()), fmt::format("08011240{}{}", kSecret, kPublic));
  // 00 says that the key is inlined rather than hashed, and 24 is the length 36: four bytes of
  // framing and 32 of key.
  EXPECT_EQ(to_hex(key->peer_id().as_bytes()), fmt::format("002408011220{}", kPublic));
  EXPECT_EQ(to_hex(key->webtransport_hkdf_ikm()), kSecret);
  EXPECT_EQ(to_hex(*key->sign({})),
            "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e06522490155"
            "5fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b");
}

TEST(Keypair, GeneratedKeysDifferAndSurviveStorage) {
  // Each generator is called twice, so one that returned a constant key would fail the first
  // check.
  for (const auto generate : {Keypair::generate_ed25519, Keypair::generate_hybrid}) {
    const Keypair key = generate();
    EXPECT_NE(key.peer_id(), generate().peer_id());
    EXPECT_EQ(Keypair::from_protobuf_bytes(key.to_protobuf_bytes())->peer_id(), key.peer_id());
  }
}

TEST(Keypair, RefusesMalformedPrivateKeys) {
  using enum KeypairDecodeError;
  // Type 4 is unknown, while type 3 is known but has no private key support. 1240 announces 64
  // bytes where 32 follow. The hybrid type needs a seed of 64 bytes, so 32 are refused. The last
  // case has the right length, but its second half repeats the secret instead of giving the public
  // key.
  const std::pair<std::string, KeypairDecodeError> cases[] = {
      {"", UnexpectedTag},
      {"0801 12", Varint},
      {"0804 1200", UnknownKeyType},
      {"0803 1200", UnsupportedKeyType},
      {fmt::format("0801 1240 {}", kSecret), LengthMismatch},
      {fmt::format("0801 1221 {}00", kSecret), InvalidKeyLength},
      {fmt::format("08d1a001 1220 {}", kSecret), InvalidKeyLength},
      {fmt::format("0801 1240 {0}{0}", kSecret), PublicKeyMismatch},
  };
  for (const auto& [hex, error] : cases) {
    const auto key = Keypair::from_protobuf_bytes(from_hex(hex));
    EXPECT_TRUE(!key && key.error() == error) << hex;
  }
}

TEST(Hybrid, AKnownSeedGivesAKnownPeerAndSignature) {
  std::array<std::uint8_t, 64> seed;
  std::iota(seed.begin(), seed.end(), 0);
  const Keypair key = Keypair::from_hybrid_seed(seed);
  EXPECT_EQ(to_string(key.peer_id()), "QmTFFr4t66uQNMdPPVDgDQt8tJAK8StYHoDhn81ZHVrWo7");
  // Comparing a hash keeps the long signature out of the source. It works only while signing is
  // deterministic.
  EXPECT_EQ(to_hex(crypto::sha256(*key.sign(as_bytes("abc")))),
            "3829dcf170fce9454ed85e4ccc04e1bc95ab700732ba38e45ddd1ce1f1e1c6c5");
  EXPECT_EQ(to_hex(key.to_protobuf_bytes()), "08d1a0011240" + to_hex(seed));
  // Here the key material is a derived value of 32 bytes, whereas a plain Ed25519 key hands out
  // its secret unchanged.
  EXPECT_EQ(to_hex(key.webtransport_hkdf_ikm()),
            "5ce16a5157bb2016289431b31cca539b4fde95aaaa6feb71fe45228f419d32e2");
}

TEST(Hybrid, AgreesWithTheCompositeVectors) {
  for (const Json& c : load_vectors("composite_mldsa65_ed25519.json")) {
    const Keypair key = Keypair::from_hybrid_seed(ByteSpan(c["seed"].bytes()).first<64>());
    EXPECT_EQ(key.public_key().key_data, c["pk"].bytes());
    // `verify` takes no context, so the flag to compare with is the one for an empty context.
    EXPECT_EQ(key.public_key().verify(c["msg"].bytes(), c["sig"].bytes()).has_value(),
              c["valid_with_empty_context"].is_true());
  }
}

TEST(Hybrid, NeedsBothHalvesAndACanonicalKey) {
  const Keypair keypair = test::hybrid_key(1);
  const ByteSpan message = as_bytes("message");
  const ByteVec signature = *keypair.sign(message);
  PublicKey key = keypair.public_key();
  EXPECT_EQ(verdict(key, message, signature), "valid");
  // The signature is 3309 bytes of ML-DSA-65 followed by 64 of Ed25519. These are the first and
  // last byte of each half, so a check that skipped either half would let a forgery pass.
  for (const std::size_t index : {0U, 3308U, 3309U, 3372U}) {
    ByteVec forged = signature;
    forged[index] ^= 1;
    EXPECT_EQ(verdict(key, message, forged), "signature verification failed") << index;
  }
  const ByteSpan cut = ByteSpan(signature).first(3372);
  EXPECT_EQ(verdict(key, message, cut), "invalid signature length: expected 3373, got 3372");

  // The point with y = 0, written as y = 2^255 - 19.
  std::ranges::copy(from_hex("ed" + std::string(60, 'f') + "7f"), key.key_data.end() - 32);
  // The y written above equals the field's prime, so it reduces to 0 but isn't the canonical
  // encoding. The key has to be refused for that before its signature is checked.
  EXPECT_EQ(verdict(key, message, signature), "invalid ed25519 public key bytes");
  key.key_data.pop_back();
  // Key and signature are now both one byte short, and the key's length is reported first.
  EXPECT_EQ(verdict(key, message, cut), "invalid public key length: expected 1984, got 1983");
}

}  // namespace
}  // namespace corvane
