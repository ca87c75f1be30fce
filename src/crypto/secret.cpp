#include "crypto/secret.h"

#include <string.h>

#include <openssl/rand.h>

#include "crypto/openssl.h"

namespace corvane::crypto {

// glibc's explicit_bzero is its memset behind a barrier, many times quicker than OPENSSL_cleanse,
// which stores a word at a time: the AVX2 cipher wipes its key stream and stack on every message.
void wipe(MutableByteSpan bytes) {
  if (!bytes.empty()) explicit_bzero(bytes.data(), bytes.size());
}

void fill_random(MutableByteSpan bytes) {
  require(RAND_priv_bytes_ex(nullptr, bytes.data(), bytes.size(), 0), "drawing random bytes");
}

}  // namespace corvane::crypto
