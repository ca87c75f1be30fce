/*
 * Starts libsodium from a function-local static, so that concurrent first callers share one
 * attempt.
 */
#include "crypto/libsodium.h"

#include <stdexcept>

#include <sodium.h>

namespace corvane::crypto {

void init_sodium() {
  // A repeated start returns 1, which counts as ready; only a negative result fails.
  static const bool kReady = sodium_init() >= 0;
  if (!kReady) throw std::runtime_error("libsodium failed to start");
}

}  // namespace corvane::crypto
