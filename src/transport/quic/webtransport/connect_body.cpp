/*
 * Decodes the CONNECT stream in two layers: read_frames splits the bytes into frames, and on_data
 * splits DATA payloads into capsules, while a HEADERS frame counts as the trailers. Both decoders
 * keep their state between calls, so a frame or capsule may span several feeds. A close capsule
 * stops both loops, and what follows it is not parsed but sets has_overrun_. Limit capsules go to
 * the caller's FlowControl.
 */
#include "transport/quic/webtransport/connect_body.h"

#include <algorithm>

#include "protocol/http3/qpack.h"
#include "transport/quic/webtransport/request.h"

namespace corvane::quic {

using http3::Capsule;
using http3::Frame;

Lawful<> ConnectBody::feed(ByteSpan bytes, StreamEnd end, FlowControl& flow) {
  auto read = read_frames(bytes, flow);
  has_ended_ = !read || has_overrun_ || end != StreamEnd::Open;
  // A cut-off frame or capsule is an error only on a clean finish; any other end may come in the
  // middle of one.
  if (!read || has_overrun_ || end != StreamEnd::Finished) return read;

  if (!frames_.is_between_frames()) {
    return violation(http3::kFrameError, "the CONNECT stream ended mid-frame");
  }
  if (!capsules_.is_between_capsules()) {
    return violation(http3::kMessageError, "the CONNECT stream ended mid-capsule");
  }
  return {};
}

Lawful<> ConnectBody::read_frames(ByteSpan bytes, FlowControl& flow) {
  while (!bytes.empty() && !close_code_) {
    const auto frame = frames_.decode(bytes);
    if (!frame) return violation("CONNECT stream", frame.error());
    if (!frame->has_value()) break;
    if (auto handled = on_frame(**frame, flow); !handled) return handled;
  }
  // Keeps what on_data found: three bytes behind the close capsule in the same payload count even
  // when no further frame follows.
  has_overrun_ = has_overrun_ || !bytes.empty();
  return {};
}

Lawful<> ConnectBody::on_frame(const Frame& frame, FlowControl& flow) {
  if (has_trailers_) {
    return violation(http3::kFrameUnexpected, "CONNECT stream: a frame after the trailer section");
  }
  if (const auto* data = frame.as<Frame::Data>()) return on_data(data->payload, flow);
  if (const auto* headers = frame.as<Frame::Headers>()) return on_trailers(headers->field_section);
  return violation(http3::kFrameUnexpected, "CONNECT stream: {}", frame);
}

Lawful<> ConnectBody::on_data(ByteSpan payload, FlowControl& flow) {
  while (!payload.empty() && !close_code_) {
    const auto capsule = capsules_.decode(payload);
    if (!capsule) return violation("CONNECT stream", capsule.error());
    if (!capsule->has_value()) break;
    // Whatever is not a CloseSession is dereferenced as a Limit, so a new capsule kind needs its
    // own branch first.
    if (const auto* close = (*capsule)->as<Capsule::CloseSession>()) {
      close_code_ = close->code;
    } else if (auto raised = flow.raise(*(*capsule)->as<Capsule::Limit>()); !raised) {
      return raised;
    }
  }
  has_overrun_ = !payload.empty();
  return {};
}

Lawful<> ConnectBody::on_trailers(ByteSpan field_section) {
  has_trailers_ = true;
  const auto fields = http3::decode_field_section(field_section);
  if (!fields) return violation("CONNECT trailers", fields.error());
  // Pseudo-headers fail here too, as ':' is not a name character; an empty section passes.
  if (!std::ranges::all_of(*fields, valid_regular_field)) {
    return violation(http3::kMessageError, "CONNECT stream: a malformed trailer section");
  }
  return {};
}

}  // namespace corvane::quic
