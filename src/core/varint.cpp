/*
 * Reads and writes integers seven bits a byte, lowest bits first, the top bit saying that more
 * follow. The reader accepts only the form that the writer produces.
 */
#include "core/varint.h"

namespace corvane {

std::string_view to_string(VarintError error) {
  switch (error) {
    case VarintError::Truncated: return "buffer ended before varint terminated";
    case VarintError::Overflow: return "varint overflows u64";
    case VarintError::NotMinimal: return "varint is not minimally encoded";
  }
  broken_invariant("unknown varint error");
}

Result<Varint, VarintError> read_uvarint(ByteSpan bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint64_t byte = bytes[i];
    // The tenth byte lands at bit 63, so one bit fits; a continuation bit is refused here too.
    if (i == kMaxVarintLen - 1 && byte > 1) return fail(VarintError::Overflow);
    value |= (byte & 0x7f) << (7 * i);
    if (byte >= 0x80) continue;
    // A last byte of zero adds nothing: 80 00 would be a second form of 0.
    if (byte == 0 && i > 0) return fail(VarintError::NotMinimal);
    return Varint{value, i + 1};
  }
  return fail(VarintError::Truncated);
}

Result<VarintAndRemainder, VarintError> read_uvarint_with_remainder(ByteSpan bytes) {
  const auto varint = read_uvarint(bytes);
  if (!varint) return fail(varint.error());
  return VarintAndRemainder{varint->value, bytes.subspan(varint->length)};
}

void write_uvarint(std::uint64_t value, ByteVec& out) {
  // 300 becomes AC 02.
  for (; value >= 0x80; value >>= 7) out.push_back(static_cast<std::uint8_t>(value | 0x80));
  out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace corvane
