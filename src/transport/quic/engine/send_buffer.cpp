/*
 * Queues a stream's written bytes as chunks and tracks three positions in them: the first
 * unacknowledged byte, the first unsent byte and the end. `push` appends, `peek_unsent` and
 * `mark_sent` move data from unsent to sent, and `acknowledge` releases it from the front. `share`
 * lends out chunks by stream offset.
 */
#include "transport/quic/engine/send_buffer.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace corvane::quic {
namespace {

constexpr std::size_t kSmallWrite = 512;
constexpr std::size_t kBlockSize = 4096;
/// A request or a reply of a few writes is not worth a block.
constexpr std::size_t kChunksBeforeCopying = 4;

}  // namespace

void SendBuffer::push(Bytes data) {
  if (data.empty()) return;
  size_ += data.size();
  unsent_ += data.size();
  // The chunk count also ensures that `push_copy` finds a last chunk to look at.
  if (data.size() < kSmallWrite && chunks_.size() >= kChunksBeforeCopying) {
    push_copy(data.span());
  } else {
    chunks_.push_back(std::move(data));
  }
}

void SendBuffer::push_copy(ByteSpan data) {
  // The rest of the old block is given up: with 3900 bytes used, a write of 300 would reach 4200,
  // past 4096, and starts a new block.
  if (data.size() > block_.size() - block_used_) {
    block_ = ByteBlock(kBlockSize);
    block_used_ = 0;
  }
  std::uint8_t* const target = block_.data() + block_used_;
  copy_bytes(data, target);
  // A write that continues the last chunk widens it: 50 bytes after a 100-byte chunk ending at 300
  // give a slice of 150 from 200. In a fresh block, a chunk could end at `target` by chance of
  // address, and the subtraction would wrap, hence the test of `block_used_`.
  if (Bytes& last = chunks_.back(); block_used_ > 0 && last.end() == target) {
    last = block_.share(block_used_ - last.size(), last.size() + data.size());
  } else {
    chunks_.push_back(block_.share(block_used_, data.size()));
  }
  block_used_ += data.size();
}

std::size_t SendBuffer::peek_unsent(std::span<ByteSpan> out, std::size_t wanted) const {
  std::size_t count = 0;
  std::size_t found = 0;
  for (std::size_t i = next_chunk_; i < chunks_.size() && count < out.size() && found < wanted;
       ++i) {
    const ByteSpan slice = chunks_[i].span().subspan(i == next_chunk_ ? next_offset_ : 0);
    // The first slice is empty when the chunk there has been sent to its end. The last is not
    // trimmed: asking for 100 from chunks of 80 and 50 yields both.
    if (!slice.empty()) out[count++] = slice;
    found += slice.size();
  }
  return count;
}

void SendBuffer::mark_sent(std::size_t length) {
  if (length == 0) return;
  unsent_ -= length;
  // The position stays at a chunk's end rather than moving on, so it remains valid if that chunk
  // grows.
  next_offset_ += length;
  while (next_offset_ > chunks_[next_chunk_].size()) next_offset_ -= chunks_[next_chunk_++].size();
}

void SendBuffer::acknowledge(std::size_t length) {
  first_offset_ += length;
  size_ -= length;
  if (size_ == 0) {
    // An idle stream keeps its slots but no block.
    while (!chunks_.empty()) chunks_.pop_front();
    block_ = ByteBlock();
    next_chunk_ = next_offset_ = block_used_ = 0;
    return;
  }
  // The chunk with the unsent position is kept here. With chunks of 100 and 80, and 30 of the
  // second sent, acknowledging 110 pops the first, trims 10 from the second and leaves
  // `next_offset_` at 20.
  while (next_chunk_ > 0 && length >= chunks_.front().size()) {
    length -= chunks_.front().size();
    chunks_.pop_front();
    --next_chunk_;
  }
  chunks_.front().drop_front(length);
  if (next_chunk_ == 0) next_offset_ -= length;
  // Empty only if the unsent position stood at this chunk's end; it then becomes the start of the
  // next.
  if (chunks_.front().empty()) chunks_.pop_front();
}

void SendBuffer::drop_unsent() {
  size_ -= std::exchange(unsent_, 0);
  while (chunks_.size() > next_chunk_ + (next_offset_ > 0 ? 1 : 0)) chunks_.pop_back();
  if (next_offset_ > 0) chunks_.back() = chunks_.back().slice(0, next_offset_);
}

// New data is looked up from the first unsent chunk on, a retransmission from the first chunk.
bool SendBuffer::share(std::uint64_t offset, std::size_t length, std::vector<Bytes>& out) const {
  // Compares by subtraction, so that a huge `offset` or `length` cannot wrap around.
  if (offset < first_offset_ || offset - first_offset_ > size_ ||
      length > size_ - (offset - first_offset_)) {
    return false;
  }
  std::size_t index = 0;
  std::uint64_t start = first_offset_;
  // Where the chunk with the unsent position starts: from 1000, with 300 sent and 50 of them in
  // that chunk, it is 1250.
  const std::uint64_t next_start = first_offset_ + (size_ - unsent_) - next_offset_;
  if (next_chunk_ < chunks_.size() && offset >= next_start) {
    index = next_chunk_;
    start = next_start;
  }
  for (; index < chunks_.size() && offset - start >= chunks_[index].size(); ++index) {
    start += chunks_[index].size();
  }
  for (std::uint64_t covered = start; covered < offset + length; ++index) {
    const Bytes& chunk = chunks_[index];
    // Orders pointers into unrelated buffers, for which the built-in comparison promises no
    // result.
    const std::less_equal<const std::uint8_t*> not_after;
    const bool held = !out.empty() && not_after(out.back().begin(), chunk.begin()) &&
                      not_after(chunk.end(), out.back().end());
    if (!held) out.push_back(chunk);
    covered += chunk.size();
  }
  return true;
}

}  // namespace corvane::quic
