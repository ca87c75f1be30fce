/*
 * Wraps libsodium's Ed25519 calls. Keypairs come from a 32-byte seed, and the two paths that may
 * run without a keypair, verifying and the point check, start the library themselves. Signing
 * needs no start of its own, since a keypair is only built after one.
 */
#include "crypto/ed25519.h"

#include <algorithm>

#include <sodium.h>

#include "crypto/libsodium.h"

namespace corvane::crypto {

Ed25519Keypair Ed25519Keypair::generate() {
  return from_secret_key_bytes(Secret<kEd25519KeyLen>::random().span());
}

Ed25519Keypair Ed25519Keypair::from_secret_key_bytes(Ed25519KeySpan secret) {
  init_sodium();
  Ed25519Keypair keypair;
  std::array<std::uint8_t, kEd25519KeyLen> public_key;
  // Fills `pair_` with the seed, then the public key, the layout that `secret()` and
  // `public_key()` slice. The separate public key is an output the call demands and is dropped.
  crypto_sign_ed25519_seed_keypair(public_key.data(), keypair.pair_.data(), secret.data());
  return keypair;
}

Ed25519Signature Ed25519Keypair::sign(ByteSpan message) const {
  Ed25519Signature signature;
  crypto_sign_ed25519_detached(signature.data(), nullptr, message.data(), message.size(),
                               pair_.data());
  return signature;
}

bool ed25519_verify(Ed25519KeySpan public_key, ByteSpan message, ByteSpan signature) {
  init_sodium();
  // The length comes first because libsodium takes a bare pointer and reads 64 bytes from it.
  return signature.size() == kEd25519SignatureLen &&
         crypto_sign_ed25519_verify_detached(signature.data(), message.data(), message.size(),
                                             public_key.data()) == 0;
}

bool ed25519_is_point(Ed25519KeySpan public_key) {
  init_sodium();
  // Addition asks only that its operands lie on the curve; `is_valid_point` also wants prime order.
  std::array<std::uint8_t, kEd25519KeyLen> sum;
  return crypto_core_ed25519_add(sum.data(), public_key.data(), public_key.data()) == 0;
}

bool ed25519_is_canonical(Ed25519KeySpan public_key) {
  const auto is_all_ones = [](std::uint8_t byte) { return byte == 0xff; };
  // The encoding is little-endian, so 2^255 - 19 is ed, thirty ff, 7f; the mask drops the sign bit
  // of x. With the other bytes at their maximum, a first byte of ec passes and ed fails.
  return public_key.front() < 0xed || (public_key.back() & 0x7f) != 0x7f ||
         !std::ranges::all_of(public_key.subspan<1, 30>(), is_all_ones);
}

}  // namespace corvane::crypto
