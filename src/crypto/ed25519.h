// Ed25519 (RFC 8032) from libsodium, whose verification is strict where OpenSSL's is not.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "core/bytes.h"
#include "crypto/secret.h"

namespace corvane::crypto {

inline constexpr std::size_t kEd25519KeyLen = 32;
inline constexpr std::size_t kEd25519SignatureLen = 64;

/// A secret or a public key.
using Ed25519KeySpan = std::span<const std::uint8_t, kEd25519KeyLen>;
using Ed25519Signature = std::array<std::uint8_t, kEd25519SignatureLen>;

/// Immutable, so any thread may sign with it.
class Ed25519Keypair {
 public:
  static Ed25519Keypair generate();
  static Ed25519Keypair from_secret_key_bytes(Ed25519KeySpan secret);

  Ed25519KeySpan secret() const { return pair_.span().first<kEd25519KeyLen>(); }
  Ed25519KeySpan public_key() const { return pair_.span().last<kEd25519KeyLen>(); }

  Ed25519Signature sign(ByteSpan message) const;

 private:
  Ed25519Keypair() = default;

  Secret<2 * kEd25519KeyLen> pair_;  // the secret, then the public key
};

/// Checks the cofactorless equation, refusing small-order and non-canonical keys and commitments
/// and scalars that are not reduced.
[[nodiscard]] bool ed25519_verify(Ed25519KeySpan public_key, ByteSpan message, ByteSpan signature);

/// Whether the bytes decompress to a point of the curve, of any order, canonical or not.
[[nodiscard]] bool ed25519_is_point(Ed25519KeySpan public_key);

/// Whether the encoded y coordinate is below 2^255 - 19.
[[nodiscard]] bool ed25519_is_canonical(Ed25519KeySpan public_key);

}  // namespace corvane::crypto
