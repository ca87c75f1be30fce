/*
 * Runs one side of a three-message handshake, in which `messages_done_` decides both whose turn it
 * is and which tokens come next. The token step of a message feeds keys and ciphertexts into
 * `symmetric_`, the payload step finishes the message and passes the turn, and `split` hands out
 * the transport ciphers at the end. Each write helper has a reading counterpart that must touch
 * `symmetric_` in the same order, or the two ends derive different keys.
 */
#include "protocol/noise/xx_pattern.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace corvane::noise {
namespace {

using crypto::kMlKem768CiphertextLen;
using crypto::kMlKem768EncapsulationKeyLen;
using crypto::kX25519KeyLen;

constexpr std::string_view kClassicalName = "Noise_XX_25519_ChaChaPoly_SHA256";
constexpr std::string_view kHybridName = "Noise_XXhfs_25519+MLKEM768_ChaChaPoly_SHA256";

// On the wire a sealed static key takes 32 + 16 = 48 bytes, and a sealed ML-KEM ciphertext 1088 +
// 16 = 1104.
constexpr std::size_t kSealedStaticLen = kX25519KeyLen + kTagLen;
constexpr std::size_t kSealedCiphertextLen = kMlKem768CiphertextLen + kTagLen;

/// Removes the first bytes of a message whose length has been checked.
ByteSpan take(ByteSpan& message, std::size_t length) {
  // `subspan` is evaluated before the exchange, so `message` moves on while the old view supplies
  // the bytes taken. A length beyond the message would be undefined behaviour, hence the size
  // checks in the callers.
  return std::exchange(message, message.subspan(length)).first(length);
}

}  // namespace

XxPattern::XxPattern(Role role, bool hybrid, const KeyMaterial& key_material,
                     const MlKemSeed& mlkem_seed, ByteSpan prologue)
    : role_(role),
      hybrid_(hybrid),
      symmetric_(hybrid ? kHybridName : kClassicalName, prologue),
      key_material_(key_material),
      mlkem_seed_(mlkem_seed) {}

// Comes to 32 bytes, or 32 + 1184 = 1216 for a hybrid handshake. No tags are counted, since
// nothing has been keyed yet.
std::size_t XxPattern::first_tokens_len() const {
  return kX25519KeyLen + (hybrid_ ? kMlKem768EncapsulationKeyLen : 0);
}

NoiseResult<ByteVec> XxPattern::write_tokens() {
  // Writing out of turn is a mistake of the local caller, so it breaks an invariant; `read_tokens`
  // returns an error instead, because the remote can cause that case.
  if (!is_turn_to_write()) broken_invariant("a Noise message is written out of turn");
  ByteVec message;
  auto written = messages_done_ == 0   ? write_first(message)
                 : messages_done_ == 1 ? write_second(message)
                                       : write_s(message);
  if (!written) return fail(std::move(written.error()));
  return message;
}

NoiseResult<> XxPattern::write_payload(ByteSpan payload, ByteVec& message) {
  // The turn passes here and not in `write_tokens`, so `messages_done_` still names the current
  // message while its payload is being prepared.
  ++messages_done_;
  return symmetric_.encrypt_and_hash(payload, message);
}

NoiseResult<ByteSpan> XxPattern::read_tokens(ByteSpan message) {
  if (!is_turn_to_read()) {
    return fail(NoiseErrorKind::UnexpectedMessage, "unexpected Noise handshake message");
  }
  auto read = messages_done_ == 0   ? read_first(message)
              : messages_done_ == 1 ? read_second(message)
                                    : read_third(message);
  if (!read) return fail(std::move(read.error()));
  // The readers took their tokens off the front of `message`, so what is left is the payload, with
  // its tag if it is sealed.
  return message;
}

NoiseResult<ByteVec> XxPattern::read_payload(ByteSpan rest) {
  ++messages_done_;
  return symmetric_.decrypt_and_hash(rest);
}

TransportCiphers XxPattern::split() const {
  auto [initiator, responder] = symmetric_.split();
  // The first cipher belongs to what the initiator sends. The responder gets the pair swapped, so
  // that one side's `send` matches the other's `receive`.
  if (role_ == Role::Initiator) return {std::move(initiator), std::move(responder)};
  return {std::move(responder), std::move(initiator)};
}

NoiseResult<> XxPattern::write_first(ByteVec& message) {
  write_e(message);
  if (!hybrid_) return {};
  decapsulation_key_ = crypto::MlKem768DecapsulationKey::generate(mlkem_seed_.span());
  crypto::wipe(mlkem_seed_);
  // No key has been mixed in yet, so the encapsulation key is appended in the clear and hashed.
  return symmetric_.encrypt_and_hash(decapsulation_key_->encapsulation_key(), message);
}

