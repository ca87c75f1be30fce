// QUIC's variable-length integers (RFC 9000, section 16).
#pragma once

#include <cstdint>
#include <optional>

#include "core/bytes.h"

namespace corvane::http3 {

inline constexpr std::uint64_t kMaxVarint = (std::uint64_t{1} << 62) - 1;
inline constexpr std::size_t kMaxVarintLen = 8;

/// Appends the shortest form of `value`, which must not exceed `kMaxVarint`.
void write_varint(std::uint64_t value, ByteVec& out);

/// Reads integers, of any length, that may arrive in pieces.
class VarintReader {
 public:
  /// Consumes the front of `input` up to the end of one integer; nothing while that is incomplete.
  std::optional<std::uint64_t> read(ByteSpan& input);

  bool is_idle() const { return missing_ == 0; }

 private:
  std::uint64_t value_ = 0;
  std::uint8_t missing_ = 0;
};

/// The integer that fills `bytes` exactly.
std::optional<std::uint64_t> read_sole_varint(ByteSpan bytes);

/// Appends a type, a length and a payload: the layout of both frames and capsules.
void write_record(std::uint64_t type, ByteSpan payload, ByteVec& out);

}  // namespace corvane::http3
