// The name of a peer: a multihash of its encoded public key. A 44-byte value, copied freely.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

struct PublicKey;

enum class PeerIdErrorKind : std::uint8_t {
  Empty,
  UnsupportedMultibase,
  UnsupportedCidVersion,
  UnsupportedMulticodec,
  InvalidSha256Length,
  InvalidIdentityLength,
  UnsupportedMultihashCode,
  InvalidBase58Character,
  InvalidBase32Character,
  InvalidCidVersionVarint,
  InvalidCidMulticodecVarint,
  InvalidMultihash,
};
using PeerIdError = Error<PeerIdErrorKind>;

class PeerId {
 public:
  /// The identity multihash of no bytes: the least identifier, and no key's.
  PeerId() = default;

  static PeerId from_public_key(const PublicKey& key);

  /// An encoding of up to 42 bytes is the digest itself; a longer one is hashed with SHA-256.
  static PeerId from_public_key_protobuf(ByteSpan encoded_key);

  static Result<PeerId, PeerIdError> from_bytes(ByteSpan bytes);

  /// Reads either text form: bare base58btc, or a CIDv1 with its multibase prefix.
  static Result<PeerId, PeerIdError> from_str(std::string_view text);
  static Result<PeerId, PeerIdError> from_base58(std::string_view text);
  static Result<PeerId, PeerIdError> from_cid(std::string_view text);

  /// The multihash encoding, borrowed from this object.
  ByteSpan as_bytes() const { return ByteSpan(bytes_).first(kHeaderLen + bytes_[1]); }
  ByteVec to_bytes() const { return to_vec(as_bytes()); }
  std::string to_base58() const;

  /// The multihash function: 0x00 when the digest is the encoded key, 0x12 for SHA-256.
  std::uint64_t code() const { return bytes_[0]; }
  ByteSpan digest_bytes() const { return as_bytes().subspan(kHeaderLen); }

  bool operator==(const PeerId&) const = default;

  /// By code, then digest length, then digest. Both ends of a connection break ties by this order.
  std::strong_ordering operator<=>(const PeerId& other) const {
    return std::memcmp(bytes_.data(), other.bytes_.data(), bytes_.size()) <=> 0;
  }

 private:
  static constexpr std::size_t kHeaderLen = 2;
  static constexpr std::size_t kMaxInlineKeyLen = 42;

  PeerId(std::uint8_t code, ByteSpan digest);

  // The code, the digest's length and the digest, then zeros.
  std::array<std::uint8_t, kHeaderLen + kMaxInlineKeyLen> bytes_{};
};

inline std::string to_string(const PeerId& peer) { return peer.to_base58(); }

}  // namespace corvane

template <>
struct std::hash<corvane::PeerId> {
  std::size_t operator()(const corvane::PeerId& peer) const noexcept {
    return std::hash<std::string_view>()(corvane::as_text(peer.as_bytes()));
  }
};
