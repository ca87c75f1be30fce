/*
 * Holds an Ed25519 or a hybrid key behind one interface and converts it to and from the protobuf
 * key message. Each way of making a key pair ends in `Inner`, which derives the public key and the
 * peer id once. Later calls ask `ed25519()` which kind is held and otherwise use the hybrid key.
 */
#include "identity/keypair.h"

#include <variant>

#include "crypto/ed25519.h"
#include "identity/hybrid.h"
#include "identity/key_message.h"

namespace corvane {
namespace {

using crypto::Ed25519Keypair;
using crypto::kEd25519KeyLen;

// Fits both kinds: 32 secret and 32 public bytes for Ed25519, or the 64-byte hybrid seed.
constexpr std::size_t kPrivateDataLen = 64;

// Narrows the reader's errors: empty input counts as an unexpected tag, and both length errors
// become `LengthMismatch`.
KeypairDecodeError from_message_error(PublicKeyErrorKind kind) {
  switch (kind) {
    case PublicKeyErrorKind::Empty:
    case PublicKeyErrorKind::UnexpectedTag: return KeypairDecodeError::UnexpectedTag;
    case PublicKeyErrorKind::Varint: return KeypairDecodeError::Varint;
    case PublicKeyErrorKind::UnknownKeyType: return KeypairDecodeError::UnknownKeyType;
    case PublicKeyErrorKind::LengthOverflow:
    case PublicKeyErrorKind::LengthMismatch: break;
  }
  return KeypairDecodeError::LengthMismatch;
}

// Takes the secret alone or followed by its public key. With 32 bytes the remainder is empty and
// the comparison is skipped; with 64 the last 32 must equal the public key derived from the first
// 32.
Result<Keypair, KeypairDecodeError> decode_ed25519(ByteSpan data) {
  if (data.size() != kEd25519KeyLen && data.size() != kPrivateDataLen) {
    return fail(KeypairDecodeError::InvalidKeyLength);
  }
  Keypair keypair = Keypair::from_ed25519_secret(data.first<kEd25519KeyLen>());
  const ByteSpan stored_public_key = data.subspan(kEd25519KeyLen);
  if (!stored_public_key.empty() &&
      !equal_bytes(stored_public_key, keypair.public_key().key_data)) {
    return fail(KeypairDecodeError::PublicKeyMismatch);
  }
  return keypair;
}

}  // namespace

// `peer_id` is computed from the member `public_key`, so it has to stay declared after it.
struct Keypair::Inner {
  template <typename Key>
  Inner(KeyType type, const Key& key)
      : secret_key(key),
        public_key{type, to_vec(key.public_key())},
        peer_id(PeerId::from_public_key(public_key)) {}

  const Ed25519Keypair* ed25519() const { return std::get_if<Ed25519Keypair>(&secret_key); }
  // `std::get` throws if an Ed25519 key is held, so callers test `ed25519()` first.
  const HybridKeypair& hybrid() const { return std::get<HybridKeypair>(secret_key); }

  std::variant<Ed25519Keypair, HybridKeypair> secret_key;
  PublicKey public_key;
  PeerId peer_id;
};

Keypair Keypair::generate_ed25519() {
  return Keypair(std::make_shared<Inner>(KeyType::Ed25519, Ed25519Keypair::generate()));
}

Keypair Keypair::generate_hybrid() {
  return Keypair(std::make_shared<Inner>(KeyType::HybridEd25519MlDsa65, HybridKeypair::generate()));
}

Keypair Keypair::from_ed25519_secret(std::span<const std::uint8_t, 32> secret) {
  return Keypair(
      std::make_shared<Inner>(KeyType::Ed25519, Ed25519Keypair::from_secret_key_bytes(secret)));
}

Keypair Keypair::from_hybrid_seed(std::span<const std::uint8_t, 64> seed) {
  return Keypair(
      std::make_shared<Inner>(KeyType::HybridEd25519MlDsa65, HybridKeypair::from_seed(seed)));
}

Result<Keypair, KeypairDecodeError> Keypair::from_protobuf_bytes(ByteSpan bytes) {
  const auto message = read_key_message(bytes);
  if (!message) return fail(from_message_error(message.error().kind));
  if (message->type == KeyType::Ed25519) return decode_ed25519(message->data);
  // The reader also accepts key types that have no private form here, and these end as
  // `UnsupportedKeyType`.
  if (message->type != KeyType::HybridEd25519MlDsa65) {
    return fail(KeypairDecodeError::UnsupportedKeyType);
  }
  // `first<hybrid::kSeedLen>()` on a shorter span would be undefined, so the length is checked
  // before it.
  if (message->data.size() != hybrid::kSeedLen) return fail(KeypairDecodeError::InvalidKeyLength);
  return from_hybrid_seed(message->data.first<hybrid::kSeedLen>());
}

crypto::SecretBytes Keypair::to_protobuf_bytes() const {
  crypto::SecretBytes encoded;
  const auto add = [&](ByteSpan part) { encoded.insert(encoded.end(), part.begin(), part.end()); };
  // The length is written before the data, so each branch below must add exactly 64 bytes;
  // otherwise `read_key_message` refuses the result.
  add(key_message_header(key_type(), kPrivateDataLen));
  if (const Ed25519Keypair* key = inner_->ed25519()) {
    add(key->secret());
    // `decode_ed25519` compares this copy with the key it derives.
    add(key->public_key());
  } else {
    add(inner_->hybrid().seed());
  }
  return encoded;
}

const PublicKey& Keypair::public_key() const { return inner_->public_key; }

const PeerId& Keypair::peer_id() const { return inner_->peer_id; }

// Only the hybrid branch can fail here, when its ML-DSA signer returns nothing.
Result<ByteVec, SignError> Keypair::sign(ByteSpan message) const {
  if (const Ed25519Keypair* key = inner_->ed25519()) return to_vec(key->sign(message));
  std::optional<ByteVec> signature = inner_->hybrid().sign(message);
  if (!signature) return fail(SignErrorKind::Failed, "signing failed");
  return *std::move(signature);
}

crypto::Secret<32> Keypair::webtransport_hkdf_ikm() const {
  // An Ed25519 key gives its raw secret, whereas a hybrid key gives a labelled hash of its seed.
  // The result is thus as sensitive as the key itself.
  if (const Ed25519Keypair* key = inner_->ed25519()) return crypto::Secret<32>(key->secret());
  return inner_->hybrid().webtransport_hkdf_ikm();
}

}  // namespace corvane
