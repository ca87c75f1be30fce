// Bytes held as the buffers that they came in, so that taking them copies only across a boundary.
// Memory: whatever is pushed; the owner bounds it.
#pragma once

#include <cstddef>

#include "core/bytes.h"
#include "core/ring.h"

namespace corvane {

/// A run of bytes kept as the slices that it arrived in. Its owner bounds it.
class ByteQueue {
 public:
  ByteQueue() = default;
  ByteQueue(ByteQueue&& other) noexcept { *this = std::move(other); }
  ByteQueue& operator=(ByteQueue&& other) noexcept {
    chunks_ = std::move(other.chunks_);
    size_ = std::exchange(other.size_, 0);
    return *this;
  }

  /// The number of bytes.
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  /// The slices, oldest first. None is empty.
  const Ring<Bytes>& chunks() const { return chunks_; }

  void push_back(Bytes chunk);
  void push_front(Bytes chunk);

  /// Removes the oldest slice, or its first `max_length` bytes. Empty when the queue is.
  Bytes take_chunk(std::size_t max_length = std::dynamic_extent);

  /// Removes up to `length` bytes as one buffer, copying only when they span several slices.
  Bytes take(std::size_t length);

  /// Copies the first bytes into `out` without removing them, and returns how many.
  std::size_t peek(MutableByteSpan out) const;

  /// Removes up to `length` bytes.
  void drop_front(std::size_t length);

  void clear() { *this = ByteQueue(); }

 private:
  Ring<Bytes> chunks_;
  std::size_t size_ = 0;
};

}  // namespace corvane
