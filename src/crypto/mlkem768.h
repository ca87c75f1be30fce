// ML-KEM-768 (FIPS 203) through its deterministic internal algorithms: the caller supplies every
// random byte. Keys never change, so any thread may use them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/bytes.h"
#include "crypto/openssl.h"
#include "crypto/secret.h"

namespace corvane::crypto {

inline constexpr std::size_t kMlKem768SeedLen = 64;
inline constexpr std::size_t kMlKem768RandomnessLen = 32;
inline constexpr std::size_t kMlKem768EncapsulationKeyLen = 1184;
inline constexpr std::size_t kMlKem768CiphertextLen = 1088;

using MlKem768SharedSecret = Secret<32>;

class MlKem768DecapsulationKey {
 public:
  /// `seed` is d, then z.
  static MlKem768DecapsulationKey generate(std::span<const std::uint8_t, kMlKem768SeedLen> seed);

  std::array<std::uint8_t, kMlKem768EncapsulationKeyLen> encapsulation_key() const;

  /// A forged ciphertext is not refused: it yields a secret that its sender cannot know.
  MlKem768SharedSecret decapsulate(
      std::span<const std::uint8_t, kMlKem768CiphertextLen> ciphertext) const;

 private:
  explicit MlKem768DecapsulationKey(PkeyPtr key) : key_(std::move(key)) {}

  PkeyPtr key_;
};

class MlKem768EncapsulationKey {
 public:
  struct Encapsulation {
    std::array<std::uint8_t, kMlKem768CiphertextLen> ciphertext;
    MlKem768SharedSecret shared_secret;
  };

  /// Nothing for bytes of another length or with a coefficient that is not reduced.
  static std::optional<MlKem768EncapsulationKey> checked(ByteSpan bytes);

  Encapsulation encapsulate(std::span<const std::uint8_t, kMlKem768RandomnessLen> randomness) const;

 private:
  explicit MlKem768EncapsulationKey(PkeyPtr key) : key_(std::move(key)) {}

  PkeyPtr key_;
};

}  // namespace corvane::crypto
