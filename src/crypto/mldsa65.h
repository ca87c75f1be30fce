// ML-DSA-65 (FIPS 204) in pure mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <openssl/types.h>

#include "core/bytes.h"

namespace corvane::crypto {

inline constexpr std::size_t kMlDsa65SeedLen = 32;
inline constexpr std::size_t kMlDsa65PublicKeyLen = 1952;
inline constexpr std::size_t kMlDsa65SignatureLen = 3309;

/// An expanded signing key. Immutable: copies share it, and any thread may sign with it.
class MlDsa65Key {
 public:
  /// Whether signing mixes in fresh randomness.
  enum class Mode : std::uint8_t { Deterministic, Hedged };

  static MlDsa65Key generate();
  static MlDsa65Key from_seed(std::span<const std::uint8_t, kMlDsa65SeedLen> seed);

  ByteVec public_key() const;

  /// Nothing when the signer refuses, as it does for a context of more than 255 bytes.
  std::optional<ByteVec> sign(ByteSpan message, ByteSpan context, Mode mode) const;

  const std::shared_ptr<EVP_PKEY>& handle() const { return key_; }

 private:
  explicit MlDsa65Key(std::shared_ptr<EVP_PKEY> key) : key_(std::move(key)) {}

  std::shared_ptr<EVP_PKEY> key_;
};

/// False also for a key, context or signature that is malformed.
[[nodiscard]] bool mldsa65_verify(ByteSpan public_key, ByteSpan message, ByteSpan context,
                                  ByteSpan signature);

}  // namespace corvane::crypto
