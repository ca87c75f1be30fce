#include "protocol/yamux/config.h"

namespace corvane::yamux {

Result<void, std::string_view> validate(const YamuxConfig& config) {
  if (config.receive_window < kInitialWindow) {
    return fail("receive_window is below Yamux's initial 256 KiB credit");
  }
  if (config.max_frame_len == 0) return fail("max_frame_len must be greater than zero");
  if (config.max_buffered_send == 0) return fail("max_buffered_send must be greater than zero");
  if (config.max_total_buffered_send == 0) {
    return fail("max_total_buffered_send must be greater than zero");
  }
  if (config.max_total_buffered_send <= config.control_stream_reserve) {
    return fail("max_total_buffered_send must be greater than control_stream_reserve");
  }
  return {};
}

}  // namespace corvane::yamux
