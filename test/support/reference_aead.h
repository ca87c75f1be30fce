// AES-128-GCM and ChaCha20-Poly1305 as OpenSSL does them, as a peer would seal and open, against
// which the module's own code is checked.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <openssl/evp.h>

#include "core/bytes.h"

namespace corvane::test {

inline constexpr std::size_t kReferenceTagLen = 16;

namespace detail {

using ReferenceContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

/// A context set up with the key, the nonce and the associated data, or null.
inline ReferenceContext reference_aead(const EVP_CIPHER* cipher, bool seal, ByteSpan key,
                                       ByteSpan nonce, ByteSpan aad) {
  ReferenceContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int length = 0;
  if (!context || std::cmp_not_equal(key.size(), EVP_CIPHER_get_key_length(cipher)) ||
      nonce.size() != 12 ||
      EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), nonce.data(), seal ? 1 : 0) !=
          1 ||
      EVP_CipherUpdate(context.get(), nullptr, &length, aad.data(), static_cast<int>(aad.size())) !=
          1) {
    context.reset();
  }
  return context;
}

/// The ciphertext and then the tag; empty only if OpenSSL failed.
inline ByteVec reference_seal(const EVP_CIPHER* cipher, ByteSpan key, ByteSpan nonce, ByteSpan aad,
                              ByteSpan text) {
  const auto context = reference_aead(cipher, true, key, nonce, aad);
  ByteVec sealed(text.size() + kReferenceTagLen);
  int length = 0;
  if (!context ||
      EVP_CipherUpdate(context.get(), sealed.data(), &length, text.data(),
                       static_cast<int>(text.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), sealed.data() + length, &length) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_GET_TAG, kReferenceTagLen,
                          sealed.data() + text.size()) != 1) {
    return {};
  }
  return sealed;
}

/// The plaintext of `sealed`, which ends with the tag; none if the tag does not verify.
inline std::optional<ByteVec> reference_open(const EVP_CIPHER* cipher, ByteSpan key, ByteSpan nonce,
                                             ByteSpan aad, ByteSpan sealed) {
  if (sealed.size() < kReferenceTagLen) return std::nullopt;
  const auto context = reference_aead(cipher, false, key, nonce, aad);
  const std::size_t text_len = sealed.size() - kReferenceTagLen;
  ByteVec text(text_len);
  ByteVec tag = to_vec(sealed.subspan(text_len));
  int length = 0;
  if (!context ||
      EVP_CipherUpdate(context.get(), text.data(), &length, sealed.data(),
                       static_cast<int>(text_len)) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_AEAD_SET_TAG, kReferenceTagLen, tag.data()) !=
          1 ||
      EVP_CipherFinal_ex(context.get(), text.data() + length, &length) != 1) {
    return std::nullopt;
  }
  return text;
}

}  // namespace detail

inline ByteVec reference_gcm_seal(ByteSpan key, ByteSpan nonce, ByteSpan aad, ByteSpan text) {
  return detail::reference_seal(EVP_aes_128_gcm(), key, nonce, aad, text);
}

inline std::optional<ByteVec> reference_gcm_open(ByteSpan key, ByteSpan nonce, ByteSpan aad,
                                                 ByteSpan sealed) {
  return detail::reference_open(EVP_aes_128_gcm(), key, nonce, aad, sealed);
}

inline ByteVec reference_chacha_seal(ByteSpan key, ByteSpan nonce, ByteSpan aad, ByteSpan text) {
  return detail::reference_seal(EVP_chacha20_poly1305(), key, nonce, aad, text);
}

inline std::optional<ByteVec> reference_chacha_open(ByteSpan key, ByteSpan nonce, ByteSpan aad,
                                                    ByteSpan sealed) {
  return detail::reference_open(EVP_chacha20_poly1305(), key, nonce, aad, sealed);
}

}  // namespace corvane::test
