/*
 * Copies bytes by the route that suits their size and alignment, and manages slices that share
 * ownership of one buffer. A `ByteBlock` is filled first and then turned into `Bytes` by `share`
 * or `freeze`, which pass on its size as the capacity. The retaining functions at the end compare
 * that capacity with the slice's length to choose between keeping the buffer and copying out of
 * it.
 */
#include "core/bytes.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/block_pool.h"
#include "core/result.h"

namespace corvane {
namespace {

#if defined(__SSE2__)
constexpr std::size_t kLine = 4 * sizeof(__m128i);

/// Copies one line of 64 bytes, all its loads ahead of its stores, with `Store` as the store.
template <auto Store>
void copy_line(const std::uint8_t* from, std::uint8_t* to) {
  const auto* source = reinterpret_cast<const __m128i*>(from);
  auto* target = reinterpret_cast<__m128i*>(to);
  const __m128i a = _mm_loadu_si128(source), b = _mm_loadu_si128(source + 1),
                c = _mm_loadu_si128(source + 2), d = _mm_loadu_si128(source + 3);
  Store(target, a);
  Store(target + 1, b);
  Store(target + 2, c);
  Store(target + 3, d);
}
#endif

}  // namespace

void append(ByteVec& out, ByteSpan bytes) {
  const std::size_t at = out.size();
  if (bytes.size() >= kBulkCopyBytes) {
    // Reserving comes first because it may move the storage, and the check below depends on the
    // final destination address.
    out.reserve(at + bytes.size());
    if (copies_slowly(bytes.data(), out.data() + at)) {
      out.resize(at + bytes.size());
      copy_bulk_backwards(bytes, out.data() + at);
      return;
    }
  }
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void copy_bulk_backwards(ByteSpan bytes, std::uint8_t* out) {
  const std::uint8_t* const from = bytes.data();
  std::size_t left = bytes.size();
#if defined(__SSE2__)
  // Loads run ahead of the stores towards lower addresses, so no load waits for a store that
  // only looks the same modulo a page.
  for (; left >= kLine; left -= kLine) {
    copy_line<_mm_storeu_si128>(from + left - kLine, out + left - kLine);
  }
#endif
  // The loop worked down from the end, so what is left is the first `left` bytes: for 2100 bytes,
  // 32 lines go first and then bytes 0 to 51.
  if (left > 0) std::memcpy(out, from, left);
}

void copy_uncached(ByteSpan bytes, std::uint8_t* out) {
  const std::uint8_t* const from = bytes.data();
  const std::size_t length = bytes.size();
#if defined(__SSE2__)
  // The bytes up to the next 64-byte boundary of `out`, as streaming stores need an aligned
  // target. The negation wraps, which is harmless modulo 64: an address 10 past a boundary gives
  // 54.
  const std::size_t head = -reinterpret_cast<std::uintptr_t>(out) % kLine;
  if (length >= head + kLine) {
    const std::size_t lines = (length - head) / kLine;
    const auto stream_line = [&](std::size_t line) {
      const std::size_t at = head + line * kLine;
      copy_line<_mm_stream_si128>(from + at, out + at);
    };
    // Streaming stores meet the same slow path as `rep movsb`, and going backwards avoids it.
    if (copies_slowly(from, out)) {
      for (std::size_t line = lines; line-- > 0;) stream_line(line);
    } else {
      for (std::size_t line = 0; line < lines; ++line) stream_line(line);
    }
    // Streaming stores are not ordered with later ones: whatever publishes the bytes comes after.
    _mm_sfence();
    // The unaligned ends, each shorter than a line, go through ordinary stores, which need no
    // fence of their own.
    const std::size_t tail = head + lines * kLine;
    std::memcpy(out, from, head);
    std::memcpy(out + tail, from + tail, length - tail);
    return;
  }
#endif
  if (length > 0) std::memcpy(out, from, length);
}

Bytes::Bytes(ByteVec&& bytes) {
  if (bytes.empty()) return;
  auto owner = std::make_shared<const ByteVec>(std::move(bytes));
  // The view and the capacity are read from the vector in its final place, before `owner` is moved
  // away.
  view_ = *owner;
  capacity_ = owner->capacity();
  owner_ = std::move(owner);
}

Bytes Bytes::copy_of(ByteSpan bytes) {
  if (bytes.empty()) return {};
  ByteBlock block(bytes.size());
  copy_bytes(bytes, block.data());
  return std::move(block).freeze(bytes.size());
}

Bytes Bytes::copy_for_handoff(ByteSpan bytes) {
  if (bytes.size() < kUncachedCopyBytes) return copy_of(bytes);
  ByteBlock block(bytes.size());
  copy_uncached(bytes, block.data());
  return std::move(block).freeze(bytes.size());
}

Bytes Bytes::slice(std::size_t offset, std::size_t length) const {
  // Returning a default value rather than an empty view keeps an empty slice from pinning the
  // buffer.
  if (offset >= size() || length == 0) return {};
  return {owner_, view_.subspan(offset, std::min(length, size() - offset)), capacity_, in_arena_};
}

Bytes Bytes::take_front(std::size_t length) {
  // Taking everything moves the reference too, so this slice is left empty and holds nothing.
  if (length >= size()) return std::move(*this);
  Bytes front = slice(0, length);
  view_ = view_.subspan(length);
  return front;
}

void Bytes::drop_front(std::size_t length) {
  if (length >= size()) {
    *this = {};
  } else {
    view_ = view_.subspan(length);
  }
}

bool Bytes::try_extend(const Bytes& next) {
  // Adjacent addresses are not enough: `owner_` keeps only its own buffer alive, so both slices
  // must share it.
  if (owner_ != next.owner_ || end() != next.begin()) return false;
  view_ = {data(), size() + next.size()};
  return true;
}

ByteBlock::ByteBlock(std::size_t size) : storage_(block_pool::allocate(size)), size_(size) {}

Bytes ByteBlock::share(std::size_t offset, std::size_t length) const {
  // Comparing `length` with what remains after `offset` avoids a sum that could overflow.
  if (offset > size_ || length > size_ - offset) broken_invariant("a slice lies outside its block");
  if (length == 0) return {};
  return {storage_, {storage_.get() + offset, length}, size_, in_arena_};
}

Bytes ByteBlock::freeze(std::size_t length) && {
  if (length > size_) broken_invariant("a slice lies outside its block");
  if (length == 0) return {};
  // Taken before `storage_` is moved out below, which leaves the pointer null.
  const ByteSpan view(storage_.get(), length);
  return {std::move(storage_), view, std::exchange(size_, 0), std::exchange(in_arena_, false)};
}

void retain_slice(Bytes& payload, std::size_t& charge) {
  // With a charge of 100, a payload of 50 bytes stays as it is, while one of 49 is copied and
  // charged at 49.
  if (2 * payload.size() >= charge) return;
  // The copy is complete before the assignment drops this reference to the old buffer. An empty
  // payload becomes a default value, and its charge 0.
  payload = Bytes::copy_of(payload);
  charge = payload.size();
}

Bytes kept_received(Bytes payload) {
  // A 64 KiB slice of a 1 MiB arena block is just large enough to stay. A smaller one falls
  // through to the stricter rule of one half, which it cannot meet, and so is copied.
  if (arena_slice_pins_little(payload)) return payload;
  return retained(std::move(payload));
}

Bytes retained(Bytes payload) {
  std::size_t charge = payload.capacity();
  retain_slice(payload, charge);
  return payload;
}

}  // namespace corvane
