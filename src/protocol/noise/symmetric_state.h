// The hashing and key derivation that a Noise handshake runs on its messages, up to the split into
// the two transport ciphers.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "core/bytes.h"
#include "crypto/hash.h"
#include "crypto/secret.h"
#include "protocol/noise/cipher_state.h"
#include "protocol/noise/error.h"

namespace corvane::noise {

using HandshakeHash = crypto::Sha256Digest;

/// The transcript hash and the key schedule of a handshake (Noise framework, section 5.2).
class SymmetricState {
 public:
  SymmetricState(std::string_view protocol_name, ByteSpan prologue);

  const HandshakeHash& hash() const { return hash_; }

  void mix_hash(ByteSpan data);
  void mix_key(ByteSpan key_material);

  /// Appends to `message`; in the clear until a key has been mixed in.
  NoiseResult<> encrypt_and_hash(ByteSpan plaintext, ByteVec& message);
  NoiseResult<ByteVec> decrypt_and_hash(ByteSpan ciphertext);

  /// The ciphers of the initiator's and of the responder's transport messages.
  std::pair<CipherState, CipherState> split() const;

 private:
  crypto::Secret<2 * kKeyLen> derive2(ByteSpan key_material) const;

  HandshakeHash hash_{};
  crypto::Secret<kKeyLen> chaining_key_;
  std::optional<CipherState> cipher_;
};

}  // namespace corvane::noise
