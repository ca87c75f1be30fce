// One large block that successive inputs are filled into, so that what consecutive inputs bring
// lies adjacent and can be handed on as one slice.
//
// Memory: holds no block of its own. The block lives as long as slices of it do; once none does,
// it goes back to the pool, and the next input starts a new one. The blocks of every arena of the
// process that are alive hold at most `kMaxArenaBytes`; beyond that an input gets a block of its
// own, which no later one shares. Threads: one owner; others may fill or read the ranges that were
// handed out, each range from one thread at a time, and may drop slices of the blocks.
#pragma once

#include <cstddef>
#include <memory>

#include "core/bytes.h"

namespace corvane {

/// The most that the blocks of all arenas together hold while slices of them are alive. Their
/// slices may pin more than other buffers' (`kMaxArenaPinnedRatio`), so this bounds what a peer
/// that makes the receiver keep them gains by it. A fast stream keeps alive the blocks lent to the
/// script until its collector frees them, which the binding caps at 32 MiB, and the few that are
/// being filled or wait in queues.
inline constexpr std::size_t kMaxArenaBytes = 64 * 1024 * 1024;

/// Hands out free ranges of one block after another. A range is filled from its front up and from
/// its back down; what was not filled is handed out again with the next range.
class ByteArena {
 public:
  explicit ByteArena(std::size_t block_size) : block_size_(block_size) {}

  /// A free range of one block.
  struct Room {
    ByteBlock block;  // the whole block, for sharing what the range is filled with
    std::size_t front;
    std::size_t back;  // past the range

    MutableByteSpan span() { return block.span().subspan(front, back - front); }
  };

  /// A range of at least `length` bytes: the rest of the current block if that is still held by
  /// someone and has the room, else a new block of `block_size`, or of `length` if that is more.
  /// Once the blocks alive hold `kMaxArenaBytes`, a block of exactly `length` that is not the
  /// arena's (`ByteBlock::in_arena` is false), to be filled without calling `fill`.
  Room reserve(std::size_t length);

  /// Marks the first `front` and the last `back` bytes of the range that `reserve` gave last, of
  /// the arena's block, as filled; they are never handed out again.
  void fill(std::size_t front, std::size_t back);

  /// What the blocks of all arenas that are alive hold.
  static std::size_t bytes_alive();

  /// Forgets the current block.
  void clear() { *this = ByteArena(block_size_); }

 private:
  std::size_t block_size_;
  std::weak_ptr<std::uint8_t[]> block_;  // empty or expired: none
  std::size_t size_ = 0;                 // of `block_`
  std::size_t front_ = 0;                // where its free range begins
  std::size_t back_ = 0;                 // where it ends
};

}  // namespace corvane
