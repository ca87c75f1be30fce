// One stream's written bytes until the peer acknowledges them. Memory: what the connection's
// `send_window` allows, which the owner enforces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/bytes.h"
#include "core/ring.h"

namespace corvane::quic {

/// The bytes of one stream from the first that the peer has not acknowledged. ngtcp2 retransmits
/// from pointers into them, so they never move. Large writes are kept as the caller's own slices;
/// a run of small ones is copied together, so that the bookkeeping stays small beside the bytes.
class SendBuffer {
 public:
  /// Sent and unsent bytes.
  std::size_t size() const { return size_; }
  std::size_t unsent() const { return unsent_; }

  void push(Bytes data);

  /// Fills `out` with the next unsent slices, until they hold `wanted` bytes. Returns how many.
  std::size_t peek_unsent(std::span<ByteSpan> out, std::size_t wanted) const;
  void mark_sent(std::size_t length);

  /// Releases the first `length` bytes, which must have been sent.
  void acknowledge(std::size_t length);
  void drop_unsent();

  /// Adds to `out` slices that keep the stream's bytes from `offset` on, `length` of them, alive
  /// and unchanged: the chunks that hold them, unless `out` ends with one that holds the first.
  /// False, adding nothing, when some of them are no longer here.
  bool share(std::uint64_t offset, std::size_t length, std::vector<Bytes>& out) const;

 private:
  void push_copy(ByteSpan data);

  Ring<Bytes> chunks_;  // none is empty
  // The first unsent byte. The offset may equal its chunk's size, since the last chunk can grow.
  std::size_t next_chunk_ = 0;
  std::size_t next_offset_ = 0;
  std::uint64_t first_offset_ = 0;  // of the first byte in `chunks_`, in the stream
  std::size_t size_ = 0;
  std::size_t unsent_ = 0;
  ByteBlock block_;  // takes the small writes
  std::size_t block_used_ = 0;
};

}  // namespace corvane::quic
