// The packet keys that ngtcp2's OpenSSL helper makes, each of which also gets our own AES-128-GCM
// where the processor allows.
#pragma once

#include <cstddef>

#include <openssl/evp.h>

namespace corvane::quic {

/// A copy that `EVP_CIPHER_CTX_copy` made of one of those keys must not share the original's
/// form of it, which goes with the original: the copy then seals with OpenSSL alone.
void disown_copied_key(EVP_CIPHER_CTX& copy);

}  // namespace corvane::quic
