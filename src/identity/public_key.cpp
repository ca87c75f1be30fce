/*
 * Encodes and decodes public keys and checks signatures with them. Decoding settles the key's type
 * and copies its bytes; whether their length suits the type is left to `verify`, which hands
 * Ed25519 and hybrid keys to their own checks and refuses the other types.
 */
#include "identity/public_key.h"

#include "crypto/ed25519.h"
#include "identity/hybrid.h"
#include "identity/key_message.h"
#include "identity/verify_errors.h"

namespace corvane {
namespace {

Result<void, VerifyError> verify_ed25519(ByteSpan key_data, ByteSpan message, ByteSpan signature) {
  // This must come first, since the key span below has a fixed length of 32.
  if (key_data.size() != crypto::kEd25519KeyLen) {
    return fail(VerifyErrorKind::InvalidEd25519KeyLength,
                "invalid ed25519 public key length: expected 32, got {}", key_data.size());
  }
  const crypto::Ed25519KeySpan key(key_data);
  if (crypto::ed25519_verify(key, message, signature)) return {};

  // Only a refusal pays for finding its reason.
  if (!crypto::ed25519_is_point(key)) return invalid_ed25519_key();
  if (signature.size() != crypto::kEd25519SignatureLen) {
    return invalid_signature_length(crypto::kEd25519SignatureLen, signature.size());
  }
  return verification_failed();
}

}  // namespace

std::string to_string(KeyType type) {
  switch (type) {
    case KeyType::Rsa: return "Rsa";
    case KeyType::Ed25519: return "Ed25519";
    case KeyType::Secp256k1: return "Secp256k1";
    case KeyType::Ecdsa: return "Ecdsa";
    // Leaves the switch for the return below it, so the function ends in a return whatever the
    // value.
    case KeyType::HybridEd25519MlDsa65: break;
  }
  return "HybridEd25519MlDsa65";
}

Result<PublicKey, PublicKeyError> PublicKey::decode_protobuf(ByteSpan bytes) {
  const auto message = read_key_message(bytes);
  if (!message) return fail(message.error());
  return PublicKey{message->type, to_vec(message->data)};
}

ByteVec PublicKey::encode_protobuf() const {
  // The header is given the data's length, so it must be followed by exactly these bytes.
  ByteVec encoded = key_message_header(key_type, key_data.size());
  append(encoded, key_data);
  return encoded;
}

Result<void, VerifyError> PublicKey::verify(ByteSpan message, ByteSpan signature) const {
  if (key_type == KeyType::Ed25519) return verify_ed25519(key_data, message, signature);
  if (key_type == KeyType::HybridEd25519MlDsa65) {
    return hybrid::verify(key_data, message, signature);
  }
  return fail(VerifyErrorKind::UnsupportedKeyType,
              "signature verification is unsupported for key type {}", key_type);
}

}  // namespace corvane
