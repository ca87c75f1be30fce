/*
 * Signs and verifies with an ML-DSA-65 and an Ed25519 key over the same 127 bytes, which are built
 * from the message's SHA-512 hash. Signing and verifying both go through `message_representative`,
 * so a change to it or to the constants invalidates existing signatures. A key pair derives both
 * halves from one seed and keeps them in a shared, constant `Inner`.
 */
#include "identity/hybrid.h"

#include <algorithm>
#include <string_view>

#include "crypto/hash.h"
#include "identity/verify_errors.h"

namespace corvane {
namespace {

constexpr std::string_view kPrefix = "CompositeAlgorithmSignatures2025";
// Used twice: inside the representative, and as the context given to the ML-DSA signer and
// verifier, which have to agree on it.
constexpr std::string_view kLabel = "COMPSIG-MLDSA65-Ed25519-SHA512";

using Representative = std::array<std::uint8_t, 127>;

/// What both halves sign in place of the message.
Representative message_representative(ByteSpan message) {
  // Left uninitialised, since the writes below fill it exactly: 32 bytes of prefix, 30 of label, 1
  // zero and 64 of hash make 127. A longer text would write past the end.
  Representative bytes;
  auto* out = std::ranges::copy(as_bytes(kPrefix), bytes.data()).out;
  out = std::ranges::copy(as_bytes(kLabel), out).out;
  *out++ = 0;  // the length of the application's context
  std::ranges::copy(crypto::sha512(message), out);
  return bytes;
}

}  // namespace

Result<void, VerifyError> hybrid::verify(ByteSpan public_key, ByteSpan message,
                                         ByteSpan signature) {
  // Both lengths are checked first, because the fixed-size splits below require that many bytes.
  if (public_key.size() != kPublicKeyLen) {
    return fail(VerifyErrorKind::InvalidKeyLength, "invalid public key length: expected {}, got {}",
                kPublicKeyLen, public_key.size());
  }
  if (signature.size() != kSignatureLen) {
    return invalid_signature_length(kSignatureLen, signature.size());
  }
  const Representative representative = message_representative(message);

  const auto ed25519_key = public_key.last<crypto::kEd25519KeyLen>();
  if (!crypto::ed25519_is_canonical(ed25519_key)) return invalid_ed25519_key();
  if (!crypto::ed25519_verify(ed25519_key, representative,
                              signature.last(crypto::kEd25519SignatureLen))) {
    // Only a failed check asks whether the key is a point at all, to report a bad key apart from a
    // bad signature.
    return crypto::ed25519_is_point(ed25519_key) ? verification_failed() : invalid_ed25519_key();
  }
  if (!crypto::mldsa65_verify(public_key.first(crypto::kMlDsa65PublicKeyLen), representative,
                              as_bytes(kLabel), signature.first(crypto::kMlDsa65SignatureLen))) {
    return verification_failed();
  }
  return {};
}

// Members are initialised in the order of their declaration, so `mldsa_key` exists when
// `public_key` reads it. The seed's front part makes the ML-DSA key, its last part the Ed25519
// key.
HybridKeypair::Inner::Inner(SeedSpan seed_bytes)
    : seed(seed_bytes),
      mldsa_key(crypto::MlDsa65Key::from_seed(seed_bytes.first<crypto::kMlDsa65SeedLen>())),
      ed25519_key(
          crypto::Ed25519Keypair::from_secret_key_bytes(seed_bytes.last<crypto::kEd25519KeyLen>())),
      public_key(mldsa_key.public_key()) {
  append(public_key, ed25519_key.public_key());
}

HybridKeypair HybridKeypair::generate() {
  // The temporary secret lives until the full expression ends, so the span stays valid while
  // `Inner` copies the seed.
  return from_seed(crypto::Secret<hybrid::kSeedLen>::random().span());
}

HybridKeypair HybridKeypair::from_seed(SeedSpan seed) { return HybridKeypair(seed); }

std::optional<ByteVec> HybridKeypair::sign(ByteSpan message) const {
  const Representative representative = message_representative(message);
  auto signature = inner_->mldsa_key.sign(representative, as_bytes(kLabel),
                                          crypto::MlDsa65Key::Mode::Deterministic);
  // If the ML-DSA half is missing, nothing is appended and nothing is returned, never half a
  // signature.
  if (signature) append(*signature, inner_->ed25519_key.sign(representative));
  return signature;
}

crypto::Secret<32> HybridKeypair::webtransport_hkdf_ikm() const {
  crypto::Sha256Digest digest = crypto::sha256({as_bytes("corvane-webtransport-ikm"), seed()});
  const crypto::Secret<32> ikm(digest);
  // The digest equals the secret just copied from it, so this plain copy is wiped before
  // returning.
  crypto::wipe(digest);
  return ikm;
}

}  // namespace corvane
