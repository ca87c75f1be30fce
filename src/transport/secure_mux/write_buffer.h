// The bytes that a session has encrypted and the socket has not yet taken. Memory: as much as its
// owner lets accumulate; it keeps its capacity when it runs empty.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "core/bytes.h"

namespace corvane::secure_mux {

/// Contiguous bytes that are produced in place at the back and consumed from the front. Its owner
/// bounds it; it keeps its memory when it runs empty.
class WriteBuffer {
 public:
  WriteBuffer() = default;
  WriteBuffer(WriteBuffer&& other) noexcept { *this = std::move(other); }
  WriteBuffer& operator=(WriteBuffer&& other) noexcept;

  ByteSpan bytes() const { return {storage_.get() + begin_, size()}; }
  std::size_t size() const { return end_ - begin_; }
  bool empty() const { return begin_ == end_; }
  std::size_t capacity() const { return capacity_; }

  /// Room for `length` more bytes, which count once they are committed.
  MutableByteSpan prepare(std::size_t length);
  void commit(std::size_t length) { end_ += length; }

  void append(ByteSpan bytes);
  void consume(std::size_t length);

 private:
  std::unique_ptr<std::uint8_t[]> storage_;
  std::size_t capacity_ = 0;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

}  // namespace corvane::secure_mux
