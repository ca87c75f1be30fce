/*
 * Runs one side of the handshake: `pattern_` does the key exchange, and the identity is signed and
 * checked here. Each message is handled as tokens and then payload, and a hybrid signature covers
 * the transcript hash between the two, so both sides must take it at that point. The verified
 * remote waits in `remote_` until `finish` hands it over with the ciphers.
 */
#include "protocol/noise/handshake.h"

#include <utility>

namespace corvane::noise {
namespace {

// The hybrid form also covers the signer's role and the transcript, and so the ML-KEM exchange.
ByteVec signed_message(bool hybrid, Role signer, const HandshakeHash& transcript,
                       const crypto::X25519PublicKey& static_key) {
  ByteVec message;
  if (hybrid) {
    append(message, as_bytes(signer == Role::Initiator ? "corvane-noise-hfs-v1:initiator:"
                                                       : "corvane-noise-hfs-v1:responder:"));
    append(message, transcript);
  } else {
    append(message, as_bytes("noise-libp2p-static-key:"));
  }
  append(message, static_key);
  return message;
}

Role opposite(Role role) { return role == Role::Initiator ? Role::Responder : Role::Initiator; }

}  // namespace

// `pattern_` is declared before `config_`, so it reads the keys before the config is moved from;
// swapping the two members would break that.
HandshakeState::HandshakeState(NoiseConfig config)
    : pattern_(config.role, config.hybrid, config.key_material, config.mlkem_seed),
      config_(std::move(config)) {
  crypto::wipe(config_.key_material);
  crypto::wipe(config_.mlkem_seed);
}

NoiseResult<ByteVec> HandshakeState::write_message() {
  auto message = pattern_.write_tokens();
  if (!message) return message;
  // Message 1 gets an empty payload. Later ones are signed only after `write_tokens`, because the
  // signature needs the hash as it stands then.
  auto payload = pattern_.is_at_first_message() ? NoiseResult<ByteVec>() : signed_payload();
  if (!payload) return payload;
  auto written = pattern_.write_payload(*payload, *message);
  if (!written) return fail(std::move(written.error()));
  return message;
}

NoiseResult<> HandshakeState::read_message(ByteSpan message) {
  // Asked before reading moves the pattern on. Message 1 must be exactly its tokens long, so even
  // one extra byte is refused.
  const bool first = pattern_.is_at_first_message() && pattern_.is_turn_to_read();
  if (first && message.size() != pattern_.first_tokens_len()) {
    return invalid_message("invalid Noise message 1 length");
  }
  auto rest = pattern_.read_tokens(message);
  if (!rest) return fail(std::move(rest.error()));
  // Copied before `read_payload`, which mixes the payload into the hash, while the signer signed
  // the hash without it.
  const HandshakeHash transcript = pattern_.hash();
  auto payload = pattern_.read_payload(*rest);
  if (!payload) return fail(std::move(payload.error()));
  if (first) return {};

  auto remote = verify(*payload, transcript);
  if (!remote) return fail(std::move(remote.error()));
  remote_ = std::move(*remote);
  return {};
}

// Relies on `remote_`, set by reading message 2 as initiator or message 3 as responder; `value`
// throws without it.
HandshakeResult HandshakeState::finish() && {
  return {std::move(remote_).value(), pattern_.split(), pattern_.hash()};
}

NoiseResult<ByteVec> HandshakeState::signed_payload() const {
  auto signature = config_.identity.sign(
      signed_message(config_.hybrid, config_.role, pattern_.hash(), pattern_.local_static()));
  if (!signature) {
    return fail(NoiseErrorKind::Signing, "Noise identity signing failed: {}", signature.error());
  }
  return NoiseHandshakePayload{config_.identity.public_key().encode_protobuf(),
                               std::move(*signature), config_.extensions}
      .encode();
}

NoiseResult<VerifiedRemote> HandshakeState::verify(ByteSpan encoded,
                                                   const HandshakeHash& transcript) const {
  using enum NoiseErrorKind;
  auto payload = NoiseHandshakePayload::decode(encoded);
  if (!payload) return fail(std::move(payload.error()));
  auto key = PublicKey::decode_protobuf(payload->identity_key);
  if (!key) return fail(InvalidIdentityKey, "invalid identity key in Noise payload");

  // The remote signed under its own role, so an initiator checks against the responder's label.
  const ByteVec message =
      signed_message(config_.hybrid, opposite(config_.role), transcript, pattern_.remote_static());
  if (!key->verify(message, payload->identity_sig)) {
    return fail(InvalidIdentitySignature, "invalid identity signature in Noise payload");
  }
  if (config_.require_pq_auth && key->key_type != KeyType::HybridEd25519MlDsa65) {
    return fail(ClassicalIdentity,
                "remote authenticated with a classical identity under PqAuthPolicy::Require");
  }
  // The id is derived from the key that just verified. With no `expected_peer`, whichever peer
  // that is gets accepted.
  const PeerId peer = PeerId::from_public_key(*key);
  if (config_.expected_peer && *config_.expected_peer != peer) {
    return fail(PeerMismatch, "Noise peer identity does not match the expected peer");
  }
  return VerifiedRemote{std::move(*key), peer, std::move(payload->extensions)};
}

}  // namespace corvane::noise
