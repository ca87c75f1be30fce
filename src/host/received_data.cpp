#include "host/received_data.h"

#include <algorithm>
#include <utility>

namespace corvane::host {
namespace {

constexpr std::size_t kMinSliceBytes = 1024;
/// A kept slice pins at most this many times its own size.
constexpr std::size_t kMaxPinnedRatio = 8;

}  // namespace

ReceivedData::ReceivedData(Bytes arrival) {
  if (arrival.size() >= std::max(kMinSliceBytes, arrival.capacity() / kMaxPinnedRatio)) {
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

const Bytes* ReceivedData::only_slice() const {
  return slices_.chunks().size() == 1 && tail_.empty() ? &slices_.chunks().front() : nullptr;
}

void ReceivedData::copy_to(MutableByteSpan out) const {
  std::ranges::copy(tail_, out.subspan(slices_.peek(out)).begin());
}

}  // namespace corvane::host
