#include "core/frame_exchange.h"

#include <algorithm>
#include <array>

#include "core/frame.h"
#include "core/protobuf.h"
#include "core/varint.h"

namespace corvane {
namespace {

/// The length announced at the start of `first` followed by `second`, if it can be read yet.
std::optional<std::uint64_t> announced_length(ByteSpan first, ByteSpan second) {
  std::array<std::uint8_t, kMaxVarintLen> head{};
  std::size_t filled = 0;
  for (const ByteSpan part : {first, second}) {
    const std::size_t count = std::min(part.size(), head.size() - filled);
    std::copy_n(part.begin(), count, head.begin() + filled);
    filled += count;
  }
  const auto prefix = read_uvarint(ByteSpan(head).first(filled));
  return prefix ? std::optional(prefix->value) : std::nullopt;
}

}  // namespace

Result<void, FrameFault> FrameExchange::queue(ByteSpan message) {
  if (message.size() > max_frame_) return too_large(message.size());
  write_uvarint(message.size(), send_buffer_);
  append(send_buffer_, message);
  return {};
}

Result<void, FrameFault> FrameExchange::push(ByteSpan bytes) {
  if (const auto length = announced_length(receive_buffer_, bytes); length > max_frame_) {
    return too_large(*length);
  }
  const std::uint64_t total = saturating_add(receive_buffer_.size(), bytes.size());
  if (total > receive_limit_) {
    return fail(FrameFaultKind::Overflow, "{} buffered bytes exceed the receive limit of {}", total,
                receive_limit_);
  }
  append(receive_buffer_, bytes);
  return {};
}

Result<std::optional<ByteVec>, FrameFault> FrameExchange::next_frame() {
  using Next = Result<std::optional<ByteVec>, FrameFault>;
  return match(
      decode_frame(receive_buffer_, max_frame_),
      [&](FrameDecode::Complete frame) -> Next {
        ByteVec payload = to_vec(frame.payload);
        receive_buffer_.erase(receive_buffer_.begin(), receive_buffer_.begin() + frame.consumed);
        return payload;
      },
      [](FrameDecode::Incomplete) -> Next { return std::nullopt; },
      [&](FrameDecode::TooLarge frame) -> Next { return too_large(frame.len); },
      [](FrameDecode::Varint prefix) -> Next {
        return fail(FrameFaultKind::Wire, "{}", wire_error(prefix.error));
      });
}

std::unexpected<FrameFault> FrameExchange::too_large(std::uint64_t len) const {
  std::string text = fmt::format("frame length {} exceeds the maximum of {}", len, max_frame_);
  return fail(FrameFault({FrameFaultKind::TooLarge, std::move(text)}, len));
}

}  // namespace corvane
