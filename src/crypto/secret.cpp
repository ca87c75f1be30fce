#include "crypto/secret.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "crypto/openssl.h"

namespace corvane::crypto {

void wipe(MutableByteSpan bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

void fill_random(MutableByteSpan bytes) {
  require(RAND_priv_bytes_ex(nullptr, bytes.data(), bytes.size(), 0), "drawing random bytes");
}

}  // namespace corvane::crypto
