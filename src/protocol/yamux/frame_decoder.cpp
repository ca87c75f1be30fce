/*
 * Cuts a byte stream into checked Yamux frames, however the stream is split into inputs.
 * `next_frame` gathers a header in `header_`, parses it, gathers the payload of a data frame and
 * then validates the whole. When the input runs out midway, the next call resumes from
 * `header_len_` and `partial_payload_` and parses the kept header again.
 */
#include "protocol/yamux/frame_decoder.h"

#include <algorithm>
#include <utility>

#include "core/endian.h"

namespace corvane::yamux {
namespace {

bool has_valid_flags(const Frame& frame) {
  if (frame.type == FrameType::Ping) return frame.flags == kSyn || frame.flags == kAck;
  if (frame.type == FrameType::GoAway) return frame.flags == 0;
  return (frame.flags & ~(kSyn | kAck | kFin | kRst)) == 0;
}

Result<void, YamuxError> validate(const Frame& frame) {
  if (!has_valid_flags(frame)) return fail(YamuxError::InvalidFlags{frame.type, frame.flags});
  const bool for_session = frame.type == FrameType::Ping || frame.type == FrameType::GoAway;
  // Fails on either mismatch: a ping on stream 5 gives true != false, a data frame on stream 0
  // gives false != true.
  if (for_session != (frame.stream == 0)) {
    return fail(YamuxError::InvalidStreamId{frame.type, frame.stream});
  }
  return {};
}

}  // namespace

Result<std::optional<Frame>, YamuxError> FrameDecoder::next_frame(Bytes& input) {
  if (!fill_header(input)) return std::nullopt;
  auto frame = parse_header();
  if (!frame) return fail(std::move(frame.error()));
  if (frame->type == FrameType::Data) {
    auto payload = take_payload(input, frame->length);
    if (!payload) return std::nullopt;
    frame->payload = std::move(*payload);
  }
  // Reset only once the frame is complete. Until then the length stays 12, so `fill_header` copies
  // nothing and the next bytes go to the payload.
  header_len_ = 0;
  if (auto valid = validate(*frame); !valid) return fail(std::move(valid.error()));
  return std::move(*frame);
}

bool FrameDecoder::fill_header(Bytes& input) {
  const std::size_t count = std::min(kHeaderLen - header_len_, input.size());
  std::copy_n(input.data(), count, header_.data() + header_len_);
  input.drop_front(count);
  header_len_ += count;
  return header_len_ == kHeaderLen;
}

Result<Frame, YamuxError> FrameDecoder::parse_header() const {
  const ByteSpan header(header_);
  if (header[0] != kVersion) return fail(YamuxError::UnsupportedVersion{header[0]});
  if (header[1] > std::to_underlying(FrameType::GoAway)) {
    return fail(YamuxError::UnknownFrameType{header[1]});
  }
  Frame frame{.type = FrameType{header[1]},
              .flags = load_be<std::uint16_t>(header.subspan(2)),
              .stream = load_be<std::uint32_t>(header.subspan(4)),
              .length = load_be<std::uint32_t>(header.subspan(8))};
  // Checked before any payload is gathered, so a huge announced length cannot make
  // `partial_payload_` grow past the limit.
  if (frame.type == FrameType::Data && frame.length > max_data_len_) {
    return fail(YamuxError::FrameTooLarge{frame.length, max_data_len_});
  }
  return frame;
}

std::optional<Bytes> FrameDecoder::take_payload(Bytes& input, std::size_t length) {
  if (partial_payload_.empty() && input.size() >= length) return input.take_front(length);
  // Takes no more than is missing: with 60 of 100 bytes held, at most 40. What follows belongs to
  // the next header.
  append(partial_payload_, input.take_front(length - partial_payload_.size()));
  if (partial_payload_.size() < length) return std::nullopt;
  return Bytes(std::exchange(partial_payload_, {}));
}

}  // namespace corvane::yamux