NoiseResult<> XxPattern::read_first(ByteSpan& message) {
  if (message.size() < first_tokens_len()) return invalid_message("Noise message 1 is too short");
  read_e(message);
  if (!hybrid_) return {};
  auto key = symmetric_.decrypt_and_hash(take(message, kMlKem768EncapsulationKeyLen));
  if (!key) return fail(std::move(key.error()));
  // Kept until `write_second` encapsulates to it, so an invalid key ends the handshake before any
  // answer is written.
  encapsulation_key_ = crypto::MlKem768EncapsulationKey::checked(*key);
  if (!encapsulation_key_) {
    return fail(NoiseErrorKind::InvalidEncapsulationKey,
                "invalid ML-KEM encapsulation key in Noise handshake");
  }
  return {};
}

NoiseResult<> XxPattern::write_second(ByteVec& message) {
  write_e(message);
  // The ephemeral agreement comes first so that what follows, the KEM ciphertext or the static
  // key, is already encrypted.
  if (auto mixed = mix_dh(*ephemeral_, remote_ephemeral_); !mixed) return mixed;
  if (hybrid_) {
    const auto kem =
        encapsulation_key_->encapsulate(mlkem_seed_.span().first<crypto::kMlKem768RandomnessLen>());
    crypto::wipe(mlkem_seed_);
    encapsulation_key_.reset();
    if (auto sealed = symmetric_.encrypt_and_hash(kem.ciphertext, message); !sealed) return sealed;
    // Mixed in only after the ciphertext is sealed, because the reader needs that ciphertext to
    // obtain the secret. The static key that follows is then protected by both the X25519 and the
    // ML-KEM secret.
    symmetric_.mix_key(kem.shared_secret);
  }
  return write_s(message);
}

NoiseResult<> XxPattern::read_second(ByteSpan& message) {
  const std::size_t kem_len = hybrid_ ? kSealedCiphertextLen : 0;
  // Includes the tag of the payload, even an empty one: at least 32 + 48 + 16 = 96 bytes, or 1200
  // with the KEM ciphertext. Once this holds, the `take` calls below stay in bounds.
  if (message.size() < kX25519KeyLen + kem_len + kSealedStaticLen + kTagLen) {
    return invalid_message("Noise message 2 is too short");
  }
  read_e(message);
  if (auto mixed = mix_dh(*ephemeral_, remote_ephemeral_); !mixed) return mixed;
  if (hybrid_) {
    auto ciphertext = symmetric_.decrypt_and_hash(take(message, kem_len));
    if (!ciphertext) return fail(std::move(ciphertext.error()));
    // The fixed-size view fits, since opening 1104 bytes leaves exactly 1088.
    symmetric_.mix_key(
        decapsulation_key_->decapsulate(ByteSpan(*ciphertext).first<kMlKem768CiphertextLen>()));
    decapsulation_key_.reset();
  }
  return read_s(message);
}

NoiseResult<> XxPattern::read_third(ByteSpan& message) {
  if (message.size() < kSealedStaticLen + kTagLen) {
    return invalid_message("Noise message 3 is too short");
  }
  return read_s(message);
}

void XxPattern::write_e(ByteVec& message) {
  // The ephemeral secret is the second half of the key material; the static one, used in
  // `write_s`, is the first.
  const auto key = ephemeral_.emplace(key_material_.span().last<kX25519KeyLen>()).public_key();
  append(message, key);
  symmetric_.mix_hash(key);
}

void XxPattern::read_e(ByteSpan& message) {
  std::ranges::copy(take(message, kX25519KeyLen), remote_ephemeral_.begin());
  symmetric_.mix_hash(remote_ephemeral_);
}

// In XX the static key is always followed by its agreement with the other side's ephemeral key.
NoiseResult<> XxPattern::write_s(ByteVec& message) {
  // The agreement at the end needs `remote_ephemeral_`, so `read_e` must have run. It is `es` when
  // the responder writes and `se` when the initiator does.
  const crypto::X25519Keypair key(key_material_.span().first<kX25519KeyLen>());
  local_static_ = key.public_key();
  if (auto sealed = symmetric_.encrypt_and_hash(local_static_, message); !sealed) return sealed;
  return mix_dh(key, remote_ephemeral_);
}

NoiseResult<> XxPattern::read_s(ByteSpan& message) {
  auto key = symmetric_.decrypt_and_hash(take(message, kSealedStaticLen));
  if (!key) return fail(std::move(key.error()));
  std::ranges::copy(*key, remote_static_.begin());
  // Mirrors `write_s` with the roles of the keys exchanged: our ephemeral secret, from an earlier
  // `write_e`, meets the static key just received.
  return mix_dh(*ephemeral_, remote_static_);
}

NoiseResult<> XxPattern::mix_dh(const crypto::X25519Keypair& local, crypto::X25519KeySpan remote) {
  const auto shared = local.agree(remote);
  // Returns before `mix_key`, so no cipher is ever keyed from a failed agreement.
  if (!shared)
    return fail(NoiseErrorKind::NonContributory, "non-contributory X25519 shared secret");
  symmetric_.mix_key(*shared);
  return {};
}

}  // namespace corvane::noise
