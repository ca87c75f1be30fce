/*
 * Encodes and decodes the handshake payload and the extensions nested in it. Both decoders walk
 * their bytes through `for_each_known_field`, which hands known fields to a lambda and skips the
 * others, and the first failure ends the walk. Repeated fields add to the lists of the extensions,
 * but are refused in the payload.
 */
#include "protocol/noise/payload.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/containers.h"
#include "core/protobuf.h"
#include "identity/multihash.h"

namespace corvane::noise {
namespace {

constexpr std::uint32_t kIdentityKey = 1;
constexpr std::uint32_t kIdentitySig = 2;
constexpr std::uint32_t kExtensions = 4;

// These number the fields of the nested message, apart from those above: 1 is a certhash here and
// the identity key there.
constexpr std::uint32_t kCerthashes = 1;
constexpr std::uint32_t kStreamMuxers = 2;

// For input that breaks a rule of this payload; what the protobuf reader itself cannot parse goes
// through `malformed` and gets the kind `Wire`.
auto invalid_payload(std::string_view detail) {
  return fail(NoiseErrorKind::InvalidPayload, "invalid libp2p Noise payload: {}", detail);
}

auto malformed(const WireError& error) { return fail(NoiseErrorKind::Wire, "{}", error); }

/// Calls `read(field, reader)` for each of the `known` fields, which are all length-delimited.
template <class Read>
NoiseResult<> for_each_known_field(ByteSpan message, std::initializer_list<std::uint32_t> known,
                                   Read read) {
  // One reader serves the whole walk, so `read` must consume its field's value, or the next pass
  // would take that value for a tag.
  ProtobufReader reader(message);
  while (true) {
    const auto next = reader.read_tag();
    if (!next) return malformed(next.error());
    if (!*next) return {};
    const Tag tag = **next;
    if (!contains(known, tag.field)) {
      if (auto skipped = reader.skip_field(tag.wire_type); !skipped)
        return malformed(skipped.error());
    } else if (tag.wire_type != WireType::LenDelimited) {
      return invalid_payload("known field has non-length-delimited wire type");
    } else if (auto done = read(tag.field, reader); !done) {
      return done;
    }
  }
}

template <class T>
NoiseResult<> set_once(std::optional<T>& field, T value, std::string_view duplicate) {
  // Tests presence rather than content, so a second value is a duplicate even when the first was
  // empty.
  if (field) return invalid_payload(duplicate);
  field = std::move(value);
  return {};
}

}  // namespace

NoiseResult<NoiseExtensions> NoiseExtensions::decode(ByteSpan bytes) {
  NoiseExtensions extensions;
  const auto read = [&](std::uint32_t field, ProtobufReader& reader) -> NoiseResult<> {
    if (field == kStreamMuxers) {
      auto name = reader.read_string();
      if (!name) return malformed(name.error());
      extensions.stream_muxers.push_back(std::move(*name));
      return {};
    }
    const auto hash = reader.read_len_delimited();
    if (!hash) return malformed(hash.error());
    // The parse is only a check: the hash is kept as the bytes received.
    if (!read_multihash(*hash)) return invalid_payload("invalid webtransport certhash");
    extensions.webtransport_certhashes.push_back(to_vec(*hash));
    return {};
  };
  auto decoded = for_each_known_field(bytes, {kCerthashes, kStreamMuxers}, read);
  if (!decoded) return fail(std::move(decoded.error()));
  return extensions;
}

ByteVec NoiseExtensions::encode() const {
  ByteVec out;
  for (const ByteVec& hash : webtransport_certhashes) encode_bytes_field(out, kCerthashes, hash);
  for (const std::string& name : stream_muxers) encode_bytes_field(out, kStreamMuxers, name);
  return out;
}

NoiseResult<NoiseHandshakePayload> NoiseHandshakePayload::decode(ByteSpan bytes) {
  // Views into `bytes`, copied only at the end, once both required fields are known to be there.
  std::optional<ByteSpan> key;
  std::optional<ByteSpan> signature;
  std::optional<NoiseExtensions> extensions;
  const auto read = [&](std::uint32_t field, ProtobufReader& reader) -> NoiseResult<> {
    const auto value = reader.read_len_delimited();
    if (!value) return malformed(value.error());
    if (field == kIdentityKey) return set_once(key, *value, "duplicate identity key");
    if (field == kIdentitySig) return set_once(signature, *value, "duplicate identity signature");
    // Decoded before the duplicate check, so a malformed second copy reports its own error.
    auto decoded = NoiseExtensions::decode(*value);
    if (!decoded) return fail(std::move(decoded.error()));
    return set_once(extensions, std::move(*decoded), "duplicate extensions");
  };
  auto decoded = for_each_known_field(bytes, {kIdentityKey, kIdentitySig, kExtensions}, read);
  if (!decoded) return fail(std::move(decoded.error()));
  // Checked after the walk because fields may come in any order: 2 before 1 decodes the same.
  if (!key) return invalid_payload("missing identity key");
  if (!signature) return invalid_payload("missing identity signature");
  return NoiseHandshakePayload{to_vec(*key), to_vec(*signature), std::move(extensions)};
}

ByteVec NoiseHandshakePayload::encode() const {
  ByteVec out;
  encode_bytes_field(out, kIdentityKey, identity_key);
  encode_bytes_field(out, kIdentitySig, identity_sig);
  // Absent extensions write no field, and so decode as absent again.
  if (extensions) encode_bytes_field(out, kExtensions, extensions->encode());
  return out;
}

}  // namespace corvane::noise
