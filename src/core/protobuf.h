// The protobuf wire format, field by field. Schemas belong to the protocols. Readers borrow from
// the message, and the offsets in their errors count from its start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "core/bytes.h"
#include "core/result.h"
#include "core/varint.h"

namespace corvane {

enum class WireErrorKind : std::uint8_t {
  Varint,
  Truncated,
  UnsupportedWireType,
  InvalidFieldNumber,
  InvalidUtf8,
};
using WireError = Error<WireErrorKind>;

WireError wire_error(VarintError error);

/// Holds any value from 0 to 7; the unnamed ones cannot be skipped.
enum class WireType : std::uint8_t { Varint = 0, Fixed64 = 1, LenDelimited = 2, Fixed32 = 5 };

struct Tag {
  std::uint32_t field;
  WireType wire_type;

  constexpr bool is_varint(std::uint32_t number) const {
    return field == number && wire_type == WireType::Varint;
  }
  constexpr bool is_bytes(std::uint32_t number) const {
    return field == number && wire_type == WireType::LenDelimited;
  }
};

/// A position in one message. Every read moves past what it consumed.
class ProtobufReader {
 public:
  explicit ProtobufReader(ByteSpan message) : message_(message) {}

  std::size_t position() const { return position_; }

  /// The next tag; nothing at the end of the message.
  Result<std::optional<Tag>, WireError> read_tag();
  Result<std::uint64_t, WireError> read_varint_value();
  Result<ByteSpan, WireError> read_len_delimited();
  Result<std::string, WireError> read_string();
  Result<void, WireError> skip_field(WireType wire_type);

 private:
  Result<ByteSpan, WireError> read_exactly(std::uint64_t length);

  ByteSpan message_;
  std::size_t position_ = 0;
};

/// One field of a message, already read.
struct Field : Tag {
  std::size_t tag_offset = 0;
  std::size_t value_offset = 0;  // of the varint, the fixed bytes or the length prefix
  std::uint64_t varint = 0;      // of a varint field
  ByteSpan bytes;                // of a length-delimited field

  /// `bytes` as text, when they are UTF-8.
  Result<std::string, WireError> text() const;
  /// The same, borrowed from the message.
  Result<std::string_view, WireError> text_view() const;
};

/// The next field; nothing at the end of the message. Fixed-width values are passed over.
Result<std::optional<Field>, WireError> read_field(ProtobufReader& reader);

/// Calls `visit` with each field in order, until the message is malformed or `visit` fails. `visit`
/// returns nothing, or a `Result<void, E>` for an `E` that can be made from a `WireError`.
template <class E = WireError, class Visit>
Result<void, E> for_each_field(ByteSpan message, Visit&& visit) {
  ProtobufReader reader(message);
  while (true) {
    auto field = read_field(reader);
    if (!field) return fail(E(std::move(field.error())));
    if (!*field) return {};
    if constexpr (std::is_void_v<std::invoke_result_t<Visit&, const Field&>>) {
      visit(**field);
    } else if (auto visited = visit(**field); !visited) {
      return fail(E(std::move(visited.error())));
    }
  }
}

void encode_varint_field(ByteVec& out, std::uint32_t field, std::uint64_t value);
void encode_bytes_field(ByteVec& out, std::uint32_t field, ByteSpan value);

inline void encode_bytes_field(ByteVec& out, std::uint32_t field, std::string_view value) {
  encode_bytes_field(out, field, as_bytes(value));
}

/// The number of bytes that `encode_bytes_field` appends for a value of `length` bytes.
constexpr std::size_t bytes_field_len(std::uint32_t field, std::size_t length) {
  return uvarint_len(std::uint64_t{field} << 3) + uvarint_len(length) + length;
}

}  // namespace corvane
