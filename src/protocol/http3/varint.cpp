/*
 * Writes and reads QUIC integers, whose first two bits give their length, and writes the records
 * built from them. `VarintReader` keeps a partly read integer between calls.
 */
#include "protocol/http3/varint.h"

#include "core/endian.h"
#include "core/result.h"

namespace corvane::http3 {

void write_varint(std::uint64_t value, ByteVec& out) {
  // A larger value would run into the two length bits.
  if (value > kMaxVarint) broken_invariant("a QUIC integer has 62 bits");
  if (value < 1U << 6) {
    out.push_back(static_cast<std::uint8_t>(value));
  } else if (value < 1U << 14) {
    // 300 is 0x012c and becomes 0x412c.
    append_be(static_cast<std::uint16_t>(value | 0x4000), out);
  } else if (value < 1U << 30) {
    append_be(static_cast<std::uint32_t>(value | 0x8000'0000), out);
  } else {
    append_be(value | 0xc000'0000'0000'0000, out);
  }
}

std::optional<std::uint64_t> VarintReader::read(ByteSpan& input) {
  while (!input.empty()) {
    const std::uint8_t byte = input.front();
    input = input.subspan(1);
    if (is_idle()) {
      // Counts this byte too, so a one-byte integer is returned in the same turn. 0x41 gives 2
      // bytes and a value of 1; 0x2c then makes it 0x012c, or 300.
      missing_ = static_cast<std::uint8_t>(1U << (byte >> 6));
      value_ = byte & 0x3fU;
    } else {
      value_ = value_ << 8 | byte;
    }
    if (--missing_ == 0) return value_;
  }
  return std::nullopt;
}

std::optional<std::uint64_t> read_sole_varint(ByteSpan bytes) {
  const auto value = VarintReader().read(bytes);
  // Refuses a cut-off integer as well as bytes left over after it.
  return bytes.empty() ? value : std::nullopt;
}

void write_record(std::uint64_t type, ByteSpan payload, ByteVec& out) {
  write_varint(type, out);
  write_varint(payload.size(), out);
  append(out, payload);
}

}  // namespace corvane::http3
