/*
 * Reads and writes the framing of an encoded key: a type field, then a length-prefixed data field.
 * The reader takes fields from the front of a shrinking span and returns a view into the caller's
 * bytes, so the input must outlive the result.
 */
#include "identity/key_message.h"

#include <limits>
#include <utility>

#include "core/varint.h"

namespace corvane {
namespace {

// A protobuf tag is the field number times eight plus the wire type: field 1 as a varint gives
// 0x08, field 2 as length-delimited gives 2 * 8 + 2 = 0x12.
constexpr std::uint8_t kTypeTag = 0x08;
constexpr std::uint8_t kDataTag = 0x12;

/// Takes `tag` and the varint after it from the front of `rest`.
Result<std::uint64_t, PublicKeyError> take_field(std::uint8_t tag, ByteSpan& rest) {
  if (rest.empty() || rest.front() != tag) {
    return fail(PublicKeyErrorKind::UnexpectedTag,
                "invalid protobuf field tag: expected {:#04x}, found {}", tag,
                rest.empty() ? "None" : fmt::format("Some({})", rest.front()));
  }
  const auto varint = read_uvarint(rest.subspan(1));
  if (!varint)
    return fail(PublicKeyErrorKind::Varint, "invalid protobuf varint: {}", varint.error());
  // `rest` moves only on success; a failure leaves it where the field began.
  rest = rest.subspan(1 + varint->length);
  return varint->value;
}

// Guards the cast to `KeyType` in `read_key_message`. The hybrid type is compared apart from the
// range that ends at `Ecdsa`.
bool is_key_type(std::uint64_t number) {
  return number <= std::to_underlying(KeyType::Ecdsa) ||
         number == std::to_underlying(KeyType::HybridEd25519MlDsa65);
}

}  // namespace

Result<KeyMessage, PublicKeyError> read_key_message(ByteSpan bytes) {
  if (bytes.empty()) return fail(PublicKeyErrorKind::Empty, "public key protobuf input is empty");
  ByteSpan rest = bytes;
  const auto type = take_field(kTypeTag, rest);
  if (!type) return fail(type.error());
  if (!is_key_type(*type))
    return fail(PublicKeyErrorKind::UnknownKeyType, "unknown key type value: {}", *type);

  const auto len = take_field(kDataTag, rest);
  if (!len) return fail(len.error());
  const std::size_t header_len = bytes.size() - rest.size();
  // Keeps the sum `header_len + *len` in the message below from wrapping around.
  if (*len > std::numeric_limits<std::size_t>::max() - header_len) {
    return fail(PublicKeyErrorKind::LengthOverflow, "protobuf length does not fit in usize");
  }
  // Has to match exactly, so both cut-off data and trailing bytes are refused.
  if (*len != rest.size()) {
    return fail(PublicKeyErrorKind::LengthMismatch,
                "invalid protobuf length: expected total {} bytes, got {}", header_len + *len,
                bytes.size());
  }
  return KeyMessage{static_cast<KeyType>(*type), rest};
}

ByteVec key_message_header(KeyType type, std::size_t data_len) {
  ByteVec header{kTypeTag};
  write_uvarint(std::to_underlying(type), header);
  header.push_back(kDataTag);
  // A length of 64 takes one byte, 0x40; 200 takes two, 0xC8 0x01.
  write_uvarint(data_len, header);
  return header;
}

}  // namespace corvane
