// The refusals that Ed25519 and hybrid verification share.
#pragma once

#include "identity/public_key.h"

namespace corvane {

// For a key of the right length whose bytes are not a curve point.
inline auto invalid_ed25519_key() {
  return fail(VerifyErrorKind::InvalidEd25519Key, "invalid ed25519 public key bytes");
}

// The expected length comes first; swapped arguments would compile and mislead.
inline auto invalid_signature_length(std::size_t expected, std::size_t actual) {
  return fail(VerifyErrorKind::InvalidSignatureLength,
              "invalid signature length: expected {}, got {}", expected, actual);
}

// The reason that remains when key and signature length are both in order.
inline auto verification_failed() {
  return fail(VerifyErrorKind::VerificationFailed, "signature verification failed");
}

}  // namespace corvane
