// The QUIC engine's units and the settings of one connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/time.h"
#include "protocol/http3/varint.h"

namespace corvane::quic {

/// A duration, or an instant on a monotonic clock. Round trips are far shorter than `Millis`.
using Nanos = std::uint64_t;
inline constexpr Nanos kNanosPerMilli = 1'000'000;

/// The largest number that QUIC can encode.
using http3::kMaxVarint;

/// The largest UDP payload that peers are told they may send: an IPv4 packet of 1500 bytes.
inline constexpr std::size_t kMaxUdpPayload = 1472;

/// The first bit of a packet that has a long header; short headers clear it.
inline constexpr std::uint8_t kLongHeaderBit = 0x80;

enum class CongestionController : std::uint8_t { Cubic, NewReno, Bbr };

/// Every value is usable: what QUIC cannot express is cut to the largest that it can.
struct TransportSettings {
  Millis idle_timeout_ms = 0;
  Millis keep_alive_ms = 0;
  /// Streams that the peer may have open at once.
  std::uint64_t max_bidi_streams = 0;
  std::uint64_t max_uni_streams = 0;
  std::uint64_t stream_receive_window = 0;
  std::uint64_t connection_receive_window = 0;
  /// Bytes kept until the peer acknowledges them, over all streams.
  std::uint64_t send_window = 0;
  /// Offers the DATAGRAM extension unless 0. Received datagrams are discarded.
  std::uint64_t max_datagram_frame_size = 0;
  std::uint32_t packet_threshold = 0;
  float time_threshold = 0;
  CongestionController congestion_controller = CongestionController::Cubic;
  /// In bytes; RFC 9002's when absent.
  std::optional<std::uint64_t> initial_window;
};

}  // namespace corvane::quic
