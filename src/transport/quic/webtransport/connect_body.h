// What a client sends on its CONNECT stream after the request: capsules in DATA frames, perhaps
// trailers, and the end, which ends the session.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "protocol/http3/capsule.h"
#include "protocol/http3/frame.h"
#include "transport/quic/engine/streams.h"
#include "transport/quic/webtransport/flow_control.h"
#include "transport/quic/webtransport/violation.h"

namespace corvane::quic {

/// It must not be fed once it has ended, which a violation also makes it.
class ConnectBody {
 public:
  /// `frames` has just given the request's HEADERS.
  explicit ConnectBody(http3::FrameDecoder frames) : frames_(std::move(frames)) {}

  /// Passes new limits on to `flow`.
  Lawful<> feed(ByteSpan bytes, StreamEnd end, FlowControl& flow);

  /// The session's close code, once the client has sent one or ended the stream.
  std::optional<std::uint32_t> close_code() const {
    return has_ended_ ? close_code_.value_or(0) : close_code_;
  }

  /// Whether bytes followed the close capsule. The stream is then to be refused, and has ended.
  bool has_overrun() const { return has_overrun_; }
  bool has_ended() const { return has_ended_; }

 private:
  Lawful<> read_frames(ByteSpan bytes, FlowControl& flow);
  Lawful<> on_frame(const http3::Frame& frame, FlowControl& flow);
  Lawful<> on_data(ByteSpan payload, FlowControl& flow);
  Lawful<> on_trailers(ByteSpan field_section);

  http3::FrameDecoder frames_;
  http3::CapsuleDecoder capsules_;
  std::optional<std::uint32_t> close_code_;
  bool has_trailers_ = false;
  bool has_overrun_ = false;
  bool has_ended_ = false;
};

}  // namespace corvane::quic
