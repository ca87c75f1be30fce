/*
 * Wraps OpenSSL's X25519 in a pair made from 32 secret bytes, which hands out its public key and
 * agrees with a remote one.
 */
#include "crypto/x25519.h"

#include <openssl/core_names.h>

namespace corvane::crypto {
namespace {

// Any 32 bytes are a key of either kind.
PkeyPtr import_x25519(int selection, const char* param, X25519KeySpan bytes) {
  OSSL_PARAM params[] = {bytes_param(param, bytes), OSSL_PARAM_construct_end()};
  PkeyPtr key = import_key("X25519", selection, params);
  require(key.get(), "importing an X25519 key");
  return key;
}

}  // namespace

// Only the secret is given; OpenSSL works out the public key that public_key() reads.
X25519Keypair::X25519Keypair(X25519KeySpan secret)
    : key_(import_x25519(EVP_PKEY_KEYPAIR, OSSL_PKEY_PARAM_PRIV_KEY, secret)) {}

X25519PublicKey X25519Keypair::public_key() const {
  X25519PublicKey bytes;
  std::size_t length = bytes.size();
  require(EVP_PKEY_get_raw_public_key(key_.get(), bytes.data(), &length), "reading an X25519 key");
  return bytes;
}

std::optional<Secret<kX25519KeyLen>> X25519Keypair::agree(X25519KeySpan remote) const {
  const PkeyPtr peer = import_x25519(EVP_PKEY_PUBLIC_KEY, OSSL_PKEY_PARAM_PUB_KEY, remote);
  // A context for each call, so concurrent calls share nothing but key_.
  const PkeyCtxPtr context = new_context(key_.get());
  require(EVP_PKEY_derive_init(context.get()), "starting X25519");
  require(EVP_PKEY_derive_set_peer_ex(context.get(), peer.get(), /*validate_peer=*/0),
          "setting the X25519 peer");
  Secret<kX25519KeyLen> shared;
  std::size_t length = shared.size();
  // Failure here is the remote key's doing, so it yields nothing and empties the error queue
  // instead of throwing.
  if (!succeeded(EVP_PKEY_derive(context.get(), shared.data(), &length))) return std::nullopt;
  return shared;
}

}  // namespace corvane::crypto
