// The packet and header keys that ngtcp2's OpenSSL helper makes, each of which also gets our own
// form of an AES-128 key where the processor allows.
#pragma once

#include <cstddef>
#include <cstdint>

#include <ngtcp2/ngtcp2_crypto.h>
#include <openssl/evp.h>

#include "crypto/aes128_gcm.h"

namespace corvane::quic {

#if defined(CORVANE_HAS_AES128_GCM)
/// Our form of the key that `context` holds, if it has one: a header key uses its cipher alone.
inline const crypto::Aes128Gcm* own_key(const EVP_CIPHER_CTX& context) {
  return static_cast<const crypto::Aes128Gcm*>(EVP_CIPHER_CTX_get_app_data(&context));
}
#endif

/// A copy that `EVP_CIPHER_CTX_copy` made of one of those contexts must not share the original's
/// form of the key, which goes with the original: the copy then serves with OpenSSL alone.
void disown_copied_key(EVP_CIPHER_CTX& copy);

}  // namespace corvane::quic

// ngtcp2's helper makes and frees header keys with these, which its headers do not declare.
extern "C" {
int ngtcp2_crypto_cipher_ctx_encrypt_init(ngtcp2_crypto_cipher_ctx* made,
                                          const ngtcp2_crypto_cipher* cipher,
                                          const std::uint8_t* key);
void ngtcp2_crypto_cipher_ctx_free(ngtcp2_crypto_cipher_ctx* key);
}
