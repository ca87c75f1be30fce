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
  std::size_t size() const { return sealed_.size() + open_.size(); }

  void push(ByteSpan frame) {
    // A full packet is seldom alone: expect as much as came last time.
    if (open_.empty() && frame.size() >= kFullFrame) open_.reserve(last_gathered_);
    append(open_, frame);
  }

  Bytes take(std::size_t max_length) {
    if (sealed_.size() < max_length && !open_.empty()) {
      last_gathered_ = std::min(open_.size(), kMaxReserve);
      sealed_.push_back(std::exchange(open_, {}));
    }
    return sealed_.take(max_length);
  }

 private:
  static constexpr std::size_t kFullFrame = 1024;
  static constexpr std::size_t kMaxReserve = 512 * 1024;

  ByteQueue sealed_;  // what a limited read left behind; older than `open_`
  ByteVec open_;
  std::size_t last_gathered_ = 0;
};

}  // namespace corvane::quic
