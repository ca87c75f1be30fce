// What the decoders of frames and of capsules share: records of a type, a length and a payload,
// arriving in pieces. It holds no more than the payload that its owner chose to collect.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/bytes.h"
#include "protocol/http3/varint.h"

namespace corvane::http3 {

/// Each step consumes the front of `input` and, once done, answers at once until the record ends.
class RecordReader {
 public:
  std::optional<std::uint64_t> read_type(ByteSpan& input) {
    if (!type_) type_ = varint_.read(input);
    return type_;
  }

  std::optional<std::uint64_t> read_length(ByteSpan& input) {
    if (!length_) length_ = varint_.read(input);
    return length_;
  }

  /// The payload bytes at the front of `input`.
  ByteSpan take_payload(ByteSpan& input) {
    const ByteSpan piece = input.first(std::min<std::uint64_t>(missing(), input.size()));
    input = input.subspan(piece.size());
    taken_ += piece.size();
    return piece;
  }

  /// The whole payload, once it is there; that ends the record.
  std::optional<ByteVec> collect_payload(ByteSpan& input) {
    append(collected_, take_payload(input));
    if (!end_if_complete()) return std::nullopt;
    return std::exchange(collected_, {});
  }

  /// Ends the record if none of its payload is missing.
  bool end_if_complete() {
    if (missing() != 0) return false;
    end_record();
    return true;
  }

  void end_record() {
    type_ = length_ = std::nullopt;
    taken_ = 0;
  }

  /// Payload bytes still to come; 0 before the length is known.
  std::uint64_t missing() const { return length_.value_or(0) - taken_; }

  bool is_between_records() const { return !type_ && varint_.is_idle(); }

 private:
  VarintReader varint_;
  std::optional<std::uint64_t> type_;
  std::optional<std::uint64_t> length_;
  std::uint64_t taken_ = 0;
  ByteVec collected_;
};

}  // namespace corvane::http3
