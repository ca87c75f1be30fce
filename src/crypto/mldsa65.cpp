/*
 * Signs and verifies with ML-DSA-65 through OpenSSL's message interface, which takes the whole
 * message and not a digest. A key is expanded from its seed once and then shared, while each
 * signature or verification gets a context of its own. Refused input is reported in the return
 * value, and failures to set up go through `require`.
 */
#include "crypto/mldsa65.h"

#include <openssl/core_names.h>

#include "crypto/openssl.h"
#include "crypto/secret.h"

namespace corvane::crypto {
namespace {

constexpr const char* kName = "ML-DSA-65";

// Fetched on first use and kept for the life of the process; signing and verifying share it.
EVP_SIGNATURE* algorithm() {
  static EVP_SIGNATURE* const kAlgorithm =
      require(EVP_SIGNATURE_fetch(nullptr, kName, nullptr), "fetching ML-DSA-65");
  return kAlgorithm;
}

}  // namespace

MlDsa65Key MlDsa65Key::generate() { return from_seed(Secret<kMlDsa65SeedLen>::random().span()); }

// The import receives the seed alone, and OpenSSL derives both halves of the key from it, so equal
// seeds give equal keys.
MlDsa65Key MlDsa65Key::from_seed(std::span<const std::uint8_t, kMlDsa65SeedLen> seed) {
  OSSL_PARAM params[] = {bytes_param(OSSL_PKEY_PARAM_ML_DSA_SEED, seed),
                         OSSL_PARAM_construct_end()};
  PkeyPtr key = import_key(kName, EVP_PKEY_KEYPAIR, params);
  require(key.get(), "expanding an ML-DSA-65 seed");
  return MlDsa65Key(std::move(key));
}

ByteVec MlDsa65Key::public_key() const {
  ByteVec encoded(kMlDsa65PublicKeyLen);
  std::size_t len = encoded.size();
  require(EVP_PKEY_get_raw_public_key(key_.get(), encoded.data(), &len),
          "encoding an ML-DSA-65 key");
  return encoded;
}

std::optional<ByteVec> MlDsa65Key::sign(ByteSpan message, ByteSpan context, Mode mode) const {
  // The parameter list keeps a pointer to this variable, so it must live until the init call has
  // read it.
  int deterministic = mode == Mode::Deterministic ? 1 : 0;
  const OSSL_PARAM params[] = {
      bytes_param(OSSL_SIGNATURE_PARAM_CONTEXT_STRING, context),
      OSSL_PARAM_construct_int(OSSL_SIGNATURE_PARAM_DETERMINISTIC, &deterministic),
      OSSL_PARAM_construct_end(),
  };
  const PkeyCtxPtr signer = new_context(key_.get());
  ByteVec signature(kMlDsa65SignatureLen);
  // Goes in as the room in the buffer and comes back as the length written, which for this
  // algorithm is always the full 3309 bytes.
  std::size_t len = signature.size();
  if (succeeded(EVP_PKEY_sign_message_init(signer.get(), algorithm(), params)) &&
      succeeded(
          EVP_PKEY_sign(signer.get(), signature.data(), &len, message.data(), message.size()))) {
    return signature;
  }
  return std::nullopt;
}

bool mldsa65_verify(ByteSpan public_key, ByteSpan message, ByteSpan context, ByteSpan signature) {
  // Lengths are checked before any OpenSSL work, so a wrong size costs no import.
  if (public_key.size() != kMlDsa65PublicKeyLen || signature.size() != kMlDsa65SignatureLen) {
    return false;
  }
  OSSL_PARAM key_params[] = {bytes_param(OSSL_PKEY_PARAM_PUB_KEY, public_key),
                             OSSL_PARAM_construct_end()};
  const PkeyPtr key = import_key(kName, EVP_PKEY_PUBLIC_KEY, key_params);
  // A key that OpenSSL will not import makes the signature invalid and is no error, unlike a
  // failed import in `from_seed`.
  if (!key) return false;

  // The context must equal the one signed with, since it is bound into the signed message. An
  // empty one is passed as present with length zero.
  const OSSL_PARAM params[] = {bytes_param(OSSL_SIGNATURE_PARAM_CONTEXT_STRING, context),
                               OSSL_PARAM_construct_end()};
  const PkeyCtxPtr verifier = new_context(key.get());
  return succeeded(EVP_PKEY_verify_message_init(verifier.get(), algorithm(), params)) &&
         succeeded(EVP_PKEY_verify(verifier.get(), signature.data(), signature.size(),
                                   message.data(), message.size()));
}

}  // namespace corvane::crypto
