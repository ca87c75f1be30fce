/*
 * Turns the transport's limits into the engine's settings, or into an error that names one limit
 * and what it must be. `transport_config` first runs the limits past a table of rules and derives
 * settings only once all of them hold. Limits that the engine's settings do not carry, such as
 * those on pending writes, are checked here as well.
 */
#include "transport/quic/limits.h"

#include <algorithm>
#include <string_view>

namespace corvane::quic {
namespace {

constexpr std::uint64_t kBoostedInitialWindow = 36'000;
constexpr std::uint64_t kBbrInitialWindow = 240'000;

// Reports the first rule that fails, in table order. `idle_timeout_ms` has two rows because it has
// two bounds. A NaN `time_threshold` fails both of its comparisons and is refused.
// `connection_receive_window` has no upper bound here: its default, `kMaxU64`, is above
// `kMaxVarint`, and `transport_config` clamps it.
Result<void, QuicBindError> validate(const QuicLimits& limits) {
  constexpr std::string_view kPositive = "must be greater than zero";
  constexpr std::string_view kTooLarge = "is too large for QUIC";
  const struct {
    std::string_view field;
    bool holds;
    std::string_view reason;
  } rules[] = {
      {"max_pending_datagrams", limits.max_pending_datagrams > 0, kPositive},
      {"max_pending_bytes_per_stream", limits.max_pending_bytes_per_stream > 0, kPositive},
      {"control_stream_reserve_bytes",
       limits.control_stream_reserve_bytes < limits.max_pending_connection_bytes,
       "must be less than max_pending_connection_bytes"},
      {"idle_timeout_ms", limits.idle_timeout_ms > 0, kPositive},
      {"webtransport_handshake_timeout_ms", limits.webtransport_handshake_timeout_ms > 0,
       kPositive},
      {"stream_receive_window", limits.stream_receive_window > 0, kPositive},
      {"connection_receive_window", limits.connection_receive_window > 0, kPositive},
      {"send_window", limits.send_window > 0, kPositive},
      {"packet_threshold", limits.packet_threshold >= 3, "must be at least 3"},
      {"time_threshold", limits.time_threshold >= 1.0F && limits.time_threshold <= 10.0F,
       "must be between 1.0 and 10.0"},
      {"max_streams_per_connection", limits.max_streams_per_connection <= kMaxVarint, kTooLarge},
      {"idle_timeout_ms", limits.idle_timeout_ms <= kMaxVarint, kTooLarge},
      {"stream_receive_window", limits.stream_receive_window <= kMaxVarint, kTooLarge},
  };
  for (const auto& rule : rules) {
    if (!rule.holds) {
      return fail(QuicBindErrorKind::Limits, "QuicLimits::{} {}", rule.field, rule.reason);
    }
  }
  return {};
}

// BBR's window applies whether or not `boost` is set. Without either, the empty result leaves the
// choice to the engine.
std::optional<std::uint64_t> initial_window(CongestionController controller, bool boost) {
  if (controller == CongestionController::Bbr) return kBbrInitialWindow;
  if (boost) return kBoostedInitialWindow;
  return std::nullopt;
}

}  // namespace

Result<TransportSettings, QuicBindError> transport_config(const QuicLimits& limits, bool boost) {
  if (auto valid = validate(limits); !valid) return fail(std::move(valid).error());
  // The keep-alive is half the idle timeout but at least 1 ms: 30'000 gives 15'000, and 1 is
  // raised to 2 and gives 1, where plain halving would give 0.
  return TransportSettings{
      .idle_timeout_ms = limits.idle_timeout_ms,
      .keep_alive_ms = std::max<Millis>(limits.idle_timeout_ms, 2) / 2,
      .max_bidi_streams = limits.max_streams_per_connection,
      .stream_receive_window = limits.stream_receive_window,
      .connection_receive_window = std::min(limits.connection_receive_window, kMaxVarint),
      .send_window = limits.send_window,
      .packet_threshold = limits.packet_threshold,
      .time_threshold = limits.time_threshold,
      .congestion_controller = limits.congestion_controller,
      .initial_window = initial_window(limits.congestion_controller, boost),
  };
}

}  // namespace corvane::quic
