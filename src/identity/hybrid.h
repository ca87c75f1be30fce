// The post-quantum identity: an ML-DSA-65 and an Ed25519 key from one seed, signing together as the
// composite scheme COMPSIG-MLDSA65-Ed25519-SHA512. Keys and signatures put the ML-DSA half first.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/bytes.h"
#include "core/result.h"
#include "crypto/ed25519.h"
#include "crypto/mldsa65.h"
#include "crypto/secret.h"
#include "identity/public_key.h"

namespace corvane {
namespace hybrid {

inline constexpr std::size_t kSeedLen = crypto::kMlDsa65SeedLen + crypto::kEd25519KeyLen;
inline constexpr std::size_t kPublicKeyLen = crypto::kMlDsa65PublicKeyLen + crypto::kEd25519KeyLen;
inline constexpr std::size_t kSignatureLen =
    crypto::kMlDsa65SignatureLen + crypto::kEd25519SignatureLen;

/// Succeeds only when both halves of the signature do.
Result<void, VerifyError> verify(ByteSpan public_key, ByteSpan message, ByteSpan signature);

}  // namespace hybrid

/// Immutable: copies share one key, which the last of them wipes, and any thread may sign.
class HybridKeypair {
 public:
  using SeedSpan = std::span<const std::uint8_t, hybrid::kSeedLen>;

  static HybridKeypair generate();
  static HybridKeypair from_seed(SeedSpan seed);

  SeedSpan seed() const { return inner_->seed.span(); }
  ByteSpan public_key() const { return inner_->public_key; }

  /// Deterministic. Nothing if the ML-DSA signer fails.
  std::optional<ByteVec> sign(ByteSpan message) const;

  crypto::Secret<32> webtransport_hkdf_ikm() const;

 private:
  struct Inner {
    explicit Inner(SeedSpan seed_bytes);

    crypto::Secret<hybrid::kSeedLen> seed;
    crypto::MlDsa65Key mldsa_key;
    crypto::Ed25519Keypair ed25519_key;
    ByteVec public_key;
  };

  explicit HybridKeypair(SeedSpan seed) : inner_(std::make_shared<const Inner>(seed)) {}

  std::shared_ptr<const Inner> inner_;
};

}  // namespace corvane
