/*
 * Turns multibase text or raw multihash bytes into a 32-byte digest and back. Text is decoded in
 * the base that its first character names and then goes through the byte reader, so both inputs
 * meet the same checks on hash code and digest length. The way back does not remember the base
 * that was read.
 */
#include "address/certhash.h"

#include <algorithm>
#include <optional>

#include "core/utf8.h"
#include "identity/multibase.h"
#include "identity/multihash.h"

namespace corvane {
namespace {

/// Nothing for a prefix that names no base we read.
std::optional<Result<ByteVec, MultibaseError>> decode(char32_t prefix, std::string_view text) {
  switch (prefix) {
    case 'u': return decode_base64url(text);
    case 'z': return decode_base58btc(text);
    case 'b':
    case 'B': return decode_base32(text);
    case 'f':
    case 'F': return decode_base16(text);
    default: return std::nullopt;
  }
}

}  // namespace

Result<Certhash, CerthashError> Certhash::from_str(std::string_view text) {
  if (text.empty()) return fail(CerthashErrorKind::Empty, "certhash is empty");
  // Takes the prefix off `text`, so that only the encoded part is left for `decode`.
  const CodePoint prefix = take_code_point(text);
  const auto bytes = decode(prefix.value, text);
  if (!bytes) {
    return fail(CerthashErrorKind::UnsupportedMultibase,
                "unsupported multibase prefix '{}' (supported: u base64url, z base58btc, b/B "
                "base32, f/F base16)",
                prefix.text);
  }
  // The optional, tested above, says whether the base is known; the result inside it says whether
  // the text is valid in that base.
  if (!*bytes)
    return fail(CerthashErrorKind::InvalidMultibaseText, "invalid multibase text: {}",
                bytes->error());
  return from_bytes(**bytes);
}

Result<Certhash, CerthashError> Certhash::from_bytes(ByteSpan multihash) {
  const auto hash = read_multihash(multihash);
  if (!hash)
    return fail(CerthashErrorKind::InvalidMultihash, "invalid multihash: {}", hash.error());
  if (hash->code != Multihash::kSha256) {
    return fail(CerthashErrorKind::UnsupportedCode,
                "unsupported certhash multihash code {:#x}; expected sha2-256 (0x12)", hash->code);
  }
  if (hash->digest.size() != Multihash::kSha256Len) {
    return fail(CerthashErrorKind::InvalidDigestLength,
                "invalid sha2-256 digest length: expected 32, got {}", hash->digest.size());
  }
  Certhash certhash;
  // The copy has no bound of its own: the length check above keeps it within the array.
  std::ranges::copy(hash->digest, certhash.digest.begin());
  return certhash;
}

ByteVec Certhash::to_bytes() const {
  // The braces list two bytes; parentheses would ask for 18 copies of 0x20.
  ByteVec bytes{Multihash::kSha256, Multihash::kSha256Len};
  append(bytes, digest);
  return bytes;
}

std::string to_string(const Certhash& hash) { return "u" + encode_base64url(hash.to_bytes()); }

}  // namespace corvane
