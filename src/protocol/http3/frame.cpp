/*
 * Decodes HTTP/3 frames from input that arrives in pieces, and encodes them.
 * `FrameDecoder::decode` reads a type and a length through `record_`, then `decode_payload` acts
 * on the type; a frame cut short leaves its progress in `record_` for the next call. DATA is
 * handed on piece by piece, the other known payloads are collected whole, and unknown ones are
 * dropped.
 */
#include "protocol/http3/frame.h"

#include <utility>

#include "protocol/http3/varint.h"

namespace corvane::http3 {
namespace {

// Compared with the announced length before any payload is collected, so it bounds what the
// decoder buffers.
constexpr std::uint64_t kMaxHeadersLen = 16384;
constexpr std::uint64_t kMaxSettingsLen = 4096;

/// The frames that only HTTP/2 has, and PUSH_PROMISE, which only a server sends.
bool is_forbidden(std::uint64_t type) {
  return type == 0x2 || type == 0x5 || type == 0x6 || type == 0x8 || type == 0x9;
}

template <class IdFrame>
Decoded<Frame> decode_id_frame(RecordReader& record, std::uint64_t length, ByteSpan& input) {
  if (length > kMaxVarintLen) return fail(CodecError::MalformedFrame);
  const auto payload = record.collect_payload(input);
  if (!payload) return std::nullopt;
  // Nothing for an empty payload, a cut-off integer or bytes left over after it.
  const auto id = read_sole_varint(*payload);
  if (!id) return fail(CodecError::MalformedFrame);
  return IdFrame{*id};
}

}  // namespace

std::string to_string(const Frame& frame) {
  return match(
      frame, [](const Frame::Data& f) { return fmt::format("Data({} bytes)", f.payload.size()); },
      [](const Frame::Headers& f) {
        return fmt::format("Headers({} bytes)", f.field_section.size());
      },
      [](const Frame::CancelPush& f) { return fmt::format("CancelPush({})", f.id); },
      [](const Settings& f) { return fmt::format("Settings({} entries)", f.entries.size()); },
      [](const Frame::GoAway& f) { return fmt::format("GoAway({})", f.id); },
      [](const Frame::MaxPushId& f) { return fmt::format("MaxPushId({})", f.id); },
      [](const Frame::WebTransportStream& f) {
        return fmt::format("WebTransportStream {{ session_id: {} }}", f.session_id);
      });
}

Decoded<Frame> FrameDecoder::decode(ByteSpan& input) {
  while (!input.empty()) {
    const auto number = record_.read_type(input);
    if (!number) break;
    const FrameType type{*number};
    if (!first_type_) first_type_ = type;
    if (is_forbidden(*number)) return fail(CodecError::UnexpectedFrame);
    // Accepted only if the stream began with it: even a skipped frame before it rules it out.
    if (type == FrameType::WebTransportStream && first_type_ != type) {
      return fail(CodecError::MalformedFrame);
    }
    const auto length = record_.read_length(input);
    if (!length) break;
    auto frame = decode_payload(type, *length, input);
    // An empty result means that a frame was skipped or the input ran out; the loop condition
    // tells which.
    if (!frame || frame->has_value()) return frame;
  }
  return std::nullopt;
}

Decoded<Frame> FrameDecoder::decode_payload(FrameType type, std::uint64_t length, ByteSpan& input) {
  switch (type) {
    case FrameType::WebTransportStream:
      // No payload belongs to this record, so it is ended by hand; otherwise `missing()` would
      // count the session's number as bytes to come.
      record_.end_record();
      return Frame::WebTransportStream{length};  // the session stands where a length would
    case FrameType::Data: {
      const ByteSpan piece = record_.take_payload(input);
      // The record must be ended before the piece is tested, or a last piece with bytes in it
      // would leave the record open. A frame of 10 bytes arriving as 4 and 6 yields two `Data`;
      // one of length 0 yields a single empty `Data`.
      if (!record_.end_if_complete() && piece.empty()) return std::nullopt;
      return Frame::Data{piece};
    }
    case FrameType::Headers: {
      if (length > kMaxHeadersLen) return fail(CodecError::SizeCapExceeded);
      auto payload = record_.collect_payload(input);
      if (!payload) return std::nullopt;
      return Frame::Headers{*std::move(payload)};
    }
    case FrameType::Settings: {
      if (length > kMaxSettingsLen) return fail(CodecError::SizeCapExceeded);
      const auto payload = record_.collect_payload(input);
      if (!payload) return std::nullopt;
      auto settings = Settings::decode_payload(*payload);
      if (!settings) return fail(settings.error());
      return *std::move(settings);
    }
    case FrameType::CancelPush: return decode_id_frame<Frame::CancelPush>(record_, length, input);
    case FrameType::GoAway: return decode_id_frame<Frame::GoAway>(record_, length, input);
    case FrameType::MaxPushId: return decode_id_frame<Frame::MaxPushId>(record_, length, input);
  }
  // `FrameType` can also hold numbers without an enumerator, which end up here. Their payload
  // needs no cap, as none of it is kept.
  record_.take_payload(input);
  record_.end_if_complete();
  return std::nullopt;
}

void encode_frame(FrameType type, ByteSpan payload, ByteVec& out) {
  write_record(std::to_underlying(type), payload, out);
}

void encode_webtransport_bidi_header(std::uint64_t session_id, ByteVec& out) {
  // No length follows the type, so `write_record` does not fit.
  write_varint(std::to_underlying(FrameType::WebTransportStream), out);
  write_varint(session_id, out);
}

}  // namespace corvane::http3
