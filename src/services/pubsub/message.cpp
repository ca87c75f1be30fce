/*
 * Decodes, builds and authenticates published messages. `decode` yields views into the received
 * bytes, and `verify` then checks the source fields, finds the author's key and tests the
 * signature over bytes that `signed_bytes` rebuilds. `build_signed` signs the output of that same
 * function, so both sides agree on field order and prefix. The author and sequence number that
 * come out of a check also form the message's identifier.
 */
#include "services/pubsub/message.h"

#include <array>

#include "core/endian.h"
#include "crypto/ed25519.h"
#include "identity/hybrid.h"
#include "identity/public_key.h"

namespace corvane::pubsub {
namespace {

// These are the field numbers on the wire, counting up from 1 to 6. An enumerator inserted in the
// middle would renumber those after it.
enum MessageField : std::uint32_t { kFrom = 1, kData, kSeqno, kTopic, kSignature, kKey };

// Goes in front of the signed bytes but is not transmitted. It keeps a signature made for pubsub
// from being valid for the same bytes in another use.
constexpr std::string_view kSigningPrefix = "libp2p-pubsub:";
// The text for `InvalidSeqno` states this bound too.
constexpr std::size_t kMaxSeqnoLen = 64;
// The multihash code of a peer identifier that contains the encoded public key itself instead of a
// hash of it.
constexpr std::uint64_t kIdentityMultihash = 0;

/// What a signature covers. It is rebuilt from the fields, whatever order they arrived in.
ByteVec signed_bytes(const RawMessage& message, std::size_t capacity) {
  ByteVec out;
  out.reserve(kSigningPrefix.size() + capacity);
  append(out, as_bytes(kSigningPrefix));
  // A field that is present but empty is still encoded, while an absent one adds nothing.
  if (message.from) encode_bytes_field(out, kFrom, *message.from);
  if (message.data) encode_bytes_field(out, kData, *message.data);
  if (message.seqno) encode_bytes_field(out, kSeqno, *message.seqno);
  for (const std::string_view topic : message.topics) encode_bytes_field(out, kTopic, topic);
  return out;
}

Result<PublicKey, MessageVerifyError> key_of(const RawMessage& message, const PeerId& author) {
  // Without a key field, the digest inside the peer identifier is tried as an encoded key. That
  // works for identity multihashes. A digest that does not decode ends as `KeyMismatch`, since the
  // message had no key field to call invalid.
  auto key = PublicKey::decode_protobuf(message.key.value_or(author.digest_bytes()));
  if (!key && message.key) return fail(MessageVerifyError::InvalidKey);
  // Ties the key to the claimed author. Without this comparison, a message signed with anybody's
  // key would pass as the author's.
  if (!key || PeerId::from_public_key(*key) != author) return fail(MessageVerifyError::KeyMismatch);
  return std::move(*key);
}

/// Keys of other types have no length to break; no signature of theirs verifies.
bool has_wrong_length(ByteSpan signature, KeyType type) {
  return (type == KeyType::Ed25519 && signature.size() != crypto::kEd25519SignatureLen) ||
         (type == KeyType::HybridEd25519MlDsa65 && signature.size() != hybrid::kSignatureLen);
}

}  // namespace

std::string_view to_string(MessageVerifyError error) {
  switch (error) {
    case MessageVerifyError::MissingFrom: return "message has no from field";
    case MessageVerifyError::InvalidFrom: return "message from field is not a valid peer id";
    case MessageVerifyError::InvalidSeqno: return "message seqno must be 1..=64 bytes";
    case MessageVerifyError::Unsigned: return "message is unsigned";
    case MessageVerifyError::KeyWithoutSignature: return "message carries a key but no signature";
    case MessageVerifyError::SignatureLength: return "signature has the wrong length for its key";
    case MessageVerifyError::InvalidKey: return "message key field does not decode as a public key";
    case MessageVerifyError::KeyMismatch: return "signing key does not match the from peer id";
    case MessageVerifyError::InvalidSignature: return "invalid signature";
    case MessageVerifyError::NotPostQuantum: return "author's key is not post-quantum";
  }
  // The switch has no default, so a compiler can warn about an enumerator that has no text.
  broken_invariant("unknown MessageVerifyError");
}

Result<RawMessage, GossipsubWireError> RawMessage::decode(ByteSpan bytes) {
  RawMessage message{.wire = bytes};
  // A repeated field overwrites the earlier value, except for topics, which accumulate in order.
  // Fields with other numbers or wire types are skipped.
  auto decoded = for_each_field(bytes, [&](const Field& field) -> Result<void, WireError> {
    if (field.is_bytes(kFrom)) message.from = field.bytes;
    if (field.is_bytes(kData)) message.data = field.bytes;
    if (field.is_bytes(kSeqno)) message.seqno = field.bytes;
    if (field.is_bytes(kSignature)) message.signature = field.bytes;
    if (field.is_bytes(kKey)) message.key = field.bytes;
    if (field.is_bytes(kTopic)) {
      auto topic = field.text_view();
      if (!topic) return fail(std::move(topic.error()));
      message.topics.push_back(*topic);
    }
    return {};
  });
  if (!decoded) return fail(std::move(decoded.error()));
  return message;
}

Result<ByteVec, SignError> RawMessage::build_signed(const Keypair& keypair, std::string_view topic,
                                                    ByteSpan data, std::uint64_t seqno) {
  constexpr std::size_t kRoomForSmallFields = 160;  // spares an Ed25519 message a reallocation
  const PeerId& author = keypair.peer_id();
  std::array<std::uint8_t, sizeof seqno> seqno_bytes;
  // Big-endian in eight bytes: 258 becomes six zero bytes followed by 1 and 2.
  store_be(seqno, seqno_bytes);

  // The buffer serves twice: it is signed with the prefix, and then, without it, is the start of
  // the encoding. The signature and key are appended only after signing because `signed_bytes`
  // does not cover them.
  ByteVec wire = signed_bytes(
      {.from = author.as_bytes(), .data = data, .seqno = seqno_bytes, .topics = {topic}},
      data.size() + topic.size() + kRoomForSmallFields);
  auto signature = keypair.sign(wire);
  if (!signature) return fail(std::move(signature.error()));

  wire.erase(wire.begin(), wire.begin() + kSigningPrefix.size());
  encode_bytes_field(wire, kSignature, *signature);
  // When the identifier holds the key, `key_of` recovers it from the from field.
  if (author.code() != kIdentityMultihash) {
    encode_bytes_field(wire, kKey, keypair.public_key().encode_protobuf());
  }
  return wire;
}

Result<MessageSource, MessageVerifyError> RawMessage::source_and_seqno() const {
  if (!from) return fail(MessageVerifyError::MissingFrom);
  const auto author = PeerId::from_bytes(*from);
  if (!author) return fail(MessageVerifyError::InvalidFrom);
  if (!seqno || seqno->empty() || seqno->size() > kMaxSeqnoLen) {
    return fail(MessageVerifyError::InvalidSeqno);
  }
  // The sequence number is still a view into the decoded bytes, which must outlive the result.
  return MessageSource{*author, *seqno};
}

Result<MessageSource, MessageVerifyError> RawMessage::verify(bool allow_unsigned,
                                                             bool require_pq_auth) const {
  auto source = source_and_seqno();
  if (!source) return source;
  // Permission for unsigned messages does not extend to one with a stray key, and
  // `require_pq_auth` overrides it.
  if (!signature) {
    if (key) return fail(MessageVerifyError::KeyWithoutSignature);
    if (!allow_unsigned || require_pq_auth) return fail(MessageVerifyError::Unsigned);
    return source;
  }

  const auto public_key = key_of(*this, source->author);
  if (!public_key) return fail(public_key.error());
  // The key type is checked before the signature, so an author with another type of key is refused
  // without the cost of a verification.
  if (require_pq_auth && public_key->key_type != KeyType::HybridEd25519MlDsa65) {
    return fail(MessageVerifyError::NotPostQuantum);
  }
  if (has_wrong_length(*signature, public_key->key_type)) {
    return fail(MessageVerifyError::SignatureLength);
  }
  // The wire size only reserves room for the rebuilt fields.
  if (!public_key->verify(signed_bytes(*this, wire.size()), *signature)) {
    return fail(MessageVerifyError::InvalidSignature);
  }
  return source;
}

MessageId message_id(const PeerId& author, ByteSpan seqno) {
  MessageId id;
  id.reserve(author.as_bytes().size() + seqno.size());
  id.append(as_text(author.as_bytes())).append(as_text(seqno));
  return id;
}

std::string seen_message_id_from_wire(std::string_view id, bool is_signed) {
  // Built by count and character, because a zero byte in a plain literal would end the string and
  // leave the key without its mark.
  std::string key(1, is_signed ? '\1' : '\0');
  key.append(id);
  return key;
}

}  // namespace corvane::pubsub
