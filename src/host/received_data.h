// Stream bytes on their way from the driver to the script. Memory: a kept transport buffer is at
// least an eighth full, an arena's block (`core/byte_arena.h`) at least a `kMaxArenaPinnedRatio`th;
// smaller arrivals are copied.
#pragma once

#include <cstddef>

#include "core/byte_queue.h"
#include "core/bytes.h"

namespace corvane::host {

/// Stream data that waits for the host, merged from consecutive arrivals. Large arrivals stay in
/// the transport's buffers, so the driver thread does not copy them. Small ones are copied
/// together, so a peer cannot make a few bytes pin a large buffer.
class ReceivedData {
 public:
  ReceivedData(Bytes arrival);

  /// Whether the host returns the receive credit of these bytes, rather than the engine. Data of
  /// both kinds is never joined.
  bool host_returns_credit() const { return host_returns_credit_; }
  void set_host_returns_credit() { host_returns_credit_ = true; }

  void append(ReceivedData later);

  /// Appends `later`, unless its credit is returned by another party or both are large and lie in
  /// their buffers apart: then the two stay apart, so that each can be handed over as it lies,
  /// where one of both would be a copy.
  [[nodiscard]] bool try_append(ReceivedData& later);

  std::size_t size() const { return slices_.size() + tail_.size(); }

  /// The bytes where they lie, if that is one piece of a buffer that they fill at least half of, or
  /// of an arena's block that it fills at least a `kMaxArenaPinnedRatio`th of: consecutive inputs
  /// fill such a block, and a script that keeps a piece of it keeps the whole.
  const Bytes* whole_slice() const;

  /// `out` must hold `size()` bytes.
  void copy_to(MutableByteSpan out) const;

 private:
  ByteQueue slices_;
  ByteVec tail_;  // follows the slices
  bool host_returns_credit_ = false;
};

}  // namespace corvane::host
