/*
 * Reads the unidirectional streams that an HTTP/3 client opens. The header gives a stream its
 * type, and later bytes go by that type to the control frame decoder or the QPACK decoder; streams
 * that are not kept are stopped and forgotten. The types seen, the settings and the push limit are
 * shared by all the streams. read() expects the stream to be in streams_ already.
 */
#include "transport/quic/webtransport/client_uni_streams.h"

#include <utility>

namespace corvane::quic {

using http3::Frame;

Lawful<> ClientUniStreams::read(StreamId id) {
  Stream& stream = streams_.at(id);
  const StreamRead received = engine_.read(id);
  ByteSpan bytes = received.data.span();
  const bool has_ended = received.end != StreamEnd::Open;

  if (!stream.type) {
    const auto header = stream.header.decode(bytes);
    // An incomplete header waits for more bytes, unless the stream has ended; then it counts as
    // not admitted and is dropped without a violation.
    if (!header && !has_ended) return {};
    const auto admitted = header ? admit(*header) : false;
    if (!admitted) return fail(admitted.error());
    if (!*admitted) {
      engine_.stop(id, http3::kStreamCreationError);
      streams_.erase(id);
      return {};
    }
    stream.type = header->type;
  }
  // Bytes are handled before the end is judged, so a fault in the last of them is the one
  // reported. Only Control and the two QPACK types get this far, and none of them may close.
  if (auto handled = on_bytes(*stream.type, bytes); !handled || !has_ended) return handled;
  return violation(http3::kClosedCriticalStream, "the client closed a critical HTTP/3 stream");
}

// True keeps the stream, false drops it alone, and a violation is an error of the client's. A
// WebTransport stream with a proper session id, or a type not listed, gives false.
Lawful<bool> ClientUniStreams::admit(const http3::UniStreamHeader& header) {
  const auto only_once = [&](std::string_view name) -> Lawful<bool> {
    if (seen_types_.insert(header.type).second) return true;
    return violation(http3::kStreamCreationError, "a second {} stream", name);
  };
  switch (header.type) {
    case Type::Control: return only_once("Control");
    case Type::QpackEncoder: return only_once("QpackEncoder");
    case Type::QpackDecoder: return only_once("QpackDecoder");
    case Type::Push:
      return violation(http3::kStreamCreationError, "the client opened a push stream");
    case Type::WebTransport:
      if (is_session_id(header.session_id)) break;
      return violation(http3::kIdError, "a uni stream named session {}, not a request stream id",
                       header.session_id);
  }
  return false;
}

Lawful<> ClientUniStreams::on_bytes(Type type, ByteSpan bytes) {
  // An encoder stream may be opened and stay silent; without this return, a read that held only
  // its header would be refused below.
  if (bytes.empty()) return {};
  if (type == Type::Control) return on_control_bytes(bytes);
  if (type == Type::QpackEncoder) {
    return violation(http3::kQpackEncoderStreamError,
                     "QPACK encoder instruction with a zero table capacity");
  }
  if (const auto fed = qpack_decoder_.feed(bytes); !fed) {
    return violation("QPACK decoder stream", fed.error());
  }
  return {};
}

Lawful<> ClientUniStreams::on_control_bytes(ByteSpan bytes) {
  while (!bytes.empty()) {
    auto frame = control_frames_.decode(bytes);
    if (!frame) return violation("control stream", frame.error());
    // Asked before the test for an incomplete frame, so a wrong start can be refused without
    // waiting for the rest of that frame.
    if (control_frames_.began_without_settings()) {
      return violation(http3::kMissingSettings,
                       "the client's control stream did not start with SETTINGS");
    }
    if (!frame->has_value()) break;
    if (auto handled = on_control_frame(**std::move(frame)); !handled) return handled;
  }
  return {};
}

Lawful<> ClientUniStreams::on_control_frame(Frame frame) {
  // A second SETTINGS fails this test and falls through to the unexpected-frame violation at the
  // end.
  if (auto* settings = frame.as<Frame::Settings>(); settings != nullptr && !settings_) {
    return on_settings(std::move(*settings));
  }
  if (frame.is<Frame::GoAway>()) {
    is_going_away_ = true;
    return {};
  }
  if (frame.is<Frame::CancelPush>()) {
    return violation(http3::kIdError, "CANCEL_PUSH for a push never promised");
  }
  if (const auto* limit = frame.as<Frame::MaxPushId>()) {
    // The limit may be repeated but not lowered: after 5, another 5 is fine and 4 is refused.
    if (limit->id < max_push_id_) return violation(http3::kIdError, "a smaller MAX_PUSH_ID");
    max_push_id_ = limit->id;
    return {};
  }
  return violation(http3::kFrameUnexpected, "unexpected frame on the control stream: {}", frame);
}

Lawful<> ClientUniStreams::on_settings(http3::Settings settings) {
  namespace setting = http3::setting;
  for (const std::uint64_t id :
       {setting::kEnableWebTransport, setting::kEnableConnectProtocol, setting::kH3Datagram}) {
    if (settings.get(id) > 1) {
      return violation(http3::kSettingsError, "boolean setting {:#x} is neither 0 nor 1", id);
    }
  }
  // Stored only once the boolean settings have passed, so settings_ never holds a refused set.
  settings_ = std::move(settings);
  return {};
}

}  // namespace corvane::quic
