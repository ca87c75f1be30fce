#include "core/protobuf.h"

#include "core/utf8.h"

namespace corvane {
namespace {

constexpr std::uint64_t kMaxFieldNumber = (1 << 29) - 1;

template <class Text>
Result<Text, WireError> text_field(ByteSpan bytes, std::size_t prefix_offset) {
  const auto text = validate_utf8(bytes);
  if (!text) {
    return fail(WireErrorKind::InvalidUtf8, "invalid UTF-8 in length-delimited field at offset {}",
                prefix_offset);
  }
  return Text(*text);
}

void write_tag(ByteVec& out, std::uint32_t field, WireType wire_type) {
  write_uvarint(std::uint64_t{field} << 3 | static_cast<std::uint8_t>(wire_type), out);
}

template <class T>
Result<void, WireError> discard(Result<T, WireError> value) {
  if (!value) return fail(std::move(value.error()));
  return {};
}

}  // namespace

WireError wire_error(VarintError error) {
  return {WireErrorKind::Varint, fmt::format("varint error: {}", error)};
}

Result<std::optional<Tag>, WireError> ProtobufReader::read_tag() {
  if (position_ == message_.size()) return std::nullopt;
  const std::size_t offset = position_;
  const auto value = read_varint_value();
  if (!value) return fail(value.error());
  const std::uint64_t field = *value >> 3;
  if (field == 0 || field > kMaxFieldNumber) {
    return fail(WireErrorKind::InvalidFieldNumber,
                "invalid protobuf field number {} in tag at offset {}; field numbers must be in "
                "1..={}",
                field, offset, kMaxFieldNumber);
  }
  return Tag{static_cast<std::uint32_t>(field), static_cast<WireType>(*value & 7)};
}

Result<std::uint64_t, WireError> ProtobufReader::read_varint_value() {
  const auto varint = read_uvarint(message_.subspan(position_));
  if (!varint) return fail(wire_error(varint.error()));
  position_ += varint->length;
  return varint->value;
}

Result<ByteSpan, WireError> ProtobufReader::read_len_delimited() {
  const auto length = read_varint_value();
  if (!length) return fail(length.error());
  return read_exactly(*length);
}

Result<std::string, WireError> ProtobufReader::read_string() {
  const std::size_t offset = position_;
  const auto bytes = read_len_delimited();
  if (!bytes) return fail(bytes.error());
  return text_field<std::string>(*bytes, offset);
}

Result<void, WireError> ProtobufReader::skip_field(WireType wire_type) {
  switch (wire_type) {
    case WireType::Varint: return discard(read_varint_value());
    case WireType::Fixed64: return discard(read_exactly(8));
    case WireType::LenDelimited: return discard(read_len_delimited());
    case WireType::Fixed32: return discard(read_exactly(4));
  }
  return fail(WireErrorKind::UnsupportedWireType, "unsupported wire type {} at offset {}",
              static_cast<unsigned>(wire_type), position_);
}

Result<ByteSpan, WireError> ProtobufReader::read_exactly(std::uint64_t length) {
  const std::size_t remaining = message_.size() - position_;
  if (length > remaining) {
    return fail(WireErrorKind::Truncated,
                "field at offset {} claims length {} but only {} bytes remain", position_, length,
                remaining);
  }
  const ByteSpan bytes = message_.subspan(position_, length);
  position_ += length;
  return bytes;
}

Result<std::string, WireError> Field::text() const {
  return text_field<std::string>(bytes, value_offset);
}

Result<std::string_view, WireError> Field::text_view() const {
  return text_field<std::string_view>(bytes, value_offset);
}

Result<std::optional<Field>, WireError> read_field(ProtobufReader& reader) {
  const std::size_t tag_offset = reader.position();
  const auto tag = reader.read_tag();
  if (!tag) return fail(tag.error());
  if (!*tag) return std::nullopt;

  Field field{**tag, tag_offset, reader.position(), 0, {}};
  if (field.wire_type == WireType::Varint) {
    const auto value = reader.read_varint_value();
    if (!value) return fail(value.error());
    field.varint = *value;
  } else if (field.wire_type == WireType::LenDelimited) {
    const auto bytes = reader.read_len_delimited();
    if (!bytes) return fail(bytes.error());
    field.bytes = *bytes;
  } else if (const auto skipped = reader.skip_field(field.wire_type); !skipped) {
    return fail(skipped.error());
  }
  return field;
}

void encode_varint_field(ByteVec& out, std::uint32_t field, std::uint64_t value) {
  write_tag(out, field, WireType::Varint);
  write_uvarint(value, out);
}

void encode_bytes_field(ByteVec& out, std::uint32_t field, ByteSpan value) {
  write_tag(out, field, WireType::LenDelimited);
  write_uvarint(value.size(), out);
  append(out, value);
}

}  // namespace corvane
