// The limits on bytes that wait to be sent, per stream and per connection, with a part of the
// latter kept for control streams.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/saturating.h"

namespace corvane {

/// How many bytes may wait to be sent.
struct SendCaps {
  std::uint64_t per_stream = 0;
  std::uint64_t per_connection = 0;
  std::uint64_t control_reserve = 0;  // the part of `per_connection` kept for control streams

  /// How many more bytes a stream may queue now.
  constexpr std::uint64_t room(std::uint64_t stream_pending, std::uint64_t connection_pending,
                               bool is_control) const {
    return std::min(saturating_sub(per_stream, stream_pending),
                    saturating_sub(connection_cap(is_control), connection_pending));
  }

  /// The room at which a stream that was full is reported writable again.
  constexpr std::uint64_t writable_threshold(bool is_control) const {
    std::uint64_t base = std::min(connection_cap(is_control), per_stream);
    if (is_control && control_reserve != 0) base = std::min(base, control_reserve);
    return std::max<std::uint64_t>(base / 2, 1);
  }

  constexpr std::uint64_t connection_cap(bool is_control) const {
    return is_control ? per_connection : saturating_sub(per_connection, control_reserve);
  }
};

}  // namespace corvane
