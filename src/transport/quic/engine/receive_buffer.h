// One stream's received bytes until the application reads them. Memory: what the stream's receive
// window lets the peer send.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>

#include "core/byte_queue.h"
#include "core/bytes.h"

namespace corvane::quic {

/// The received bytes of one stream that have not been read. The frames between two reads are
/// gathered in one buffer, which the reader gets without another copy. Flow control bounds it.
class ReceiveBuffer {
 public:
  std::size_t size() const { return sealed_.size() + filled_; }

  void push(ByteSpan frame) {
    if (frame.size() > open_.size() - filled_) grow(frame.size());
    copy_bytes(frame, open_.data() + filled_);
    filled_ += frame.size();
  }

  Bytes take(std::size_t max_length) {
    if (sealed_.size() < max_length && filled_ > 0) {
      expected_ = std::min(std::max(filled_, expected_ / 2), kMaxExpected);
      sealed_.push_back(std::move(open_).freeze(std::exchange(filled_, 0)));
    }
    return sealed_.take(max_length);
  }

 private:
  static constexpr std::size_t kFullFrame = 1024;
  static constexpr std::size_t kMaxExpected = 512 * 1024;

  void grow(std::size_t frame_len) {
    // A full packet is seldom alone: expect as much as came lately.
    const std::size_t likely = frame_len >= kFullFrame ? expected_ : 0;
    ByteBlock larger(std::max({filled_ + frame_len, 2 * filled_, likely}));
    copy_bytes(open_.span().first(filled_), larger.data());
    open_ = std::move(larger);
  }

  ByteQueue sealed_;  // what a limited read left behind; older than `open_`
  ByteBlock open_;
  std::size_t filled_ = 0;
  std::size_t expected_ = 0;
};

}  // namespace corvane::quic
