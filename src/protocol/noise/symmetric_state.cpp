/*
 * Keeps a running hash of the handshake and a chaining key, and derives from them the cipher that
 * protects later handshake fields. Both ends must make matching calls in the same order, because
 * each call changes state that the next one builds on; once a cipher exists, differing histories
 * make decryption fail.
 */
#include "protocol/noise/symmetric_state.h"

#include <algorithm>

#include "core/saturating.h"

namespace corvane::noise {

SymmetricState::SymmetricState(std::string_view protocol_name, ByteSpan prologue) {
  // The classical name is exactly 32 bytes and is used as it stands; a shorter one would keep the
  // zeros that `hash_` starts with. The hybrid name has 44 bytes, so it is hashed.
  if (protocol_name.size() <= hash_.size()) {
    std::ranges::copy(as_bytes(protocol_name), hash_.begin());
  } else {
    hash_ = crypto::sha256(as_bytes(protocol_name));
  }
  chaining_key_ = crypto::Secret<kKeyLen>(hash_);
  mix_hash(prologue);
}

void SymmetricState::mix_hash(ByteSpan data) { hash_ = crypto::sha256({hash_, data}); }

void SymmetricState::mix_key(ByteSpan key_material) {
  // Derived from the old chaining key, which the next line replaces, so each key depends on all
  // key material mixed in before it.
  const auto keys = derive2(key_material);
  chaining_key_ = crypto::Secret<kKeyLen>(keys.span().first<kKeyLen>());
  cipher_.emplace(keys.span().last<kKeyLen>());
}

NoiseResult<> SymmetricState::encrypt_and_hash(ByteSpan plaintext, ByteVec& message) {
  const std::size_t start = message.size();
  if (cipher_) {
    message.resize(start + plaintext.size() + kTagLen);
    const MutableByteSpan out = MutableByteSpan(message).subspan(start);
    if (auto sealed = cipher_->encrypt_with_ad(hash_, {plaintext}, out); !sealed) return sealed;
  } else {
    append(message, plaintext);
  }
  // Covers the ciphertext with its tag, not the plaintext, so that the reader can hash the very
  // bytes it received.
  mix_hash(ByteSpan(message).subspan(start));
  return {};
}

NoiseResult<ByteVec> SymmetricState::decrypt_and_hash(ByteSpan ciphertext) {
  ByteVec plaintext;
  if (cipher_) {
    // Saturates so that an input shorter than a tag gives an empty buffer, not a huge wrapped
    // size.
    plaintext.resize(saturating_sub(ciphertext.size(), kTagLen));
    auto opened = cipher_->decrypt_with_ad(hash_, ciphertext, {MutableByteSpan(plaintext)});
    if (!opened) return fail(std::move(opened.error()));
  } else {
    plaintext = to_vec(ciphertext);
  }
  // Must follow the decryption, whose associated data is the hash from before this field, as it
  // was for the sender.
  mix_hash(ciphertext);
  return plaintext;
}

std::pair<CipherState, CipherState> SymmetricState::split() const {
  const auto keys = derive2({});
  return {CipherState(keys.span().first<kKeyLen>()), CipherState(keys.span().last<kKeyLen>())};
}

crypto::Secret<2 * kKeyLen> SymmetricState::derive2(ByteSpan key_material) const {
  crypto::Secret<2 * kKeyLen> keys;
  crypto::hkdf_sha256(chaining_key_, key_material, {}, keys);
  return keys;
}

}  // namespace corvane::noise
