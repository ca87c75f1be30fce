#include "host/received_data.h"

#include <algorithm>
#include <utility>

namespace corvane::host {
namespace {

constexpr std::size_t kMinSliceBytes = 1024;
/// A kept slice pins at most this many times its own size, unless it lies in an arena's block.
constexpr std::size_t kMaxPinnedRatio = 8;
/// A lent slice pins at most this many times its own size, unless it lies in an arena's block: as
/// much as a queued one may. The binding counts whole buffers against what it lends at once, which
/// bounds what such slices pin beyond themselves.
constexpr std::size_t kMaxLentRatio = 2;
/// Arrivals this large are not joined by copying.
constexpr std::size_t kMinApartBytes = 128 * 1024;

}  // namespace

ReceivedData::ReceivedData(Bytes arrival) {
  const bool kept =
      arrival.size() >= kMinSliceBytes &&
      (arena_slice_pins_little(arrival) || arrival.size() >= arrival.capacity() / kMaxPinnedRatio);
  if (kept) {
    slices_.push_back(std::move(arrival));
  } else {
    tail_ = to_vec(arrival.span());
  }
}

void ReceivedData::append(ReceivedData later) {
  if (!later.slices_.empty()) slices_.push_back(std::exchange(tail_, {}));
  while (!later.slices_.empty()) slices_.push_back(later.slices_.take_chunk());
  corvane::append(tail_, later.tail_);
}

bool ReceivedData::try_append(ReceivedData& later) {
  if (host_returns_credit_ != later.host_returns_credit_) return false;
  const bool one_slice_each = tail_.empty() && later.tail_.empty() &&
                              slices_.chunks().size() == 1 && later.slices_.chunks().size() == 1;
  if (one_slice_each) {
    Bytes joined = slices_.take_chunk();
    const bool adjacent = joined.try_extend(later.slices_.chunks().front());
    slices_.push_back(std::move(joined));
    if (adjacent) {
      later = ReceivedData(Bytes());
      return true;
    }
    if (size() >= kMinApartBytes && later.size() >= kMinApartBytes) return false;
  }
  append(std::move(later));
  return true;
}

const Bytes* ReceivedData::whole_slice() const {
  if (slices_.chunks().size() != 1 || !tail_.empty()) return nullptr;
  const Bytes& only = slices_.chunks().front();
  // A script that keeps the piece keeps its buffer.
  const bool little_beyond =
      arena_slice_pins_little(only) || only.capacity() <= kMaxLentRatio * only.size();
  return little_beyond ? &only : nullptr;
}

void ReceivedData::copy_to(MutableByteSpan out) const {
  copy_bytes(tail_, out.data() + slices_.peek(out));
}

}  // namespace corvane::host
