// What the fuzz targets are made of. main.cpp has the table of them.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/bytes.h"

namespace corvane::fuzz {

using Seeds = std::vector<ByteVec>;

struct Target {
  /// Says whether the input got past the first checks, as every seed has to.
  bool (*run)(ByteSpan input);
  /// Made by our own encoders.
  Seeds (*seeds)();
};

/// Ends the process with a finding unless the invariant holds.
void require(bool holds, const char* invariant);

/// Decodes a message; if that succeeds, the message must survive being encoded and decoded.
template <class Message>
bool round_trips(ByteSpan bytes) {
  const auto message = Message::decode(bytes);
  if (!message) return false;
  const auto again = Message::decode(message->encode());
  require(again && *again == *message, "a message survives a round trip");
  return true;
}

/// Calls `feed` with pieces of `length` bytes, or with all at once for 0. Each piece is an
/// allocation of its own, so that reading beyond it or keeping it is noticed.
template <class Feed>
void feed_in_pieces(ByteSpan bytes, std::size_t length, Feed feed) {
  while (!bytes.empty()) {
    const ByteVec piece =
        to_vec(length == 0 || length > bytes.size() ? bytes : bytes.first(length));
    bytes = bytes.subspan(piece.size());
    feed(ByteSpan(piece));
  }
}

/// One thing that happens to a stateful target. Any bytes are a valid list of steps.
struct Step {
  /// The operation, out of an enumeration that ends with `Count`.
  template <class Op>
  Op op() const {
    return static_cast<Op>(code % std::to_underlying(Op::Count));
  }
  /// `number` as a quantity of 0 to about 250,000: milliseconds, or bytes.
  std::uint64_t amount() const { return std::uint64_t{number} * number * (number / 64 + 1); }

  std::uint8_t code = 0;
  std::uint8_t subject = 0;  ///< which peer, connection or stream
  std::uint8_t number = 0;
  ByteVec data;
};

/// Steps are divided by a marker, not by lengths, so that a mutation of one leaves the rest intact.
std::vector<Step> steps_of(ByteSpan input);

/// Writes a seed for `steps_of`.
class Script {
 public:
  template <class Op>
  Script& add(Op op, std::uint8_t subject = 0, std::uint8_t number = 0, ByteSpan data = {}) {
    return add_step(static_cast<std::uint8_t>(op), subject, number, data);
  }

  operator ByteVec() const { return bytes_; }

 private:
  Script& add_step(std::uint8_t code, std::uint8_t subject, std::uint8_t number, ByteSpan data);

  ByteVec bytes_;
};

/// Up to 256 KiB of zeros, without the cost of writing them.
Bytes zeros(std::size_t length);

ByteVec joined(std::initializer_list<ByteSpan> parts);
ByteVec bytes_of(std::string_view text);

}  // namespace corvane::fuzz
