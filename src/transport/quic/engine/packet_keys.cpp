// ngtcp2's OpenSSL helper makes, uses and frees each packet key through five functions of its own.
// The linker sends the calls that reach them from ngtcp2 and from us to the wrappers below (see
// cmake/dependencies.cmake), which give an AES-128-GCM key our form of it, held as the OpenSSL
// context's application data and freed with the context, and seal and open packets with it.
// Everything else goes to OpenSSL as before: other ciphers, copies of keys (which the seal pool
// uses), processors without the instructions.

#include "transport/quic/engine/packet_keys.h"

#include <cstdint>
#include <memory>
#include <new>

#include <ngtcp2/ngtcp2_crypto.h>

#include "crypto/aes128_gcm.h"

namespace corvane::quic {
namespace {

#if defined(CORVANE_HAS_AES128_GCM)

using crypto::Aes128Gcm;

EVP_CIPHER_CTX* context_of(const ngtcp2_crypto_aead_ctx& key) {
  return static_cast<EVP_CIPHER_CTX*>(key.native_handle);
}

void attach(const ngtcp2_crypto_aead_ctx& made, const ngtcp2_crypto_aead& aead,
            const std::uint8_t* key, std::size_t nonce_length) {
  const auto* cipher = static_cast<const EVP_CIPHER*>(aead.native_handle);
  if (nonce_length != Aes128Gcm::kNonceLen || EVP_CIPHER_get_nid(cipher) != NID_aes_128_gcm ||
      !crypto::aes128_gcm_supported()) {
    return;
  }
  try {
    auto ours = Aes128Gcm::create(
        std::span<const std::uint8_t, Aes128Gcm::kKeyLen>(key, Aes128Gcm::kKeyLen));
    EVP_CIPHER_CTX_set_app_data(context_of(made), ours.release());
  } catch (const std::bad_alloc&) {
    // OpenSSL seals with this key alone.
  }
}

/// Ours, where the key has it.
const Aes128Gcm* our_key(const ngtcp2_crypto_aead_ctx* key, std::size_t nonce_length) {
  if (nonce_length != Aes128Gcm::kNonceLen) return nullptr;
  return static_cast<const Aes128Gcm*>(EVP_CIPHER_CTX_get_app_data(context_of(*key)));
}

#endif

}  // namespace

void disown_copied_key(EVP_CIPHER_CTX& copy) { EVP_CIPHER_CTX_set_app_data(&copy, nullptr); }

}  // namespace corvane::quic

extern "C" {

decltype(ngtcp2_crypto_aead_ctx_encrypt_init) __real_ngtcp2_crypto_aead_ctx_encrypt_init;
decltype(ngtcp2_crypto_aead_ctx_decrypt_init) __real_ngtcp2_crypto_aead_ctx_decrypt_init;
decltype(ngtcp2_crypto_aead_ctx_free) __real_ngtcp2_crypto_aead_ctx_free;
decltype(ngtcp2_crypto_encrypt) __real_ngtcp2_crypto_encrypt;
decltype(ngtcp2_crypto_decrypt) __real_ngtcp2_crypto_decrypt;

int __wrap_ngtcp2_crypto_aead_ctx_encrypt_init(ngtcp2_crypto_aead_ctx* made,
                                               const ngtcp2_crypto_aead* aead,
                                               const std::uint8_t* key, std::size_t nonce_length) {
  const int status = __real_ngtcp2_crypto_aead_ctx_encrypt_init(made, aead, key, nonce_length);
#if defined(CORVANE_HAS_AES128_GCM)
  if (status == 0) corvane::quic::attach(*made, *aead, key, nonce_length);
#endif
  return status;
}

int __wrap_ngtcp2_crypto_aead_ctx_decrypt_init(ngtcp2_crypto_aead_ctx* made,
                                               const ngtcp2_crypto_aead* aead,
                                               const std::uint8_t* key, std::size_t nonce_length) {
  const int status = __real_ngtcp2_crypto_aead_ctx_decrypt_init(made, aead, key, nonce_length);
#if defined(CORVANE_HAS_AES128_GCM)
  if (status == 0) corvane::quic::attach(*made, *aead, key, nonce_length);
#endif
  return status;
}

void __wrap_ngtcp2_crypto_aead_ctx_free(ngtcp2_crypto_aead_ctx* key) {
#if defined(CORVANE_HAS_AES128_GCM)
  if (key->native_handle != nullptr) {
    EVP_CIPHER_CTX* const context = corvane::quic::context_of(*key);
    delete static_cast<corvane::crypto::Aes128Gcm*>(EVP_CIPHER_CTX_get_app_data(context));
    EVP_CIPHER_CTX_set_app_data(context, nullptr);
  }
#endif
  __real_ngtcp2_crypto_aead_ctx_free(key);
}

int __wrap_ngtcp2_crypto_encrypt(std::uint8_t* dest, const ngtcp2_crypto_aead* aead,
                                 const ngtcp2_crypto_aead_ctx* key, const std::uint8_t* plaintext,
                                 std::size_t length, const std::uint8_t* nonce,
                                 std::size_t nonce_length, const std::uint8_t* aad,
                                 std::size_t aad_length) {
#if defined(CORVANE_HAS_AES128_GCM)
  if (const auto* ours = corvane::quic::our_key(key, nonce_length)) {
    ours->seal(dest, plaintext, length, nonce, aad, aad_length);
    return 0;
  }
#endif
  return __real_ngtcp2_crypto_encrypt(dest, aead, key, plaintext, length, nonce, nonce_length, aad,
                                      aad_length);
}

int __wrap_ngtcp2_crypto_decrypt(std::uint8_t* dest, const ngtcp2_crypto_aead* aead,
                                 const ngtcp2_crypto_aead_ctx* key, const std::uint8_t* sealed,
                                 std::size_t length, const std::uint8_t* nonce,
                                 std::size_t nonce_length, const std::uint8_t* aad,
                                 std::size_t aad_length) {
#if defined(CORVANE_HAS_AES128_GCM)
  if (const auto* ours = corvane::quic::our_key(key, nonce_length)) {
    return ours->open(dest, sealed, length, nonce, aad, aad_length) ? 0 : -1;
  }
#endif
  return __real_ngtcp2_crypto_decrypt(dest, aead, key, sealed, length, nonce, nonce_length, aad,
                                      aad_length);
}
}
