// A peer's public key, its canonical encoding, and the checking of its signatures.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

/// The libp2p key type numbers. Only Ed25519 and hybrid keys sign and verify here.
enum class KeyType : std::uint16_t {
  Rsa = 0,
  Ed25519 = 1,
  Secp256k1 = 2,
  Ecdsa = 3,
  HybridEd25519MlDsa65 = 20561,
};

std::string to_string(KeyType type);

enum class PublicKeyErrorKind : std::uint8_t {
  Empty,
  UnexpectedTag,
  Varint,
  UnknownKeyType,
  LengthOverflow,
  LengthMismatch,
};
using PublicKeyError = Error<PublicKeyErrorKind>;

enum class VerifyErrorKind : std::uint8_t {
  UnsupportedKeyType,
  InvalidEd25519KeyLength,
  InvalidKeyLength,
  InvalidEd25519Key,
  InvalidSignatureLength,
  VerificationFailed,
};
using VerifyError = Error<VerifyErrorKind>;

struct PublicKey {
  KeyType key_type = KeyType::Ed25519;
  ByteVec key_data;  // its length is first compared with the type by `verify`

  /// Accepts only what `encode_protobuf` writes, so a key has one encoding and one peer identifier.
  static Result<PublicKey, PublicKeyError> decode_protobuf(ByteSpan bytes);
  ByteVec encode_protobuf() const;

  Result<void, VerifyError> verify(ByteSpan message, ByteSpan signature) const;

  auto operator<=>(const PublicKey&) const = default;
};

}  // namespace corvane
