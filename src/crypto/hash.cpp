#include "crypto/hash.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>

#include "crypto/openssl.h"

namespace corvane::crypto {
namespace {

// Algorithms are fetched once and kept for the life of the process: a fetch costs more than
// hashing a short message, and another thread may still be at work while the process exits.
const EVP_MD* fetch_digest(const char* name) {
  return require(EVP_MD_fetch(nullptr, name, nullptr), "fetching a digest");
}

template <typename Digest>
Digest hash(const EVP_MD* algorithm, std::initializer_list<ByteSpan> parts) {
  const MdCtxPtr context(require(EVP_MD_CTX_new(), "hashing"));  // wiped when freed
  require(EVP_DigestInit_ex2(context.get(), algorithm, nullptr), "hashing");
  for (const ByteSpan part : parts) {
    require(EVP_DigestUpdate(context.get(), part.data(), part.size()), "hashing");
  }
  Digest digest;
  require(EVP_DigestFinal_ex(context.get(), digest.data(), nullptr), "hashing");
  return digest;
}

}  // namespace

Sha256Digest sha256(ByteSpan data) { return sha256(std::initializer_list<ByteSpan>{data}); }

Sha256Digest sha256(std::initializer_list<ByteSpan> parts) {
  static const EVP_MD* const kSha256 = fetch_digest("SHA256");
  return hash<Sha256Digest>(kSha256, parts);
}

Sha512Digest sha512(ByteSpan data) {
  static const EVP_MD* const kSha512 = fetch_digest("SHA512");
  return hash<Sha512Digest>(kSha512, {data});
}

void hkdf_sha256(ByteSpan salt, ByteSpan ikm, ByteSpan info, MutableByteSpan out) {
  static EVP_KDF* const kHkdf = require(EVP_KDF_fetch(nullptr, "HKDF", nullptr), "fetching HKDF");
  const Owned<EVP_KDF_CTX, EVP_KDF_CTX_free> context(require(EVP_KDF_CTX_new(kHkdf), "in HKDF"));
  const OSSL_PARAM params[] = {
      text_param(OSSL_KDF_PARAM_DIGEST, "SHA256"),
      bytes_param(OSSL_KDF_PARAM_SALT, salt),
      bytes_param(OSSL_KDF_PARAM_KEY, ikm),
      bytes_param(OSSL_KDF_PARAM_INFO, info),
      OSSL_PARAM_construct_end(),
  };
  require(EVP_KDF_derive(context.get(), out.data(), out.size(), params), "in HKDF");
}

}  // namespace corvane::crypto
