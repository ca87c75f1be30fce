#pragma once

#include <vector>

#include "core/byte_arena.h"

namespace corvane::test {

/// Holds arena blocks until the process's arenas have spent all that they may hold, so that a
/// test sees what an input gets beyond that.
class SpentArenas {
 public:
  SpentArenas() {
    while (ByteArena::bytes_alive() < kMaxArenaBytes) {
      ByteArena arena(1024 * 1024);
      held_.push_back(std::move(arena.reserve(1).block));
    }
  }

  /// Lets the blocks go, which gives their charge back.
  void release() { held_.clear(); }

 private:
  std::vector<ByteBlock> held_;
};

}  // namespace corvane::test
