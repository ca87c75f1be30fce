/*
 * Decodes and encodes field sections with the static table and literals alone, and checks the
 * peer's decoder stream. A `Form` describes one kind of first byte; the integer functions build on
 * it, strings on integers, and fields on both. The decoding helpers advance `input` as they go and
 * return nothing on failure, which `decode_field_section` turns into a single error.
 * `DecoderStreamReader` instead works byte by byte, since its input may be cut anywhere.
 */
#include "protocol/http3/qpack.h"

#include <algorithm>
#include <optional>

#include "protocol/http3/huffman.h"
#include "protocol/http3/static_table.h"

namespace corvane::http3 {
namespace {

constexpr std::size_t kMaxFields = 64;
constexpr std::size_t kMaxSectionSize = 8192;
constexpr std::size_t kFieldOverhead = 32;

constexpr std::uint8_t kMaxContinuations = 9;  // of an integer, which so stays below 2^64
constexpr std::uint8_t kContinues = 0x80;

/// A first byte whose low `prefix_bits` begin an integer, and whose bits under `mask` are
/// `pattern`.
struct Form {
  std::uint8_t pattern;
  std::uint8_t mask;
  unsigned prefix_bits;

  // A mask of 0 accepts any first byte.
  bool begins(ByteSpan input) const { return !input.empty() && (input[0] & mask) == pattern; }
  std::uint8_t prefix_max() const { return static_cast<std::uint8_t>((1U << prefix_bits) - 1); }
};

constexpr Form kRequiredInsertCount{0x00, 0x00, 8};
constexpr Form kPositiveDeltaBase{0x00, 0x80, 7};
constexpr Form kStaticField{0xc0, 0xc0, 6};
// The mask leaves out bit 0x20, so 0x5f and 0x7f both begin this form. References to a dynamic
// table match neither this form nor its two neighbours, which is how they come to be refused.
constexpr Form kStaticName{0x50, 0xd0, 4};
constexpr Form kLiteralName{0x20, 0xe0, 3};
constexpr Form kValue{0x00, 0x00, 7};
constexpr Form kStreamCancellation{0x40, 0xc0, 6};

// For `kStaticField`, 0xff 0x07 is 63 + 7 = 70. `input` moves only on success.
std::optional<std::uint64_t> decode_int(Form form, ByteSpan& input) {
  if (!form.begins(input)) return std::nullopt;
  std::uint64_t value = input[0] & form.prefix_max();
  std::size_t len = 1;
  for (bool more = value == form.prefix_max(); more; ++len) {
    // Nine continuations add at most 2^63 - 1 to a prefix of at most 255, so the sum cannot wrap.
    if (len == input.size() || len > kMaxContinuations) return std::nullopt;
    value += std::uint64_t{input[len] & 0x7fU} << 7 * (len - 1);
    more = (input[len] & kContinues) != 0;
  }
  input = input.subspan(len);
  return value;
}

void encode_int(Form form, std::uint64_t value, ByteVec& out) {
  // A value equal to `prefix_max()` takes the long form, because a full prefix itself announces
  // more bytes: as a static field, 63 becomes 0xff 0x00.
  if (value < form.prefix_max())
    return out.push_back(form.pattern | static_cast<std::uint8_t>(value));
  out.push_back(form.pattern | form.prefix_max());
  for (value -= form.prefix_max(); value >= kContinues; value >>= 7) {
    // The cast keeps eight bits, but the eighth is the flag and is set anyway.
    out.push_back(kContinues | static_cast<std::uint8_t>(value));
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

/// The bit above the length's prefix marks Huffman coding.
std::optional<std::string> decode_string(Form form, ByteSpan& input) {
  // Read first, because `decode_int` moves `input` past this byte.
  const bool is_huffman = !input.empty() && (input[0] >> form.prefix_bits & 1) != 0;
  const auto len = decode_int(form, input);
  if (!len || *len > input.size()) return std::nullopt;
  const ByteSpan bytes = input.first(*len);
  input = input.subspan(*len);
  // Huffman coding can expand, as its shortest codes have 5 bits, so its output is capped here. A
  // plain string is no longer than the input and meets the size check of the section.
  return is_huffman ? huffman_decode(bytes, kMaxSectionSize) : std::string(as_text(bytes));
}

void encode_string(Form form, std::string_view text, ByteVec& out) {
  encode_int(form, text.size(), out);
  append(out, as_bytes(text));
}

const StaticField* decode_index(Form form, ByteSpan& input) {
  const auto index = decode_int(form, input);
  return index && *index < kStaticTable.size() ? &kStaticTable[*index] : nullptr;
}

std::optional<std::string> decode_name(ByteSpan& input) {
  if (kLiteralName.begins(input)) return decode_string(kLiteralName, input);
  const StaticField* entry = decode_index(kStaticName, input);
  if (entry == nullptr) return std::nullopt;
  return std::string(entry->name);
}

std::optional<Field> decode_field(ByteSpan& input) {
  if (kStaticField.begins(input)) {
    const StaticField* entry = decode_index(kStaticField, input);
    if (entry == nullptr) return std::nullopt;
    return Field{std::string(entry->name), std::string(entry->value)};
  }
  auto name = decode_name(input);
  if (!name) return std::nullopt;
  auto value = decode_string(kValue, input);
  if (!value) return std::nullopt;
  return Field{*std::move(name), *std::move(value)};
}

void encode_field(const Field& field, ByteVec& out) {
  const auto index_of = [](const StaticField* entry) {
    return static_cast<std::uint64_t>(entry - kStaticTable.begin());
  };
  // An exact match sends an index alone, a match of the name sends an index and a literal value,
  // and otherwise both strings are literal.
  const auto* exact = std::ranges::find_if(kStaticTable, [&](const StaticField& entry) {
    return entry.name == field.name && entry.value == field.value;
  });
  if (exact != kStaticTable.end()) return encode_int(kStaticField, index_of(exact), out);

  const auto* named = std::ranges::find(kStaticTable, field.name, &StaticField::name);
  if (named != kStaticTable.end()) {
    encode_int(kStaticName, index_of(named), out);
  } else {
    encode_string(kLiteralName, field.name, out);
  }
  encode_string(kValue, field.value, out);
}

}  // namespace

Result<std::vector<Field>, CodecError> decode_field_section(ByteSpan section) {
  const auto failed = fail(CodecError::QpackDecompressionFailed);
  // A missing integer also compares unequal to 0, so an empty section is refused here.
  if (decode_int(kRequiredInsertCount, section) != 0U) return failed;
  // Only the sign and the form are judged; the value would matter to dynamic references alone.
  if (!decode_int(kPositiveDeltaBase, section)) return failed;

  std::vector<Field> fields;
  for (std::size_t size = 0; !section.empty();) {
    auto field = decode_field(section);
    if (!field || fields.size() == kMaxFields) return failed;
    // `:method` with `GET` counts 7 + 3 + 32 = 42.
    size += field->name.size() + field->value.size() + kFieldOverhead;
    if (size > kMaxSectionSize) return failed;
    fields.push_back(*std::move(field));
  }
  return fields;
}

void encode_field_section(std::span<const Field> fields, ByteVec& out) {
  encode_int(kRequiredInsertCount, 0, out);
  encode_int(kPositiveDeltaBase, 0, out);
  for (const Field& field : fields) encode_field(field, out);
}

Result<void, CodecError> DecoderStreamReader::feed(ByteSpan bytes) {
  for (; !bytes.empty(); bytes = bytes.subspan(1)) {
    if (allowed_continuations_ == 0) {
      if (!kStreamCancellation.begins(bytes)) return fail(CodecError::InvalidDecoderInstruction);
      const std::uint8_t all_ones = kStreamCancellation.prefix_max();
      // A full prefix means that the number goes on in later bytes, as in 0x7f 0x05, perhaps in
      // the next call. The number itself is not kept.
      if ((bytes[0] & all_ones) == all_ones) allowed_continuations_ = kMaxContinuations;
    } else if ((bytes[0] & kContinues) == 0) {
      allowed_continuations_ = 0;
    } else if (--allowed_continuations_ == 0) {
      // The ninth continuation byte must be the last, the same bound as in `decode_int`.
      return fail(CodecError::InvalidDecoderInstruction);
    }
  }
  return {};
}

}  // namespace corvane::http3
