// The libp2p Noise handshake: the XX pattern, with a signed identity in its last two messages. The
// static key is new for every connection; what names a peer is the identity that signs it.
#pragma once

#include <optional>

#include "core/bytes.h"
#include "identity/keypair.h"
#include "identity/peer_id.h"
#include "identity/public_key.h"
#include "protocol/noise/error.h"
#include "protocol/noise/payload.h"
#include "protocol/noise/xx_pattern.h"

namespace corvane::noise {

struct NoiseConfig {
  Keypair identity;
  Role role = Role::Initiator;
  /// Runs XXhfs with ML-KEM-768 instead of XX.
  bool hybrid = false;
  /// Refuses a remote whose identity is not hybrid.
  bool require_pq_auth = false;
  /// The peer that the remote must prove to be, in either role.
  std::optional<PeerId> expected_peer = {};
  std::optional<NoiseExtensions> extensions = {};
  /// Fresh random bytes for every session. Only the hybrid handshake uses the seed.
  KeyMaterial key_material = {};
  MlKemSeed mlkem_seed = {};
};

struct VerifiedRemote {
  PublicKey public_key;
  PeerId peer_id;
  std::optional<NoiseExtensions> extensions;
};

struct HandshakeResult {
  VerifiedRemote remote;
  TransportCiphers ciphers;
  HandshakeHash hash;
};

/// One side of one handshake, on whole messages. After an error it must not be used again.
class HandshakeState {
 public:
  explicit HandshakeState(NoiseConfig config);

  bool is_turn_to_write() const { return pattern_.is_turn_to_write(); }
  bool is_complete() const { return pattern_.is_complete(); }

  NoiseResult<ByteVec> write_message();
  NoiseResult<> read_message(ByteSpan message);

  /// For a complete handshake.
  HandshakeResult finish() &&;

 private:
  NoiseResult<ByteVec> signed_payload() const;
  NoiseResult<VerifiedRemote> verify(ByteSpan encoded, const HandshakeHash& transcript) const;

  XxPattern pattern_;
  NoiseConfig config_;  // without its secrets, which are the pattern's
  std::optional<VerifiedRemote> remote_;
};

}  // namespace corvane::noise
