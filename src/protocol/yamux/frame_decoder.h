// The framing of a Yamux session on its byte stream. Memory: at most one incomplete frame, of at
// most `max_data_len` payload bytes.
#pragma once

#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "core/result.h"
#include "protocol/yamux/error.h"
#include "protocol/yamux/frame.h"

namespace corvane::yamux {

/// Splits a byte stream into valid frames. Holds at most one incomplete frame, and no memory
/// between frames. After an error it must not be used again.
class FrameDecoder {
 public:
  explicit FrameDecoder(std::uint32_t max_data_len) : max_data_len_(max_data_len) {}

  /// Consumes `input` up to the end of the next frame; nothing when it runs out first. A payload
  /// that lies within one input is a slice of it.
  Result<std::optional<Frame>, YamuxError> next_frame(Bytes& input);

  /// Forgets an incomplete frame.
  void clear() { *this = FrameDecoder(max_data_len_); }

 private:
  bool fill_header(Bytes& input);
  Result<Frame, YamuxError> parse_header() const;
  std::optional<Bytes> take_payload(Bytes& input, std::size_t length);

  std::uint32_t max_data_len_;
  EncodedHeader header_{};
  std::size_t header_len_ = 0;
  ByteVec partial_payload_;  // a copy, so that a trickle of small pieces pins no large buffers
};

}  // namespace corvane::yamux
