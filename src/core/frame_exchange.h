// Length-prefixed messages on one stream, for the protocols that exchange a few of them and then
// close the stream or hand it on. Memory: the unsent frames, and at most `receive_limit` received
// bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/bytes.h"
#include "core/result.h"
#include "core/saturating.h"

namespace corvane {

enum class FrameFaultKind : std::uint8_t { Wire, TooLarge, Overflow };

struct FrameFault : Error<FrameFaultKind> {
  FrameFault(Error<FrameFaultKind> error, std::uint64_t length = 0)
      : Error(std::move(error)), len(length) {}

  std::uint64_t len;  // of the frame that is `TooLarge`
};

inline const std::string& to_string(const FrameFault& fault) { return fault.text; }

/// The two buffers of a request and response exchange of frames on one stream. Holds at most
/// `receive_limit` received bytes. A failed call changes nothing, and there is no failed state:
/// what a fault means for the stream is the protocol's decision.
class FrameExchange {
 public:
  static constexpr std::uint64_t kNoLimit = kMaxU64;

  FrameExchange(std::uint64_t max_frame, std::uint64_t receive_limit)
      : max_frame_(max_frame), receive_limit_(receive_limit) {}

  /// Appends one frame to the bytes to send.
  Result<void, FrameFault> queue(ByteSpan message);

  bool has_outbound() const { return !send_buffer_.empty(); }

  /// The queued frames, for the owner to write to its stream.
  ByteVec take_outbound() { return std::exchange(send_buffer_, {}); }

  /// Buffers received bytes.
  Result<void, FrameFault> push(ByteSpan bytes);

  /// Removes the next frame and returns its payload; nothing while it is incomplete.
  Result<std::optional<ByteVec>, FrameFault> next_frame();

  /// Buffers `bytes`, then removes the next frame and turns it into a message through `decode`,
  /// which returns a `Result<Message, E>` that does not borrow from the payload. `unreadable` turns
  /// a `FrameFault` into a `std::unexpected<E>`. Nothing while the frame is incomplete; a refused
  /// frame is consumed too.
  template <class Decode, class Unreadable, class Decoded = std::invoke_result_t<Decode&, ByteSpan>>
  Result<std::optional<typename Decoded::value_type>, typename Decoded::error_type> read(
      ByteSpan bytes, Decode&& decode, Unreadable&& unreadable) {
    if (auto pushed = push(bytes); !pushed) return unreadable(pushed.error());
    auto payload = next_frame();
    if (!payload) return unreadable(payload.error());
    if (!*payload) return std::nullopt;
    auto message = decode(ByteSpan(**payload));
    if (!message) return fail(std::move(message.error()));
    return std::optional(std::move(*message));
  }

  std::size_t buffered_len() const { return receive_buffer_.size(); }

  /// What was received beyond the frames taken, for the layer that takes over the stream.
  ByteVec take_buffered() { return std::exchange(receive_buffer_, {}); }

 private:
  std::unexpected<FrameFault> too_large(std::uint64_t len) const;

  ByteVec send_buffer_;
  ByteVec receive_buffer_;  // never starts inside a frame
  std::uint64_t max_frame_;
  std::uint64_t receive_limit_;
};

}  // namespace corvane
