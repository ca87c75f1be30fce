/*
 * Runs X25519 and ML-KEM-768 through vector files, comparing keys, ciphertexts and shared secrets
 * as hex. Refusals are part of the vectors too, and the tests that cover them also check that
 * OpenSSL's error queue stays empty.
 */
#include <gtest/gtest.h>
#include <openssl/err.h>

#include "crypto/mlkem768.h"
#include "crypto/x25519.h"
#include "support/hex.h"
#include "support/vectors.h"

namespace corvane::crypto {
namespace {

using test::load_vectors;
using test::to_hex;

// Builds a secret of a set size from a vector field. The field must hold at least N bytes, which
// first() requires; bytes beyond N are dropped.
template <std::size_t N>
Secret<N> fixed(const test::Json& field) {
  return Secret<N>(ByteSpan(field.bytes()).first<N>());
}

TEST(X25519, MatchesThePublicVectorsAndRefusesZeroSecrets) {
  for (const auto& vector : load_vectors("x25519.json")) {
    SCOPED_TRACE(vector["id"].text);
    const auto shared =
        X25519Keypair(fixed<32>(vector["private"])).agree(fixed<32>(vector["public"]));
    // The two sides are equal when refusal and an all-zero result coincide, so a secret that is
    // wrongly returned fails as surely as one that is wrongly withheld.
    ASSERT_EQ(!shared, vector["all_zero_shared"].is_true());
    if (shared) {
      EXPECT_EQ(to_hex(*shared), vector["shared"].text);
    }
    // Peeking does not remove an entry, so an error left by one vector would show up in later ones
    // too.
    EXPECT_EQ(ERR_peek_error(), 0u);
  }
}

TEST(MlKem768, GeneratesTheKeysOfThePublicVectors) {
  for (const auto& vector : load_vectors("mlkem768_keygen.json")) {
    const auto key = MlKem768DecapsulationKey::generate(fixed<64>(vector["seed"]));
    EXPECT_EQ(to_hex(key.encapsulation_key()), vector["ek"].text);
  }
}

TEST(MlKem768, EncapsulatesAsThePublicVectorsAndRefusesBadKeys) {
  for (const auto& vector : load_vectors("mlkem768_encaps.json")) {
    SCOPED_TRACE(vector["id"].text);
    const auto key = MlKem768EncapsulationKey::checked(vector["ek"].bytes());
    ASSERT_EQ(key.has_value(), vector["result"].text == "valid");
    EXPECT_EQ(ERR_peek_error(), 0u);
    if (!key) continue;
    const auto result = key->encapsulate(fixed<32>(vector["m"]));
    EXPECT_EQ(to_hex(result.ciphertext), vector["c"].text);
    EXPECT_EQ(to_hex(result.shared_secret), vector["K"].text);
  }
}

TEST(MlKem768, DecapsulatesAsThePublicVectors) {
  for (const auto& vector : load_vectors("mlkem768_decaps.json")) {
    if (vector["result"].text != "valid") continue;  // wrong lengths, which the types rule out
    const auto key = MlKem768DecapsulationKey::generate(fixed<64>(vector["seed"]));
    EXPECT_EQ(to_hex(key.decapsulate(fixed<kMlKem768CiphertextLen>(vector["c"]))), vector["K"].text)
        << vector["id"].text;
  }
}

}  // namespace
}  // namespace corvane::crypto
