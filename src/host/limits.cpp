#include "host/limits.h"

#include "core/saturating.h"
#include "services/nat/config.h"
#include "transport/circuit/circuit_limits.h"

namespace corvane::host {
namespace {

void apply_yamux(yamux::YamuxConfig& config, const YamuxOverrides& given) {
  apply_override(config.receive_window, given.receive_window);
  apply_override(config.max_frame_len, given.max_frame_len);
  apply_override(config.max_streams, given.max_streams);
  apply_override(config.max_buffered_send, given.max_buffered_send);
  apply_override(config.max_total_buffered_send, given.max_total_buffered_send);
  apply_override(config.control_stream_reserve, given.control_stream_reserve);
  apply_override(config.max_pending_control, given.max_pending_control);
}

void apply_quic(quic::QuicLimits& limits, const QuicLimitOverrides& given) {
  apply_override(limits.max_connections, given.max_connections);
  apply_override(limits.max_streams_per_connection, given.max_streams_per_connection);
  apply_override(limits.max_pending_bytes_per_stream, given.max_pending_bytes_per_stream);
  apply_override(limits.max_pending_connection_bytes, given.max_pending_connection_bytes);
  apply_override(limits.control_stream_reserve_bytes, given.control_stream_reserve_bytes);
  apply_override(limits.max_pending_datagrams, given.max_pending_datagrams);
  apply_override(limits.idle_timeout_ms, given.idle_timeout_ms);
  apply_override(limits.require_address_validation, given.require_address_validation);
  apply_override(limits.stream_receive_window, given.stream_receive_window);
  apply_override(limits.send_window, given.send_window);
  apply_override(limits.webtransport_handshake_timeout_ms, given.webtransport_handshake_timeout_ms);
  apply_override(limits.congestion_controller, given.congestion_controller);
  apply_override(limits.packet_threshold, given.packet_threshold);
  apply_override(limits.time_threshold, given.time_threshold);
  if (given.connection_receive_window) {
    limits.connection_receive_window = given.connection_receive_window->value_or(kMaxU64);
  }
}

void apply_tcp(tcp::TcpConfig& config, const TcpLimitOverrides& given) {
  apply_override(config.max_connections, given.max_connections);
  apply_override(config.handshake_timeout_ms, given.handshake_timeout_ms);
  apply_override(config.max_buffered_send, given.max_buffered_send);
  apply_override(config.send_stall_timeout_ms, given.send_stall_timeout_ms);
  apply_yamux(config.yamux, given.yamux);
}

}  // namespace

ResolvedLimits resolve_limits(const LimitOverrides& overrides, bool quic_listen, bool tcp_listen) {
  ResolvedLimits limits{
      .circuit_yamux = circuit::CircuitLimits().yamux,
      .max_circuits = overrides.max_circuits.value_or(nat::NatConfig().max_circuits),
  };
  if (quic_listen) apply_quic(limits.quic, overrides.quic);
  if (tcp_listen) apply_tcp(limits.tcp, overrides.tcp);
  apply_yamux(limits.circuit_yamux, overrides.circuit);
  return limits;
}

}  // namespace corvane::host
