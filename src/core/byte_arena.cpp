/*
 * Hands out ranges of a block that the arena watches only through a weak pointer, while a
 * process-wide atomic counter bounds the blocks alive. `reserve` leaves the ends of the free range
 * where they are, so `fill` must come before the next `reserve`, or the same bytes are handed out
 * twice.
 */
#include "core/byte_arena.h"

#include <algorithm>
#include <atomic>

#include "core/block_pool.h"
#include "core/result.h"

namespace corvane {
namespace {

std::atomic<std::size_t> arena_bytes = 0;

/// Charges `size` bytes to the process's arena blocks, if the budget has them.
bool try_charge(std::size_t size) {
  std::size_t alive = arena_bytes.load(std::memory_order_relaxed);
  do {
    // `alive` never exceeds the limit, so this cannot wrap. A failed exchange reloads `alive`, and
    // the check runs again.
    if (size > kMaxArenaBytes - alive) return false;
  } while (!arena_bytes.compare_exchange_weak(alive, alive + size, std::memory_order_relaxed));
  return true;
}

/// A pooled block whose charge is given back with it, by whichever thread drops its last slice.
struct Charged {
  explicit Charged(std::size_t size) : storage(block_pool::allocate(size)), size(size) {}
  Charged(const Charged&) = delete;
  Charged& operator=(const Charged&) = delete;
  ~Charged() {
    // The block goes back before its charge does, so the budget never counts memory as free that
    // is still held.
    storage.reset();
    arena_bytes.fetch_sub(size, std::memory_order_relaxed);
  }

  std::shared_ptr<std::uint8_t[]> storage;
  std::size_t size;
};

}  // namespace

std::size_t ByteArena::bytes_alive() { return arena_bytes.load(std::memory_order_relaxed); }

ByteArena::Room ByteArena::reserve(std::size_t length) {
  if (auto held = block_.lock(); held && length <= back_ - front_) {
    return {ByteBlock(std::move(held), size_, /*in_arena=*/true), front_, back_};
  }
  block_.reset();
  const std::size_t size = std::max(block_size_, length);
  if (!try_charge(size)) return {ByteBlock(length), 0, length};
  auto charged = std::make_shared<Charged>(size);
  // Points at the bytes but shares the count of `charged`, so the last slice dropped runs
  // `~Charged`.
  std::shared_ptr<std::uint8_t[]> storage(charged, charged->storage.get());
  block_ = storage;
  size_ = size;
  front_ = 0;
  back_ = size_;
  return {ByteBlock(std::move(storage), size_, /*in_arena=*/true), front_, back_};
}

void ByteArena::fill(std::size_t front, std::size_t back) {
  if (front > back_ - front_ || back > back_ - front_ - front) {
    broken_invariant("an arena's fill is larger than its range");
  }
  // From a range of 0 to 100, `fill(10, 20)` leaves 10 to 80.
  front_ += front;
  back_ -= back;
}

}  // namespace corvane
