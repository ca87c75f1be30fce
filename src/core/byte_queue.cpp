/*
 * Moves slices in and out at both ends of a ring while `size_` tracks the sum of their lengths.
 * Empty slices are turned away on entry and popped once used up, so a nonzero `size_` means that
 * there is a front slice to read.
 */
#include "core/byte_queue.h"

#include <algorithm>

namespace corvane {

void ByteQueue::push_back(Bytes chunk) {
  if (chunk.empty()) return;
  size_ += chunk.size();
  chunks_.push_back(std::move(chunk));
}

void ByteQueue::push_front(Bytes chunk) {
  if (chunk.empty()) return;
  size_ += chunk.size();
  chunks_.push_front(std::move(chunk));
}

Bytes ByteQueue::take_chunk(std::size_t max_length) {
  if (empty()) return {};
  Bytes chunk = chunks_.front().take_front(max_length);
  if (chunks_.front().empty()) chunks_.pop_front();
  size_ -= chunk.size();
  return chunk;
}

Bytes ByteQueue::take(std::size_t length) {
  length = std::min(length, size_);
  if (empty() || chunks_.front().size() >= length) return take_chunk(length);
  ByteBlock block(length);
  // `peek` fills the whole block, as `length` was cut to `size_`, and what it copied is then
  // removed.
  drop_front(peek(block.span()));
  return std::move(block).freeze(length);
}

std::size_t ByteQueue::peek(MutableByteSpan out) const {
  std::size_t copied = 0;
  for (const Bytes& chunk : chunks_) {
    if (copied == out.size()) break;
    const std::size_t count = std::min(chunk.size(), out.size() - copied);
    copy_bytes(chunk.span().first(count), out.data() + copied);
    copied += count;
  }
  return copied;
}

void ByteQueue::drop_front(std::size_t length) {
  length = std::min(length, size_);
  size_ -= length;
  // With slices of 3 and 5 bytes, dropping 4 pops the first and trims 1 byte off the second.
  while (length > 0 && length >= chunks_.front().size()) {
    length -= chunks_.front().size();
    chunks_.pop_front();
  }
  if (length > 0) chunks_.front().drop_front(length);
}

}  // namespace corvane
