/*
 * Grows and recycles one contiguous block, with the unread bytes between `begin_` and `end_`.
 */
#include "transport/secure_mux/write_buffer.h"

#include <algorithm>

namespace corvane::secure_mux {

WriteBuffer& WriteBuffer::operator=(WriteBuffer&& other) noexcept {
  storage_ = std::move(other.storage_);
  capacity_ = std::exchange(other.capacity_, 0);
  begin_ = std::exchange(other.begin_, 0);
  end_ = std::exchange(other.end_, 0);
  return *this;
}

MutableByteSpan WriteBuffer::prepare(std::size_t length) {
  // Only space behind `end_` counts. With capacity 100, `begin_` 60 and `end_` 90, asking for 20
  // moves the 30 unread bytes into a block of 80, and earlier spans dangle.
  if (length > capacity_ - end_) {
    WriteBuffer larger;
    larger.capacity_ = 2 * size() + length;
    larger.storage_ = std::make_unique_for_overwrite<std::uint8_t[]>(larger.capacity_);
    larger.append(bytes());
    *this = std::move(larger);
  }
  return {storage_.get() + end_, length};
}

void WriteBuffer::append(ByteSpan bytes) {
  copy_bytes(bytes, prepare(bytes.size()).data());
  commit(bytes.size());
}

void WriteBuffer::consume(std::size_t length) {
  begin_ += length;
  if (empty()) begin_ = end_ = 0;
}

}  // namespace corvane::secure_mux
