/*
 * Cuts a byte stream into length-prefixed messages across calls. A frame that lies whole in the
 * input is returned as a view of it; otherwise its bytes gather in `partial_`, which the call
 * after its return frees.
 */
#include "protocol/noise/frame_decoder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/endian.h"

namespace corvane::noise {
namespace {

/// How long the frame that starts `bytes` is at least, prefix included.
std::size_t frame_len(ByteSpan bytes) {
  return kPrefixLen + (bytes.size() < kPrefixLen ? 0 : load_be<std::uint16_t>(bytes));
}

bool is_whole(ByteSpan bytes) { return bytes.size() >= frame_len(bytes); }

}  // namespace

std::optional<ByteSpan> FrameDecoder::next_frame(ByteSpan& input) {
  if (is_whole(partial_)) partial_ = ByteVec();
  if (partial_.empty() && is_whole(input)) {
    const std::size_t length = frame_len(input);
    return std::exchange(input, input.subspan(length)).first(length).subspan(kPrefixLen);
  }
  while (!is_whole(partial_)) {
    if (input.empty()) return std::nullopt;
    // With one byte held, `length` is 2 and this pass completes the prefix; a prefix of 5 then
    // makes it 7.
    const std::size_t length = frame_len(partial_);
    const std::size_t count = std::min(length - partial_.size(), input.size());
    partial_.reserve(length);
    append(partial_, std::exchange(input, input.subspan(count)).first(count));
  }
  return ByteSpan(partial_).subspan(kPrefixLen);
}

}  // namespace corvane::noise
