// The framing of a Noise channel on its byte stream. Memory: at most one incomplete message of
// 64 KiB.
#pragma once

#include <cstddef>
#include <optional>

#include "core/bytes.h"

namespace corvane::noise {

/// Every message on the byte stream follows its length, in two big-endian bytes.
inline constexpr std::size_t kPrefixLen = 2;
inline constexpr std::size_t kMaxMessageLen = 65535;

/// Splits a byte stream into messages. Copies only a message that straddles two inputs, and holds
/// no memory between messages.
class FrameDecoder {
 public:
  /// Consumes `input` up to the end of the next message; nothing when it runs out first. The result
  /// is borrowed until the next call.
  std::optional<ByteSpan> next_frame(ByteSpan& input);

  /// Whether the message that `next_frame` returned lies in the decoder's own buffer, because it
  /// straddled two inputs, rather than in the input.
  bool holds_frame() const { return !partial_.empty(); }

 private:
  ByteVec partial_;  // with its prefix
};

}  // namespace corvane::noise
