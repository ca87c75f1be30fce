// An endpoint's identity. Immutable: copies share one key, which the last of them wipes, and any
// thread may use it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/bytes.h"
#include "core/result.h"
#include "crypto/secret.h"
#include "identity/peer_id.h"
#include "identity/public_key.h"

namespace corvane {

/// Why a private key was refused. It has no text, so that no part of a secret is ever shown.
enum class KeypairDecodeError : std::uint8_t {
  UnexpectedTag,
  Varint,
  UnknownKeyType,
  UnsupportedKeyType,
  LengthMismatch,
  InvalidKeyLength,
  PublicKeyMismatch,
};

enum class SignErrorKind : std::uint8_t { Failed };
using SignError = Error<SignErrorKind>;

class Keypair {
 public:
  /// Both throw when the system has no randomness to give.
  static Keypair generate_ed25519();
  static Keypair generate_hybrid();

  static Keypair from_ed25519_secret(std::span<const std::uint8_t, 32> secret);
  static Keypair from_hybrid_seed(std::span<const std::uint8_t, 64> seed);

  /// Reads what `to_protobuf_bytes` writes, or an Ed25519 key that holds only its secret.
  static Result<Keypair, KeypairDecodeError> from_protobuf_bytes(ByteSpan bytes);

  /// The libp2p `PrivateKey` message: 68 bytes for Ed25519, 70 for a hybrid key.
  crypto::SecretBytes to_protobuf_bytes() const;

  KeyType key_type() const { return public_key().key_type; }
  bool is_hybrid() const { return key_type() == KeyType::HybridEd25519MlDsa65; }
  const PublicKey& public_key() const;
  const PeerId& peer_id() const;

  /// Deterministic: 64 bytes for Ed25519, 3373 for a hybrid key.
  Result<ByteVec, SignError> sign(ByteSpan message) const;

  /// The secret that the keys of the WebTransport certificates are derived from.
  crypto::Secret<32> webtransport_hkdf_ikm() const;

 private:
  struct Inner;

  explicit Keypair(std::shared_ptr<const Inner> inner) : inner_(std::move(inner)) {}

  std::shared_ptr<const Inner> inner_;
};

}  // namespace corvane
