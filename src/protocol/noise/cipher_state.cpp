#include "protocol/noise/cipher_state.h"

#include "core/saturating.h"

namespace corvane::noise {

NoiseResult<> CipherState::encrypt_with_ad(ByteSpan ad, std::initializer_list<ByteSpan> plaintext,
                                           MutableByteSpan sealed) {
  const auto nonce = next_nonce();
  if (!nonce) return fail(nonce.error());
  if (!cipher_.seal(*nonce, ad, plaintext, sealed)) {
    return fail(NoiseErrorKind::EncryptFailed, "Noise encryption failed");
  }
  ++nonce_;
  return {};
}

NoiseResult<> CipherState::decrypt_with_ad(ByteSpan ad, ByteSpan sealed,
                                           std::initializer_list<MutableByteSpan> plaintext) {
  const auto nonce = next_nonce();
  if (!nonce) return fail(nonce.error());
  if (!cipher_.open(*nonce, ad, sealed, plaintext)) {
    return fail(NoiseErrorKind::DecryptFailed, "Noise decryption failed");
  }
  ++nonce_;
  return {};
}

// Four zero bytes, then the count in little-endian order. The framework reserves the last value.
NoiseResult<crypto::ChaCha20Poly1305::Nonce> CipherState::next_nonce() const {
  if (nonce_ == kMaxU64)
    return fail(NoiseErrorKind::NonceExhausted, "Noise cipher nonce exhausted");
  crypto::ChaCha20Poly1305::Nonce nonce{};
  for (std::size_t i = 0; i < sizeof nonce_; ++i) {
    nonce[4 + i] = static_cast<std::uint8_t>(nonce_ >> 8 * i);
  }
  return nonce;
}

}  // namespace corvane::noise
