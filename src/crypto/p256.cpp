/*
 * Builds P-256 keys from scalars, and signs and checks ECDSA over SHA-256 digests. Each private
 * key passes through from_scalar, which computes the public point itself, so the two halves match.
 * What bad input can cause comes back as an empty optional or a verdict; other failures throw
 * through require.
 */
#include "crypto/p256.h"

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/obj_mac.h>

#include "crypto/hash.h"
#include "crypto/openssl.h"
#include "crypto/secret.h"

namespace corvane::crypto {
namespace {

// One format byte and two 32-byte coordinates: 1 + 2 * 32.
constexpr std::size_t kPointLen = 65;
// A sequence header of 2 bytes and two integers, each with a 2-byte header and up to 33 bytes, as
// a set top bit needs a leading zero: 2 + 2 * (2 + 33) = 72.
constexpr std::size_t kMaxSignatureLen = 72;

const EC_GROUP* curve() {
  // Built on the first call and kept for the life of the process, so callers must not free it. If
  // loading throws, the next call tries again.
  static const EC_GROUP* const kCurve =
      require(EC_GROUP_new_by_curve_name(NID_X9_62_prime256v1), "loading P-256");
  return kCurve;
}

ByteVec public_point(const BIGNUM* scalar) {
  constexpr std::string_view kStep = "deriving a P-256 key";
  const Owned<EC_POINT, EC_POINT_free> point(require(EC_POINT_new(curve()), kStep));
  require(EC_POINT_mul(curve(), point.get(), scalar, nullptr, nullptr, nullptr), kStep);
  ByteVec encoded(kPointLen);
  // The comparison becomes 1 or 0 for require, so an encoding of another length throws.
  require(EC_POINT_point2oct(curve(), point.get(), POINT_CONVERSION_UNCOMPRESSED, encoded.data(),
                             encoded.size(), nullptr) == kPointLen,
          kStep);
  return encoded;
}

PkeyPtr import_point(ByteSpan point) {
  // OpenSSL would also take the point at infinity and the "hybrid" encodings.
  if (point.empty() || point[0] < POINT_CONVERSION_COMPRESSED ||
      point[0] > POINT_CONVERSION_UNCOMPRESSED) {
    return nullptr;
  }
  OSSL_PARAM params[] = {text_param(OSSL_PKEY_PARAM_GROUP_NAME, SN_X9_62_prime256v1),
                         bytes_param(OSSL_PKEY_PARAM_PUB_KEY, point), OSSL_PARAM_construct_end()};
  return import_key("EC", EVP_PKEY_PUBLIC_KEY, params);
}

/// Whether `signature` is an ECDSA signature in DER. OpenSSL's parser also takes BER, such as a
/// length written in more bytes than it needs, so the value must encode back to the same bytes.
bool is_der(ByteSpan signature) {
  const std::uint8_t* next = signature.data();
  const Owned<ECDSA_SIG, ECDSA_SIG_free> parsed(
      d2i_ECDSA_SIG(nullptr, &next, static_cast<long>(signature.size())));
  if (!succeeded(parsed != nullptr)) return false;
  ByteVec encoded(signature.size());
  std::uint8_t* out = encoded.data();
  // The first call only measures, and must match before the second writes into a buffer of that
  // size. A 70-byte signature with one stray byte after it parses, but 70 is not 71, so it is
  // refused.
  return i2d_ECDSA_SIG(parsed.get(), nullptr) == std::ssize(signature) &&
         i2d_ECDSA_SIG(parsed.get(), &out) > 0 && equal_bytes(encoded, signature);
}

}  // namespace

P256Key P256Key::generate() {
  for (;;) {
    // A draw of zero, or of the group's order or more, is thrown away and drawn again.
    if (auto key = from_scalar(Secret<32>::random().span())) return *std::move(key);
  }
}

std::optional<P256Key> P256Key::from_scalar(std::span<const std::uint8_t, 32> scalar) {
  constexpr std::string_view kStep = "importing a P-256 key";
  const BignumPtr number(require(BN_bin2bn(scalar.data(), scalar.size(), nullptr), kStep));
  if (BN_is_zero(number.get()) || BN_cmp(number.get(), EC_GROUP_get0_order(curve())) >= 0) {
    return std::nullopt;
  }
  BN_set_flags(number.get(), BN_FLG_CONSTTIME);
  ByteVec point = public_point(number.get());
  Secret<32> native;
  // OSSL_PARAM integers are in the machine's byte order, and the padding keeps all 32 bytes when
  // the scalar has leading zeros.
  require(BN_bn2nativepad(number.get(), native.data(), scalar.size()), kStep);
  OSSL_PARAM params[] = {
      text_param(OSSL_PKEY_PARAM_GROUP_NAME, SN_X9_62_prime256v1),
      bytes_param(OSSL_PKEY_PARAM_PUB_KEY, point),
      OSSL_PARAM_construct_BN(OSSL_PKEY_PARAM_PRIV_KEY, native.data(), native.size()),
      OSSL_PARAM_construct_end(),
  };
  PkeyPtr key = import_key("EC", EVP_PKEY_KEYPAIR, params);
  require(key.get(), kStep);
  return P256Key(std::move(key), std::move(point));
}

ByteVec P256Key::sign(ByteSpan message) const {
  // One selects the deterministic nonce. The parameter borrows this variable, which must live
  // until the signer is initialised.
  unsigned deterministic = 1;
  const OSSL_PARAM params[] = {
      text_param(OSSL_SIGNATURE_PARAM_DIGEST, "SHA256"),
      OSSL_PARAM_construct_uint(OSSL_SIGNATURE_PARAM_NONCE_TYPE, &deterministic),
      OSSL_PARAM_construct_end(),
  };
  const Sha256Digest digest = sha256(message);
  const PkeyCtxPtr signer = new_context(key_.get());
  ByteVec signature(kMaxSignatureLen);
  std::size_t len = signature.size();
  require(EVP_PKEY_sign_init_ex(signer.get(), params), "signing with ECDSA");
  require(EVP_PKEY_sign(signer.get(), signature.data(), &len, digest.data(), digest.size()),
          "signing with ECDSA");
  signature.resize(len);
  return signature;
}

P256Verdict p256_verify(ByteSpan public_key, ByteSpan message, ByteSpan signature) {
  const PkeyPtr key = import_point(public_key);
  if (!key) return P256Verdict::InvalidKey;
  const Sha256Digest digest = sha256(message);
  const PkeyCtxPtr verifier = new_context(key.get());
  require(EVP_PKEY_verify_init(verifier.get()), "verifying with ECDSA");
  if (succeeded(EVP_PKEY_verify(verifier.get(), signature.data(), signature.size(), digest.data(),
                                digest.size()))) {
    return P256Verdict::Valid;
  }
  // Runs only after a failed check, to tell bytes that are no DER signature from a well-formed one
  // that does not match.
  return is_der(signature) ? P256Verdict::WrongSignature : P256Verdict::MalformedSignature;
}

}  // namespace corvane::crypto
