// Cuts an inbound stream into frames. Holds at most one frame and its prefix.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane::pubsub {

/// Only a frame that spans several chunks is copied.
class RpcReader {
 public:
  /// Takes the next frame off the front of `input` and returns its payload, which is valid until
  /// the next call. Without a whole frame it keeps all of `input` and returns nothing. After an
  /// error, whose text is the reason to report, the stream cannot be read on.
  Result<std::optional<ByteSpan>, std::string> next(ByteSpan& input);

  /// The bytes of an unfinished frame that it holds.
  std::size_t buffered() const { return partial_.size(); }

 private:
  void top_up(ByteSpan& input);

  ByteVec partial_;
  ByteVec whole_;  // backs the last payload, when that was put together here
};

}  // namespace corvane::pubsub
