#include "services/pubsub/rpc_reader.h"

#include <algorithm>
#include <utility>

#include "core/format.h"
#include "core/frame.h"
#include "core/varint.h"
#include "services/pubsub/protocol.h"

namespace corvane::pubsub {

Result<std::optional<ByteSpan>, std::string> RpcReader::next(ByteSpan& input) {
  whole_ = ByteVec();
  const bool resuming = !partial_.empty();
  if (resuming) top_up(input);

  const FrameDecode decoded = decode_frame(resuming ? ByteSpan(partial_) : input, kMaxRpcLen);
  if (const auto* frame = decoded.as<FrameDecode::Complete>()) {
    if (resuming) {
      whole_.swap(partial_);
    } else {
      input = input.subspan(frame->consumed);
    }
    return frame->payload;
  }
  if (const auto* large = decoded.as<FrameDecode::TooLarge>()) {
    return fail(fmt::format("frame of {} bytes", large->len));
  }
  if (const auto* prefix = decoded.as<FrameDecode::Varint>()) {
    return fail(fmt::format("malformed frame: {}", prefix->error));
  }
  append(partial_, std::exchange(input, {}));
  return std::nullopt;
}

/// Moves bytes from `input` to the unfinished frame, and never one of the frame after it.
void RpcReader::top_up(ByteSpan& input) {
  const auto take = [&](std::size_t wanted) {
    const std::size_t count = std::min(wanted, input.size());
    append(partial_, input.first(count));
    input = input.subspan(count);
  };
  auto prefix = read_uvarint(partial_);
  while (!prefix && prefix.error() == VarintError::Truncated && !input.empty()) {
    take(1);
    prefix = read_uvarint(partial_);
  }
  if (prefix && prefix->value <= kMaxRpcLen) take(prefix->length + prefix->value - partial_.size());
}

}  // namespace corvane::pubsub
