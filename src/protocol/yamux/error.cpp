#include "protocol/yamux/error.h"

#include "core/format.h"

namespace corvane::yamux {

std::string to_string(const YamuxError& error) {
  using E = YamuxError;
  using fmt::format;
  return match(
      error,
      [](const E::UnsupportedVersion& e) {
        return format("unsupported Yamux version {}", e.version);
      },
      [](const E::UnknownFrameType& e) { return format("unknown Yamux frame type {}", e.type); },
      [](const E::InvalidFlags& e) {
        return format("invalid Yamux flags {:#06x} for {}", e.flags, e.frame_type);
      },
      [](const E::InvalidStreamId& e) {
        return format("invalid Yamux stream id {} for {}", e.stream, e.frame_type);
      },
      [](const E::FrameTooLarge& e) {
        return format("Yamux data frame length {} exceeds limit {}", e.length, e.max);
      },
      [](const E::Protocol& e) { return format("Yamux protocol error: {}", e.reason); },
      [](const E::ReceiveWindowExceeded& e) {
        return format("Yamux stream {} exceeded its receive window", e.stream);
      },
      [](const E::WindowOverflow& e) {
        return format("Yamux stream {} send window overflowed", e.stream);
      },
      [](const E::ControlReserveExhausted& e) {
        return format("Yamux control reserve of {} frames exhausted; peer is not reading", e.limit);
      },
      [](const E::KeepaliveTimeout&) {
        return std::string("Yamux keepalive timed out; the peer did not answer a ping");
      },
      [](const E::InvalidConfig& e) { return format("invalid Yamux configuration: {}", e.reason); },
      [](const E::AckExceedsDelivered& e) {
        return format("cannot acknowledge {} bytes on Yamux stream {}: only {} are unacknowledged",
                      e.acked, e.stream, e.unacked);
      },
      [](const E::StreamsExhausted&) { return std::string("Yamux stream IDs exhausted"); },
      [](const E::UnknownStream& e) { return format("unknown Yamux stream {}", e.stream); },
      [](const E::StreamWriteClosed& e) {
        return format("Yamux stream {} write side is closed", e.stream);
      },
      [](const E::Full& e) {
        return format("Yamux stream {} is full; {} bytes unsent", e.stream, e.unsent.size());
      },
      [](const E::SessionClosed&) { return std::string("Yamux session is closed"); },
      [](const E::Failed&) { return std::string("Yamux session has failed"); });
}

}  // namespace corvane::yamux
