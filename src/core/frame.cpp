#include "core/frame.h"

namespace corvane {

ByteVec encode_frame(ByteSpan payload) {
  ByteVec frame;
  frame.reserve(uvarint_len(payload.size()) + payload.size());
  write_uvarint(payload.size(), frame);
  append(frame, payload);
  return frame;
}

FrameDecode decode_frame(ByteSpan bytes, std::uint64_t max) {
  const auto prefix = read_uvarint(bytes);
  if (!prefix) {
    if (prefix.error() == VarintError::Truncated) return FrameDecode::Incomplete{};
    return FrameDecode::Varint{prefix.error()};
  }
  const auto [length, prefix_length] = *prefix;
  if (length > max) return FrameDecode::TooLarge{length};
  if (length > bytes.size() - prefix_length) return FrameDecode::Incomplete{};
  return FrameDecode::Complete{prefix_length + length, bytes.subspan(prefix_length, length)};
}

}  // namespace corvane
