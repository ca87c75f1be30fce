// ngtcp2's OpenSSL helper makes, uses and frees each packet and header key through functions of
// its own. The linker sends the calls that reach them from ngtcp2 and from us to the wrappers below
// (see cmake/dependencies.cmake), which give an AES-128-GCM packet key and an AES-128 header key
// our form of it, held as the OpenSSL context's application data and freed with the context, and
// seal, open and mask with it. Everything else goes to OpenSSL as before: other ciphers, copies of
// contexts, processors without the instructions.

#include "transport/quic/engine/packet_keys.h"

#include <cstdint>
#include <memory>
#include <new>

#include "transport/quic/engine/packet_opener.h"

namespace corvane::quic {
namespace {

#if defined(CORVANE_HAS_AES128_GCM)

using crypto::Aes128Gcm;

EVP_CIPHER_CTX* context_of(void* native_handle) {
  return static_cast<EVP_CIPHER_CTX*>(native_handle);
}

/// Gives the context that ngtcp2 made for `key` our form of it, if its cipher is `wanted`.
void attach(void* made, const void* cipher, int wanted, const std::uint8_t* key) {
  if (EVP_CIPHER_get_nid(static_cast<const EVP_CIPHER*>(cipher)) != wanted ||
      !crypto::aes128_gcm_supported()) {
    return;
  }
  try {
    auto ours = Aes128Gcm::create(
        std::span<const std::uint8_t, Aes128Gcm::kKeyLen>(key, Aes128Gcm::kKeyLen));
    EVP_CIPHER_CTX_set_app_data(context_of(made), ours.release());
  } catch (const std::bad_alloc&) {
    // OpenSSL serves this key alone.
  }
}

void detach(void* made) {
  if (made == nullptr) return;
  delete own_key(*context_of(made));
  EVP_CIPHER_CTX_set_app_data(context_of(made), nullptr);
}

/// Ours, where the key has it.
const Aes128Gcm* our_key(const ngtcp2_crypto_aead_ctx* key, std::size_t nonce_length) {
  if (nonce_length != Aes128Gcm::kNonceLen) return nullptr;
  return own_key(*context_of(key->native_handle));
}

#endif

/// Makes a packet key with `make`, one of ngtcp2's own, and gives it our form where that fits.
int make_packet_key(decltype(ngtcp2_crypto_aead_ctx_encrypt_init)* make,
                    ngtcp2_crypto_aead_ctx* made, const ngtcp2_crypto_aead* aead,
                    const std::uint8_t* key, std::size_t nonce_length) {
  const int status = make(made, aead, key, nonce_length);
#if defined(CORVANE_HAS_AES128_GCM)
  if (status == 0 && nonce_length == crypto::Aes128Gcm::kNonceLen) {
    attach(made->native_handle, aead->native_handle, NID_aes_128_gcm, key);
  }
#endif
  return status;
}

}  // namespace

void disown_copied_key(EVP_CIPHER_CTX& copy) { EVP_CIPHER_CTX_set_app_data(&copy, nullptr); }

}  // namespace corvane::quic

extern "C" {

decltype(ngtcp2_crypto_aead_ctx_encrypt_init) __real_ngtcp2_crypto_aead_ctx_encrypt_init;
decltype(ngtcp2_crypto_aead_ctx_decrypt_init) __real_ngtcp2_crypto_aead_ctx_decrypt_init;
decltype(ngtcp2_crypto_aead_ctx_free) __real_ngtcp2_crypto_aead_ctx_free;
decltype(ngtcp2_crypto_encrypt) __real_ngtcp2_crypto_encrypt;
decltype(ngtcp2_crypto_decrypt) __real_ngtcp2_crypto_decrypt;
decltype(ngtcp2_crypto_hp_mask) __real_ngtcp2_crypto_hp_mask;
decltype(ngtcp2_crypto_cipher_ctx_encrypt_init) __real_ngtcp2_crypto_cipher_ctx_encrypt_init;
decltype(ngtcp2_crypto_cipher_ctx_free) __real_ngtcp2_crypto_cipher_ctx_free;

int __wrap_ngtcp2_crypto_aead_ctx_encrypt_init(ngtcp2_crypto_aead_ctx* made,
                                               const ngtcp2_crypto_aead* aead,
                                               const std::uint8_t* key, std::size_t nonce_length) {
  return corvane::quic::make_packet_key(__real_ngtcp2_crypto_aead_ctx_encrypt_init, made, aead, key,
                                        nonce_length);
}

int __wrap_ngtcp2_crypto_aead_ctx_decrypt_init(ngtcp2_crypto_aead_ctx* made,
                                               const ngtcp2_crypto_aead* aead,
                                               const std::uint8_t* key, std::size_t nonce_length) {
  return corvane::quic::make_packet_key(__real_ngtcp2_crypto_aead_ctx_decrypt_init, made, aead, key,
                                        nonce_length);
}

void __wrap_ngtcp2_crypto_aead_ctx_free(ngtcp2_crypto_aead_ctx* key) {
#if defined(CORVANE_HAS_AES128_GCM)
  corvane::quic::note_key_deleted();
  corvane::quic::detach(key->native_handle);
#endif
  __real_ngtcp2_crypto_aead_ctx_free(key);
}

int __wrap_ngtcp2_crypto_cipher_ctx_encrypt_init(ngtcp2_crypto_cipher_ctx* made,
                                                 const ngtcp2_crypto_cipher* cipher,
                                                 const std::uint8_t* key) {
  const int status = __real_ngtcp2_crypto_cipher_ctx_encrypt_init(made, cipher, key);
#if defined(CORVANE_HAS_AES128_GCM)
  if (status == 0) {
    corvane::quic::attach(made->native_handle, cipher->native_handle, NID_aes_128_ecb, key);
  }
#endif
  return status;
}

void __wrap_ngtcp2_crypto_cipher_ctx_free(ngtcp2_crypto_cipher_ctx* key) {
#if defined(CORVANE_HAS_AES128_GCM)
  corvane::quic::note_key_deleted();
  corvane::quic::detach(key->native_handle);
#endif
  __real_ngtcp2_crypto_cipher_ctx_free(key);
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

int __wrap_ngtcp2_crypto_hp_mask(std::uint8_t* dest, const ngtcp2_crypto_cipher* hp,
                                 const ngtcp2_crypto_cipher_ctx* key, const std::uint8_t* sample) {
#if defined(CORVANE_HAS_AES128_GCM)
  if (corvane::quic::take_opened_mask(key->native_handle, sample, dest)) return 0;
  if (const auto* ours = corvane::quic::own_key(*corvane::quic::context_of(key->native_handle))) {
    ours->cipher().encrypt_block(sample, dest);  // as OpenSSL does, a whole block
    return 0;
  }
#endif
  return __real_ngtcp2_crypto_hp_mask(dest, hp, key, sample);
}
}
