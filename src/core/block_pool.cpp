#include "core/block_pool.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <bit>
#include <map>
#include <mutex>
#include <vector>

namespace corvane::block_pool {
namespace {

using Block = std::unique_ptr<std::uint8_t[]>;

class Pool {
 public:
  /// Never destroyed: other threads may still use it while the process exits.
  static Pool& instance() {
    static Pool* const pool = new Pool;
    return *pool;
  }

  Block take(std::size_t size) {
    std::unique_lock lock(mutex_);
    Shelf& shelf = shelves_[size];
    if (shelf.blocks.empty()) {
      shelf.blocks.reserve(kMaxIdleBytes / size);  // so that giving back cannot fail
      lock.unlock();
      return std::make_unique_for_overwrite<std::uint8_t[]>(size);
    }
    Block block = std::move(shelf.blocks.back());
    shelf.blocks.pop_back();
    shelf.stale = std::min(shelf.stale, shelf.blocks.size());
    idle_bytes_ -= size;
    ASAN_UNPOISON_MEMORY_REGION(block.get(), size);
    return block;
  }

  void give_back(Block block, std::size_t size) noexcept {
    const std::lock_guard lock(mutex_);
    if (size > kMaxIdleBytes - idle_bytes_) return;
    ASAN_POISON_MEMORY_REGION(block.get(), size);
    shelves_.find(size)->second.blocks.push_back(std::move(block));
    idle_bytes_ += size;
  }

  void release_stale() {
    const std::lock_guard lock(mutex_);
    for (auto& [size, shelf] : shelves_) {
      shelf.blocks.erase(shelf.blocks.begin(), shelf.blocks.begin() + shelf.stale);
      idle_bytes_ -= shelf.stale * size;
      shelf.stale = shelf.blocks.size();
    }
  }

  std::size_t idle_bytes() {
    const std::lock_guard lock(mutex_);
    return idle_bytes_;
  }

 private:
  /// The blocks of one size. The last one back is the first one out, as it is still in the cache.
  struct Shelf {
    std::vector<Block> blocks;
    std::size_t stale = 0;  // those at the bottom that have lain there since the last release
  };

  std::mutex mutex_;
  std::map<std::size_t, Shelf> shelves_;
  std::size_t idle_bytes_ = 0;
};

}  // namespace

std::shared_ptr<std::uint8_t[]> allocate(std::size_t size) {
  if (size < kMinPooled || size > kMaxPooled) {
    return std::make_shared_for_overwrite<std::uint8_t[]>(size);
  }
  size = std::bit_ceil(size);
  return {Pool::instance().take(size).release(),
          [size](std::uint8_t* block) { Pool::instance().give_back(Block(block), size); }};
}

void release_stale() { Pool::instance().release_stale(); }

std::size_t idle_bytes() { return Pool::instance().idle_bytes(); }

}  // namespace corvane::block_pool
