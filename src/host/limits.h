// The host's overrides of the transports' limits. Nothing is checked here: each transport refuses
// what it cannot work with when it is built.
#pragma once

#include <cstdint>
#include <optional>

#include "core/time.h"
#include "protocol/yamux/config.h"
#include "transport/quic/limits.h"
#include "transport/tcp/config.h"

namespace corvane::host {

/// An override that can also lift the limit: absent, lifted (present and empty) or a value.
using LiftableOverride = std::optional<std::optional<std::uint64_t>>;

struct YamuxOverrides {
  std::optional<std::uint32_t> receive_window;
  std::optional<std::uint32_t> max_frame_len;
  std::optional<std::uint64_t> max_streams;
  std::optional<std::uint64_t> max_buffered_send;
  std::optional<std::uint64_t> max_total_buffered_send;
  std::optional<std::uint64_t> control_stream_reserve;
  std::optional<std::uint64_t> max_pending_control;
};

struct QuicLimitOverrides {
  std::optional<std::uint64_t> max_connections;
  std::optional<std::uint64_t> max_streams_per_connection;
  std::optional<std::uint64_t> max_pending_bytes_per_stream;
  std::optional<std::uint64_t> max_pending_connection_bytes;
  std::optional<std::uint64_t> control_stream_reserve_bytes;
  std::optional<std::uint64_t> max_pending_datagrams;
  std::optional<Millis> idle_timeout_ms;
  std::optional<bool> require_address_validation;
  std::optional<std::uint64_t> stream_receive_window;
  LiftableOverride connection_receive_window;
  std::optional<std::uint64_t> send_window;
  std::optional<Millis> webtransport_handshake_timeout_ms;
  std::optional<quic::CongestionController> congestion_controller;
  std::optional<std::uint32_t> packet_threshold;
  std::optional<float> time_threshold;
};

struct TcpLimitOverrides {
  std::optional<std::uint64_t> max_connections;
  LiftableOverride handshake_timeout_ms;
  std::optional<std::uint64_t> max_buffered_send;
  LiftableOverride send_stall_timeout_ms;
  YamuxOverrides yamux;
};

struct LimitOverrides {
  QuicLimitOverrides quic;
  TcpLimitOverrides tcp;
  YamuxOverrides circuit;
  std::optional<std::uint64_t> max_circuits;
};

struct ResolvedLimits {
  tcp::TcpConfig tcp;
  yamux::YamuxConfig circuit_yamux;
  quic::QuicLimits quic;
  std::uint64_t max_circuits;
};

/// The defaults with the overrides applied, leaving out those of a transport that will not listen.
ResolvedLimits resolve_limits(const LimitOverrides& overrides, bool quic_listen, bool tcp_listen);

template <class Setting, class Value>
void apply_override(Setting& setting, const std::optional<Value>& value) {
  if (value) setting = *value;
}

}  // namespace corvane::host
