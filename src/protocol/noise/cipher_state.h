// A Noise cipher: one key and the nonce that it counts up, for the handshake's messages or for one
// direction of the channel after it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/bytes.h"
#include "crypto/chacha20_poly1305.h"
#include "protocol/noise/error.h"

namespace corvane::noise {

inline constexpr std::size_t kKeyLen = crypto::ChaCha20Poly1305::kKeyLen;
inline constexpr std::size_t kTagLen = crypto::ChaCha20Poly1305::kTagLen;

/// One key and the count of the messages that it protected. There is no rekeying.
class CipherState {
 public:
  explicit CipherState(std::span<const std::uint8_t, kKeyLen> key, std::uint64_t nonce = 0)
      : cipher_(key), nonce_(nonce) {}

  /// Fills `sealed`, which is `kTagLen` longer than the pieces of the plaintext together.
  NoiseResult<> encrypt_with_ad(ByteSpan ad, std::initializer_list<ByteSpan> plaintext,
                                MutableByteSpan sealed);

  /// Fills the pieces in turn. A failure does not use up the nonce.
  NoiseResult<> decrypt_with_ad(ByteSpan ad, ByteSpan sealed,
                                std::initializer_list<MutableByteSpan> plaintext);

 private:
  NoiseResult<crypto::ChaCha20Poly1305::Nonce> next_nonce() const;

  crypto::ChaCha20Poly1305 cipher_;
  std::uint64_t nonce_;
};

}  // namespace corvane::noise
