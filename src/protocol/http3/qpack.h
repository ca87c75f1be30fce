// QPACK (RFC 9204) without a dynamic table: we announce a capacity of 0, and refuse whatever refers
// to one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "protocol/http3/error.h"

namespace corvane::http3 {

struct Field {
  std::string name;
  std::string value;

  bool operator==(const Field&) const = default;
};

/// Accepts at most 64 fields and 8192 bytes, counting 32 for each field besides its strings.
Result<std::vector<Field>, CodecError> decode_field_section(ByteSpan section);

/// Uses the static table where it can, and no Huffman coding.
void encode_field_section(std::span<const Field> fields, ByteVec& out);

/// Reads the peer's decoder stream, on which only Stream Cancellation can rightly come.
class DecoderStreamReader {
 public:
  Result<void, CodecError> feed(ByteSpan bytes);

 private:
  std::uint8_t allowed_continuations_ = 0;  // 0 between instructions
};

}  // namespace corvane::http3
