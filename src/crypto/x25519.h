// X25519 key agreement (RFC 7748). A key pair never changes, so any thread may agree with it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "crypto/openssl.h"
#include "crypto/secret.h"

namespace corvane::crypto {

inline constexpr std::size_t kX25519KeyLen = 32;

/// A secret or a public key.
using X25519KeySpan = std::span<const std::uint8_t, kX25519KeyLen>;
using X25519PublicKey = std::array<std::uint8_t, kX25519KeyLen>;

class X25519Keypair {
 public:
  explicit X25519Keypair(X25519KeySpan secret);

  X25519PublicKey public_key() const;

  /// The shared secret; nothing when it is all zero, as it is for a point of low order.
  std::optional<Secret<kX25519KeyLen>> agree(X25519KeySpan remote) const;

 private:
  PkeyPtr key_;
};

}  // namespace corvane::crypto
