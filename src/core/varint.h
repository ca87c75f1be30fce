// Unsigned LEB128 varints: at most ten bytes, minimal encodings only.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

inline constexpr std::size_t kMaxVarintLen = 10;

enum class VarintError : std::uint8_t { Truncated, Overflow, NotMinimal };

std::string_view to_string(VarintError error);

struct Varint {
  std::uint64_t value;
  std::size_t length;  // bytes that it occupied
};

struct VarintAndRemainder {
  std::uint64_t value;
  ByteSpan remainder;
};

Result<Varint, VarintError> read_uvarint(ByteSpan bytes);
Result<VarintAndRemainder, VarintError> read_uvarint_with_remainder(ByteSpan bytes);

void write_uvarint(std::uint64_t value, ByteVec& out);

/// The number of bytes that `write_uvarint` appends.
constexpr std::size_t uvarint_len(std::uint64_t value) {
  return (static_cast<std::size_t>(std::bit_width(value | 1)) + 6) / 7;
}

}  // namespace corvane
