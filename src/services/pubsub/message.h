// A published message: its encoding, its signature and its identity.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/protobuf.h"
#include "core/result.h"
#include "identity/keypair.h"
#include "identity/peer_id.h"

namespace corvane::pubsub {

using GossipsubWireError = WireError;

/// The author's bytes followed by the sequence number's. Not text.
using MessageId = std::string;

enum class MessageVerifyError : std::uint8_t {
  MissingFrom,
  InvalidFrom,
  InvalidSeqno,
  Unsigned,
  KeyWithoutSignature,
  SignatureLength,
  InvalidKey,
  KeyMismatch,
  InvalidSignature,
  NotPostQuantum,
};

std::string_view to_string(MessageVerifyError error);

struct MessageSource {
  PeerId author;
  ByteSpan seqno;
};

/// A view of an encoded message. An absent field and an empty one are signed differently.
struct RawMessage {
  std::optional<ByteSpan> from;
  std::optional<ByteSpan> data;
  std::optional<ByteSpan> seqno;
  std::vector<std::string_view> topics;
  std::optional<ByteSpan> signature;
  std::optional<ByteSpan> key;
  ByteSpan wire;  // the whole encoding, which is forwarded as it came

  /// The result borrows from `bytes`.
  static Result<RawMessage, GossipsubWireError> decode(ByteSpan bytes);

  /// The encoding of a new message. It carries the key only if the peer identifier does not.
  static Result<ByteVec, SignError> build_signed(const Keypair& keypair, std::string_view topic,
                                                 ByteSpan data, std::uint64_t seqno);

  /// Who the message claims to be from; `verify` checks the claim.
  Result<MessageSource, MessageVerifyError> source_and_seqno() const;

  Result<MessageSource, MessageVerifyError> verify(bool allow_unsigned, bool require_pq_auth) const;
};

MessageId message_id(const PeerId& author, ByteSpan seqno);

/// The key of the seen cache. It tells signed from unsigned, so that an unsigned forgery cannot
/// hide the signed message whose identifier it took.
std::string seen_message_id_from_wire(std::string_view id, bool is_signed);

}  // namespace corvane::pubsub
