// The XX handshake pattern, classical or with hybrid forward secrecy from ML-KEM-768:
//
//   -> e                 -> e, e1
//   <- e, ee, s, es      <- e, ee, ekem1, s, es
//   -> s, se             -> s, se
#pragma once

#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "crypto/mlkem768.h"
#include "crypto/secret.h"
#include "crypto/x25519.h"
#include "protocol/noise/cipher_state.h"
#include "protocol/noise/error.h"
#include "protocol/noise/symmetric_state.h"

namespace corvane::noise {

enum class Role : std::uint8_t { Initiator, Responder };

/// The static X25519 secret, then the ephemeral one.
using KeyMaterial = crypto::Secret<2 * crypto::kX25519KeyLen>;
/// The initiator generates its key from it; the responder encapsulates with its first half.
using MlKemSeed = crypto::Secret<crypto::kMlKem768SeedLen>;

struct TransportCiphers {
  CipherState send;
  CipherState receive;
};

/// One side of the pattern, with no notion of identities. Each message is written or read in two
/// steps, its tokens and then its payload, because a payload may sign the transcript between them.
/// After an error it must not be used again.
class XxPattern {
 public:
  XxPattern(Role role, bool hybrid, const KeyMaterial& key_material, const MlKemSeed& mlkem_seed,
            ByteSpan prologue = {});

  bool is_complete() const { return messages_done_ == kMessages; }
  bool is_turn_to_write() const { return !is_complete() && next_writer() == role_; }
  bool is_turn_to_read() const { return !is_complete() && next_writer() != role_; }
  bool is_at_first_message() const { return messages_done_ == 0; }

  /// The length of the first message without a payload.
  std::size_t first_tokens_len() const;

  /// The start of the next message.
  NoiseResult<ByteVec> write_tokens();
  NoiseResult<> write_payload(ByteSpan payload, ByteVec& message);

  /// Returns the rest of the message, for `read_payload`.
  NoiseResult<ByteSpan> read_tokens(ByteSpan message);
  NoiseResult<ByteVec> read_payload(ByteSpan rest);

  const HandshakeHash& hash() const { return symmetric_.hash(); }
  /// Each is set by the tokens that carry it.
  const crypto::X25519PublicKey& local_static() const { return local_static_; }
  const crypto::X25519PublicKey& remote_static() const { return remote_static_; }

  /// For a complete handshake.
  TransportCiphers split() const;

 private:
  static constexpr int kMessages = 3;

  Role next_writer() const { return messages_done_ == 1 ? Role::Responder : Role::Initiator; }

  NoiseResult<> write_first(ByteVec& message);
  NoiseResult<> write_second(ByteVec& message);
  NoiseResult<> read_first(ByteSpan& message);
  NoiseResult<> read_second(ByteSpan& message);
  NoiseResult<> read_third(ByteSpan& message);

  void write_e(ByteVec& message);
  void read_e(ByteSpan& message);
  NoiseResult<> write_s(ByteVec& message);
  NoiseResult<> read_s(ByteSpan& message);
  NoiseResult<> mix_dh(const crypto::X25519Keypair& local, crypto::X25519KeySpan remote);

  Role role_;
  bool hybrid_;
  int messages_done_ = 0;
  SymmetricState symmetric_;
  KeyMaterial key_material_;
  MlKemSeed mlkem_seed_;                            // wiped once it is used
  std::optional<crypto::X25519Keypair> ephemeral_;  // not computed for a peer that sends nothing
  std::optional<crypto::MlKem768DecapsulationKey> decapsulation_key_;
  std::optional<crypto::MlKem768EncapsulationKey> encapsulation_key_;
  crypto::X25519PublicKey local_static_{};
  crypto::X25519PublicKey remote_static_{};
  crypto::X25519PublicKey remote_ephemeral_{};
};

}  // namespace corvane::noise
