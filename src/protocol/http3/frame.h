// HTTP/3 frames (RFC 9114) as a server receives and sends them.
//
// Memory: a decoder holds at most one HEADERS payload of 16 KiB.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "core/bytes.h"
#include "core/one_of.h"
#include "protocol/http3/error.h"
#include "protocol/http3/record_reader.h"
#include "protocol/http3/settings.h"

namespace corvane::http3 {

enum class FrameType : std::uint64_t {
  Data = 0x0,
  Headers = 0x1,
  CancelPush = 0x3,
  Settings = 0x4,
  GoAway = 0x7,
  MaxPushId = 0xd,
  WebTransportStream = 0x41,
};

struct FrameKinds {
  /// As much of a DATA frame as has arrived, borrowed from the input.
  struct Data {
    ByteSpan payload;
  };
  struct Headers {
    ByteVec field_section;
  };
  struct CancelPush {
    std::uint64_t id;
  };
  using Settings = http3::Settings;
  struct GoAway {
    std::uint64_t id;
  };
  struct MaxPushId {
    std::uint64_t id;
  };
  /// What follows on the stream is the application's, and not framed.
  struct WebTransportStream {
    std::uint64_t session_id;
  };

  using Variant =
      std::variant<Data, Headers, CancelPush, Settings, GoAway, MaxPushId, WebTransportStream>;
};
using Frame = OneOf<FrameKinds>;

/// For error texts. It shows the size of a payload, never its bytes.
std::string to_string(const Frame& frame);

/// Decodes the frames of one stream, skipping those of unknown types.
class FrameDecoder {
 public:
  /// Consumes the front of `input` up to the end of the next frame, or all of it.
  Decoded<Frame> decode(ByteSpan& input);

  /// How many bytes `decode` can be given without reaching past the end of a frame.
  std::uint64_t safe_read_len() const { return std::max<std::uint64_t>(record_.missing(), 1); }

  bool is_between_frames() const { return record_.is_between_records(); }

  /// Whether a frame other than SETTINGS, even a skipped one, is known to have come first.
  bool began_without_settings() const { return first_type_ && first_type_ != FrameType::Settings; }

 private:
  Decoded<Frame> decode_payload(FrameType type, std::uint64_t length, ByteSpan& input);

  RecordReader record_;
  std::optional<FrameType> first_type_;
};

void encode_frame(FrameType type, ByteSpan payload, ByteVec& out);

/// Appends what opens a bidirectional stream of a WebTransport session.
void encode_webtransport_bidi_header(std::uint64_t session_id, ByteVec& out);

}  // namespace corvane::http3
