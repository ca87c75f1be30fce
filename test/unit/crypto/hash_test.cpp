/*
 * Checks SHA-256 over a list of parts and HKDF-SHA-256 against published results; both HKDF runs
 * write to the same 42-byte buffer, so each comparison must come before the next run.
 */
#include "crypto/hash.h"

#include <gtest/gtest.h>

#include "support/hex.h"

namespace corvane::crypto {
namespace {

using test::from_hex;
using test::to_hex;

TEST(Hash, PartsHashAsTheirConcatenation) {
  // The empty middle part must add nothing: this is the digest of "abc".
  EXPECT_EQ(to_hex(sha256({as_bytes("a"), {}, as_bytes("bc")})),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Hkdf, MatchesRfc5869) {
  const ByteVec ikm(22, 0x0b);
  ByteVec out(42);
  hkdf_sha256(from_hex("000102030405060708090a0b0c"), ikm, from_hex("f0f1f2f3f4f5f6f7f8f9"), out);
  EXPECT_EQ(to_hex(out),
            "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
  hkdf_sha256({}, ikm, {}, out);
  EXPECT_EQ(to_hex(out),
            "8da4e775a563c18f715f802a063c5a31b8a11f5c5ee1879ec3454e5f3c738d2d9d201395faa4b61a96c8");
}

}  // namespace
}  // namespace corvane::crypto
