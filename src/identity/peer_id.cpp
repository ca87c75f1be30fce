/*
 * Builds peer identifiers from encoded keys and reads them from bytes or text. `from_str` picks a
 * text form, `from_base58` and `from_cid` strip the text down to a multihash, and both end in
 * `from_bytes`, which alone decides what codes and digest lengths are accepted. The results go
 * through one private constructor, which copies the digest, so an identifier never refers to its
 * input.
 */
#include "identity/peer_id.h"

#include <algorithm>

#include "core/utf8.h"
#include "core/varint.h"
#include "crypto/hash.h"
#include "identity/multibase.h"
#include "identity/multihash.h"
#include "identity/public_key.h"

namespace corvane {
namespace {

constexpr std::uint64_t kCidVersion = 1;
constexpr std::uint64_t kLibp2pKeyCodec = 0x72;

PeerIdError empty_input() { return {PeerIdErrorKind::Empty, "peer id input is empty"}; }

// Expects errors of the base58 and base32 decoders only: any kind but the two tested is taken for
// a bad base58 character.
PeerIdError from_multibase(MultibaseError error) {
  if (error.kind == MultibaseErrorKind::Empty) return empty_input();
  const bool is_base32 = error.kind == MultibaseErrorKind::InvalidBase32Character;
  return {
      is_base32 ? PeerIdErrorKind::InvalidBase32Character : PeerIdErrorKind::InvalidBase58Character,
      std::move(error.text)};
}

}  // namespace

// The digest must be at most 42 bytes, which both callers ensure; a longer one would overrun the
// array. The bytes after it stay zero, and comparison relies on that because it covers the whole
// array.
PeerId::PeerId(std::uint8_t code, ByteSpan digest)
    : bytes_{code, static_cast<std::uint8_t>(digest.size())} {
  std::ranges::copy(digest, bytes_.begin() + kHeaderLen);
}

PeerId PeerId::from_public_key(const PublicKey& key) {
  return from_public_key_protobuf(key.encode_protobuf());
}

PeerId PeerId::from_public_key_protobuf(ByteSpan encoded_key) {
  // At 42 bytes the key is kept whole and the identifier has 44 bytes; at 43 it is hashed and the
  // identifier has 34.
  if (encoded_key.size() <= kMaxInlineKeyLen) return {Multihash::kIdentity, encoded_key};
  return {Multihash::kSha256, crypto::sha256(encoded_key)};
}

Result<PeerId, PeerIdError> PeerId::from_bytes(ByteSpan bytes) {
  const auto hash = read_multihash(bytes);
  if (!hash) return fail(PeerIdErrorKind::InvalidMultihash, "invalid multihash: {}", hash.error());
  const std::size_t len = hash->digest.size();
  switch (hash->code) {
    case Multihash::kSha256:
      if (len == Multihash::kSha256Len) return PeerId(Multihash::kSha256, hash->digest);
      return fail(PeerIdErrorKind::InvalidSha256Length,
                  "invalid sha2-256 digest length: expected 32, got {}", len);
    case Multihash::kIdentity:
      // An empty digest passes too and equals a default-constructed `PeerId`.
      if (len <= kMaxInlineKeyLen) return PeerId(Multihash::kIdentity, hash->digest);
      return fail(PeerIdErrorKind::InvalidIdentityLength,
                  "invalid identity digest length: expected at most 42, got {}", len);
    default:
      return fail(PeerIdErrorKind::UnsupportedMultihashCode,
                  "unsupported peer id multihash code {:#x}; expected identity (0x0) or sha2-256 "
                  "(0x12)",
                  hash->code);
  }
}

Result<PeerId, PeerIdError> PeerId::from_str(std::string_view text) {
  // An identity multihash begins with a zero byte, hence '1' in base58, and a SHA-256 one begins
  // with "Qm". Neither clashes with the prefixes `from_cid` takes. Empty text goes there as well
  // and is reported as empty.
  return text.starts_with('1') || text.starts_with("Qm") ? from_base58(text) : from_cid(text);
}

Result<PeerId, PeerIdError> PeerId::from_base58(std::string_view text) {
  auto bytes = decode_base58btc(text);
  if (!bytes) return fail(from_multibase(std::move(bytes.error())));
  return from_bytes(*bytes);
}

Result<PeerId, PeerIdError> PeerId::from_cid(std::string_view text) {
  if (text.empty()) return fail(empty_input());
  const char prefix = text.front();
  if (prefix != 'b' && prefix != 'B' && prefix != 'z') {
    return fail(PeerIdErrorKind::UnsupportedMultibase,
                "unsupported multibase prefix '{}' (supported: b/B for base32, z for base58btc)",
                take_code_point(text).text);
  }
  // An index in a decoding error counts from after the prefix: in "bab1" the '1' is at 2. A lone
  // "z" is reported as empty input.
  auto bytes = prefix == 'z' ? decode_base58btc(text.substr(1)) : decode_base32(text.substr(1));
  if (!bytes) return fail(from_multibase(std::move(bytes.error())));

  const auto version = read_uvarint_with_remainder(*bytes);
  if (!version) {
    return fail(PeerIdErrorKind::InvalidCidVersionVarint, "invalid cid version varint: {}",
                version.error());
  }
  if (version->value != kCidVersion) {
    return fail(PeerIdErrorKind::UnsupportedCidVersion, "unsupported cid version {}; expected v1",
                version->value);
  }
  // The codec is read from what the version left, and the multihash from what the codec left, so
  // the order of these steps is the layout of the CID.
  const auto codec = read_uvarint_with_remainder(version->remainder);
  if (!codec) {
    return fail(PeerIdErrorKind::InvalidCidMulticodecVarint, "invalid cid multicodec varint: {}",
                codec.error());
  }
  if (codec->value != kLibp2pKeyCodec) {
    return fail(PeerIdErrorKind::UnsupportedMulticodec,
                "unsupported multicodec {:#x}; expected libp2p-key (0x72)", codec->value);
  }
  return from_bytes(codec->remainder);
}

// Gives the bare form without a multibase prefix, also for an identifier that was read from a CID.
std::string PeerId::to_base58() const { return encode_base58btc(as_bytes()); }

}  // namespace corvane
