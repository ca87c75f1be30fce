/*
 * Checks ML-DSA-65 and P-256 signatures, the first from vector files and the second from fixed
 * values and from damaged copies of a fresh signature. Refused input must give an empty result or
 * a verdict and leave nothing in OpenSSL's error queue.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>

#include "crypto/mldsa65.h"
#include "crypto/p256.h"
#include "support/hex.h"
#include "support/vectors.h"

namespace corvane::crypto {
namespace {

using test::from_hex;
using test::Json;
using test::load_vectors;
using test::to_hex;

TEST(MlDsa65, DerivesKeysAndSignsAsTheVectorsDo) {
  for (const Json& c : load_vectors("mldsa65_sign.json")) {
    SCOPED_TRACE(c["comment"].text);
    const ByteVec seed = c["seed"].bytes();
    if (seed.size() != kMlDsa65SeedLen) continue;  // the type rules it out
    const auto key = MlDsa65Key::from_seed(ByteSpan(seed).first<kMlDsa65SeedLen>());
    EXPECT_EQ(key.public_key(), c["pk"].bytes());
    // Deterministic mode makes the signature repeatable, so it can be compared byte for byte with
    // the vector.
    const auto signature =
        key.sign(c["msg"].bytes(), c["ctx"].bytes(), MlDsa65Key::Mode::Deterministic);
    ASSERT_EQ(signature.has_value(), c["result"].text == "valid");
    if (signature) {
      EXPECT_EQ(*signature, c["sig"].bytes());
    }
    EXPECT_EQ(ERR_peek_error(), 0U);
  }
}

TEST(MlDsa65, VerifiesAsTheVectorsDoAndLeavesNoErrorQueued) {
  for (const Json& c : load_vectors("mldsa65_verify.json")) {
    SCOPED_TRACE(c["comment"].text);
    EXPECT_EQ(mldsa65_verify(c["pk"].bytes(), c["msg"].bytes(), c["ctx"].bytes(), c["sig"].bytes()),
              c["result"].text == "valid");
    EXPECT_EQ(ERR_peek_error(), 0U);
  }
}

// The decoded bytes are a temporary that lasts until the end of the return statement, long enough
// for from_scalar() to read them. At least 64 hex digits are needed, since first<32>() requires 32
// bytes.
std::optional<P256Key> p256_key(std::string_view hex) {
  return P256Key::from_scalar(ByteSpan(from_hex(hex)).first<32>());
}

// RFC 6979 derives the nonce from key and message, so exact bytes can be expected. Both integers
// start with a byte above 0x7f (ef and f7), so DER puts a zero before each and they take 33 bytes
// (0x21).
TEST(P256, SignsAsRfc6979Does) {
  const auto key = p256_key("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");
  ASSERT_TRUE(key);
  EXPECT_EQ(to_hex(key->sign(as_bytes("sample"))),
            "3046022100efd48b2aacb6a8fd1140dd9cd45e81d69d2c877b56aaf991c34d0ea84eaf3716"
            "022100f7cb1c942d657c41d436c7a1b6e29f65f3e900dbb9aff4064dc4ab2f843acda8");
}

TEST(P256, TakesOnlyScalarsBetweenZeroAndTheOrder) {
  EXPECT_FALSE(p256_key(std::string(64, '0')));
  // The group order itself is the first value too large; one less, on the next line, is the
  // largest accepted.
  EXPECT_FALSE(p256_key("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551"));
  EXPECT_TRUE(p256_key("ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632550"));
}

TEST(P256, TellsWhyASignatureIsRefused) {
  const auto key = P256Key::generate();
  const ByteSpan message = as_bytes("message");
  ByteVec signature = key.sign(message);
  ByteVec off_curve = key.public_key();
  // The flip keeps the key's length, so the refusal has to come from the point itself.
  off_curve.back() ^= 1;
  EXPECT_EQ(p256_verify(key.public_key(), message, signature), P256Verdict::Valid);
  EXPECT_EQ(p256_verify(key.public_key(), {}, signature), P256Verdict::WrongSignature);
  EXPECT_EQ(p256_verify(off_curve, message, signature), P256Verdict::InvalidKey);
  EXPECT_EQ(p256_verify(from_hex("00"), message, signature), P256Verdict::InvalidKey);
  ByteVec long_length{0x30, 0x81};  // BER: the same signature, its length in a needless byte
  // Copying from the second byte keeps the old length but not the old tag: 30 46 … becomes 30 81
  // 46 ….
  long_length.insert(long_length.end(), signature.begin() + 1, signature.end());
  EXPECT_EQ(p256_verify(key.public_key(), message, long_length), P256Verdict::MalformedSignature);
  // This changes the signature for good, so the checks that need it intact come earlier.
  signature.push_back(0);
  EXPECT_EQ(p256_verify(key.public_key(), message, signature), P256Verdict::MalformedSignature);
  EXPECT_EQ(p256_verify(key.public_key(), message, {}), P256Verdict::MalformedSignature);
  EXPECT_EQ(ERR_peek_error(), 0U);
}

}  // namespace
}  // namespace corvane::crypto
