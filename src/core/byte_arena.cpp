#include "core/byte_arena.h"

#include <algorithm>

#include "core/result.h"

namespace corvane {

ByteArena::Room ByteArena::reserve(std::size_t length) {
  if (auto held = block_.lock(); held && length <= back_ - front_) {
    return {ByteBlock(std::move(held), size_), front_, back_};
  }
  ByteBlock fresh(std::max(block_size_, length));
  block_ = fresh.storage_;
  size_ = fresh.size();
  front_ = 0;
  back_ = size_;
  return {std::move(fresh), front_, back_};
}

void ByteArena::fill(std::size_t front, std::size_t back) {
  if (front > back_ - front_ || back > back_ - front_ - front) {
    broken_invariant("an arena's fill is larger than its range");
  }
  front_ += front;
  back_ -= back;
}

}  // namespace corvane
