// The limits of the QUIC transport, which bound what peers can make it hold, and their checks.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "core/time.h"
#include "transport/quic/engine/settings.h"
#include "transport/quic/tls/bind_error.h"

namespace corvane::quic {

/// What bounds the QUIC transport's memory and tunes its connections.
struct QuicLimits {
  /// Counts closed connections too, while received bytes of theirs are unacknowledged.
  std::uint64_t max_connections = 1024;
  /// Concurrent streams in each direction of opening.
  std::uint64_t max_streams_per_connection = 128;
  /// Written bytes that may wait for flow control, per stream and per connection.
  std::uint64_t max_pending_bytes_per_stream = 256 * 1024;
  std::uint64_t max_pending_connection_bytes = 1024 * 1024;
  /// The part of `max_pending_connection_bytes` that only control streams may use.
  std::uint64_t control_stream_reserve_bytes = 256 * 1024;
  /// Datagrams that may wait for the kernel, per socket.
  std::uint64_t max_pending_datagrams = 1024;
  /// A keep-alive is sent after half of it.
  Millis idle_timeout_ms = 30'000;
  std::uint64_t stream_receive_window = 1'250'000;
  std::uint64_t connection_receive_window = kMaxU64;
  /// Bytes that a connection keeps until the peer acknowledges them.
  std::uint64_t send_window = 10'000'000;
  Millis webtransport_handshake_timeout_ms = 10'000;
  /// A packet is lost once one sent this many packets later is acknowledged,
  std::uint32_t packet_threshold = 3;
  /// or once a later one is acknowledged and this many round trips have passed.
  float time_threshold = 1.125F;
  CongestionController congestion_controller = CongestionController::Cubic;
  /// Whether a new peer must first answer a Retry from its address.
  bool require_address_validation = true;

  bool operator==(const QuicLimits&) const = default;
};

/// Checks the limits and turns them into the engine's settings. `boost` widens the first flight
/// so that a handshake with post-quantum certificates fits into it.
Result<TransportSettings, QuicBindError> transport_config(const QuicLimits& limits, bool boost);

}  // namespace corvane::quic
