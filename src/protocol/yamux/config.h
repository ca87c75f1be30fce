// The limits of a Yamux session, which bound the memory that a peer can make it hold.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/result.h"

namespace corvane::yamux {

/// The credit with which every stream starts in both directions, fixed by the protocol.
inline constexpr std::uint32_t kInitialWindow = 256 * 1024;

/// The limits of one session.
struct YamuxConfig {
  /// Streams that may exist at once. Those kept only for unacknowledged data count; local ones
  /// that wait for a slot do not.
  std::uint64_t max_streams = 256;
  /// Bytes queued for sending on one stream.
  std::uint64_t max_buffered_send = 256 * 1024;
  /// Bytes queued for sending on all streams together.
  std::uint64_t max_total_buffered_send = 4 * 1024 * 1024;
  /// The part of that total which only control streams may use.
  std::uint64_t control_stream_reserve = 256 * 1024;
  /// Control frames provoked by the peer that may wait unwritten.
  std::uint64_t max_pending_control = 1024;
  /// Receive credit per stream, and the largest data frame accepted.
  std::uint32_t receive_window = kInitialWindow;
  /// The largest payload of a data frame that this side sends.
  std::uint32_t max_frame_len = 16 * 1024;

  bool operator==(const YamuxConfig&) const = default;
};

/// Fails with the reason, a literal, why no session can run with these limits.
Result<void, std::string_view> validate(const YamuxConfig& config);

}  // namespace corvane::yamux
