// ECDSA over P-256 with SHA-256, for certificates.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <openssl/types.h>

#include "core/bytes.h"

namespace corvane::crypto {

/// A signing key. Immutable: copies share it.
class P256Key {
 public:
  static P256Key generate();

  /// Nothing unless the big-endian scalar is above zero and below the order of the group.
  static std::optional<P256Key> from_scalar(std::span<const std::uint8_t, 32> scalar);

  /// The uncompressed SEC1 point, 65 bytes.
  const ByteVec& public_key() const { return public_key_; }

  /// In DER, with the nonce of RFC 6979: a key and a message always give the same bytes.
  ByteVec sign(ByteSpan message) const;

  const std::shared_ptr<EVP_PKEY>& handle() const { return key_; }

 private:
  P256Key(std::shared_ptr<EVP_PKEY> key, ByteVec public_key)
      : key_(std::move(key)), public_key_(std::move(public_key)) {}

  std::shared_ptr<EVP_PKEY> key_;
  ByteVec public_key_;
};

enum class P256Verdict : std::uint8_t { Valid, InvalidKey, MalformedSignature, WrongSignature };

/// `public_key` is a SEC1 point, compressed or not; `signature` is in DER.
[[nodiscard]] P256Verdict p256_verify(ByteSpan public_key, ByteSpan message, ByteSpan signature);

}  // namespace corvane::crypto
