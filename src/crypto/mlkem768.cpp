/*
 * Runs ML-KEM-768 through OpenSSL with the random input handed over as parameters, so that each
 * operation is a function of its arguments. One side generates a key from a seed and publishes its
 * encapsulation key; the other passes those bytes through `checked` and encapsulates to them; the
 * first then decapsulates the ciphertext to the same secret.
 */
#include "crypto/mlkem768.h"

#include <openssl/core_names.h>

namespace corvane::crypto {
namespace {

constexpr const char* kAlgorithm = "ML-KEM-768";

}  // namespace

MlKem768DecapsulationKey MlKem768DecapsulationKey::generate(
    std::span<const std::uint8_t, kMlKem768SeedLen> seed) {
  const PkeyCtxPtr context(
      require(EVP_PKEY_CTX_new_from_name(nullptr, kAlgorithm, nullptr), "fetching ML-KEM"));
  const OSSL_PARAM params[] = {bytes_param(OSSL_PKEY_PARAM_ML_KEM_SEED, seed),
                               OSSL_PARAM_construct_end()};
  require(EVP_PKEY_keygen_init(context.get()), "starting ML-KEM key generation");
  // Must follow the init, which selects key generation, and precede the generate call, which would
  // otherwise draw a random seed.
  require(EVP_PKEY_CTX_set_params(context.get(), params), "setting the ML-KEM seed");
  // Starts as null so that OpenSSL allocates the key; `PkeyPtr` then takes ownership.
  EVP_PKEY* key = nullptr;
  require(EVP_PKEY_generate(context.get(), &key), "generating an ML-KEM key");
  return MlKem768DecapsulationKey(PkeyPtr(key));
}

std::array<std::uint8_t, kMlKem768EncapsulationKeyLen> MlKem768DecapsulationKey::encapsulation_key()
    const {
  std::array<std::uint8_t, kMlKem768EncapsulationKeyLen> bytes;
  // This parameter is the plain 1184-byte encoding, the same form that `checked` imports.
  require(EVP_PKEY_get_octet_string_param(key_.get(), OSSL_PKEY_PARAM_PUB_KEY, bytes.data(),
                                          bytes.size(), nullptr),
          "reading an ML-KEM key");
  return bytes;
}

MlKem768SharedSecret MlKem768DecapsulationKey::decapsulate(
    std::span<const std::uint8_t, kMlKem768CiphertextLen> ciphertext) const {
  const PkeyCtxPtr context = new_context(key_.get());
  // A ciphertext altered in transit still succeeds here and gives an unrelated secret, so a
  // mismatch shows only when the secret is used.
  require(EVP_PKEY_decapsulate_init(context.get(), nullptr), "starting a decapsulation");
  MlKem768SharedSecret secret;
  std::size_t length = secret.size();
  require(EVP_PKEY_decapsulate(context.get(), secret.data(), &length, ciphertext.data(),
                               ciphertext.size()),
          "decapsulating");
  return secret;
}

// The only way to obtain an encapsulation key, so `encapsulate` can rely on the length and the
// coefficients having been checked.
std::optional<MlKem768EncapsulationKey> MlKem768EncapsulationKey::checked(ByteSpan bytes) {
  if (bytes.size() != kMlKem768EncapsulationKeyLen) return std::nullopt;
  OSSL_PARAM params[] = {bytes_param(OSSL_PKEY_PARAM_PUB_KEY, bytes), OSSL_PARAM_construct_end()};
  PkeyPtr key = import_key(kAlgorithm, EVP_PKEY_PUBLIC_KEY, params);  // runs the modulus check
  if (!key) return std::nullopt;
  return MlKem768EncapsulationKey(std::move(key));
}

MlKem768EncapsulationKey::Encapsulation MlKem768EncapsulationKey::encapsulate(
    std::span<const std::uint8_t, kMlKem768RandomnessLen> randomness) const {
  const PkeyCtxPtr context = new_context(key_.get());
  // Replaces the randomness OpenSSL would draw itself. The same 32 bytes with the same key repeat
  // both ciphertext and secret, so they must be fresh and secret for each encapsulation.
  const OSSL_PARAM params[] = {bytes_param(OSSL_KEM_PARAM_IKME, randomness),
                               OSSL_PARAM_construct_end()};
  require(EVP_PKEY_encapsulate_init(context.get(), params), "starting an encapsulation");
  Encapsulation result;
  // Both lengths go in as buffer sizes, and OpenSSL overwrites them with what it wrote.
  std::size_t ciphertext_len = result.ciphertext.size();
  std::size_t secret_len = result.shared_secret.size();
  require(EVP_PKEY_encapsulate(context.get(), result.ciphertext.data(), &ciphertext_len,
                               result.shared_secret.data(), &secret_len),
          "encapsulating");
  return result;
}

}  // namespace corvane::crypto
