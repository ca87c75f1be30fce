// Byte buffers: borrowed (`ByteSpan`), growable (`ByteVec`) and shared (`Bytes`).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane {

using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;
using ByteVec = std::vector<std::uint8_t>;

inline ByteSpan as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The same bytes as characters. Nothing is validated.
inline std::string_view as_text(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline ByteVec to_vec(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

void append(ByteVec& out, ByteSpan bytes);

/// From this size on, `memcpy` may copy with the processor's string instruction.
inline constexpr std::size_t kBulkCopyBytes = 2048;

/// Whether a bulk copy to `out` would take the string instruction's slow path: on several
/// processors it moves about 2 GB/s instead of 40 when the destination lies 1 to 63 bytes past the
/// source modulo a page.
inline bool copies_slowly(const std::uint8_t* from, const std::uint8_t* out) {
  const std::uintptr_t distance =
      (reinterpret_cast<std::uintptr_t>(out) - reinterpret_cast<std::uintptr_t>(from)) % 4096;
  return distance - 1 < 63;
}

/// Copies backwards, which never meets that slow path.
void copy_bulk_backwards(ByteSpan bytes, std::uint8_t* out);

/// Copies to where there is room, without the slow path above. The one helper for bulk copies:
/// `std::ranges::copy` of a span goes byte by byte with GCC 12.
inline void copy_bytes(ByteSpan bytes, std::uint8_t* out) {
  if (bytes.size() >= kBulkCopyBytes && copies_slowly(bytes.data(), out)) {
    copy_bulk_backwards(bytes, out);
  } else if (!bytes.empty()) {
    std::memcpy(out, bytes.data(), bytes.size());
  }
}

/// From this size on, `Bytes::copy_for_handoff` copies past the caches.
inline constexpr std::size_t kUncachedCopyBytes = 32 * 1024;

/// Copies with stores that go to memory rather than to this core's cache, and returns once they
/// are visible to other threads. The caller hands `out` on without reading it again.
void copy_uncached(ByteSpan bytes, std::uint8_t* out);

/// Not constant-time.
inline bool equal_bytes(ByteSpan a, ByteSpan b) { return as_text(a) == as_text(b); }

/// An immutable slice of a reference-counted buffer. Copying and slicing copy no bytes, and slices
/// of one buffer may be released on different threads. A moved-from value is empty.
class Bytes {
 public:
  Bytes() = default;
  /// Adopts the vector's storage.
  Bytes(ByteVec&& bytes);
  /// `view` must stay valid and unchanged for as long as `owner` lives. `capacity` is the memory
  /// that `owner` holds.
  Bytes(std::shared_ptr<const void> owner, ByteSpan view, std::size_t capacity)
      : owner_(std::move(owner)), view_(view), capacity_(capacity) {}

  Bytes(const Bytes&) = default;
  Bytes& operator=(const Bytes&) = default;
  Bytes(Bytes&& other) noexcept
      : owner_(std::move(other.owner_)),
        view_(std::exchange(other.view_, {})),
        capacity_(std::exchange(other.capacity_, 0)),
        in_arena_(std::exchange(other.in_arena_, false)) {}
  Bytes& operator=(Bytes&& other) noexcept {
    owner_ = std::exchange(other.owner_, nullptr);
    view_ = std::exchange(other.view_, {});
    capacity_ = std::exchange(other.capacity_, 0);
    in_arena_ = std::exchange(other.in_arena_, false);
    return *this;
  }

  static Bytes copy_of(ByteSpan bytes);
  static Bytes copy_of(std::string_view text) { return copy_of(as_bytes(text)); }
  /// A copy for another thread to read next, made as `copy_uncached` does from
  /// `kUncachedCopyBytes` on. A recycled block is then written without waiting for the cores that
  /// touched it last, and its reader finds it in memory rather than in this core's cache.
  static Bytes copy_for_handoff(ByteSpan bytes);

  const std::uint8_t* data() const { return view_.data(); }
  std::size_t size() const { return view_.size(); }
  bool empty() const { return view_.empty(); }
  const std::uint8_t* begin() const { return data(); }
  const std::uint8_t* end() const { return data() + size(); }
  std::uint8_t operator[](std::size_t index) const { return view_[index]; }
  ByteSpan span() const { return view_; }

  /// The size of the whole buffer that this slice keeps alive.
  std::size_t capacity() const { return capacity_; }

  /// Up to `length` bytes from `offset` on; both are cut to what is there.
  Bytes slice(std::size_t offset, std::size_t length = std::dynamic_extent) const;

  /// Removes and returns up to `length` bytes from the front.
  Bytes take_front(std::size_t length);

  /// Removes up to `length` bytes from the front.
  void drop_front(std::size_t length);

  /// Takes `next` in if it starts where this slice ends in the same buffer.
  [[nodiscard]] bool try_extend(const Bytes& next);

  /// The same for every slice of one buffer, and null for an empty one: a key by which the
  /// buffers that several slices keep alive are counted once each.
  const void* buffer_id() const { return owner_.get(); }

  /// Whether the buffer is a block of a `ByteArena`, whose blocks alive the process bounds as a
  /// whole, so that a slice of one may pin more of it than other received data may.
  bool in_arena() const { return in_arena_; }

  friend bool operator==(const Bytes& a, const Bytes& b) { return equal_bytes(a.view_, b.view_); }

 private:
  friend class ByteBlock;
  Bytes(std::shared_ptr<const void> owner, ByteSpan view, std::size_t capacity, bool in_arena)
      : owner_(std::move(owner)), view_(view), capacity_(capacity), in_arena_(in_arena) {}

  std::shared_ptr<const void> owner_;  // null while empty, so that an empty slice pins nothing
  ByteSpan view_;
  std::size_t capacity_ = 0;
  bool in_arena_ = false;
};

/// An uninitialised buffer of a fixed size that is filled in place and then shared as `Bytes`.
class ByteBlock {
 public:
  ByteBlock() = default;
  explicit ByteBlock(std::size_t size);

  ByteBlock(ByteBlock&& other) noexcept
      : storage_(std::move(other.storage_)),
        size_(std::exchange(other.size_, 0)),
        in_arena_(std::exchange(other.in_arena_, false)) {}
  ByteBlock& operator=(ByteBlock&& other) noexcept {
    storage_ = std::exchange(other.storage_, nullptr);
    size_ = std::exchange(other.size_, 0);
    in_arena_ = std::exchange(other.in_arena_, false);
    return *this;
  }

  std::uint8_t* data() { return storage_.get(); }
  std::size_t size() const { return size_; }
  MutableByteSpan span() { return {data(), size_}; }

  /// Shares a filled range, which must not be written again. The rest of the block may be.
  Bytes share(std::size_t offset, std::size_t length) const;

  /// Gives the block up as its first `length` bytes.
  Bytes freeze(std::size_t length) &&;

  /// Whether a slice that `share` gave is still held.
  bool is_shared() const { return storage_.use_count() > 1; }

  /// Whether this is a block of a `ByteArena`; its slices say so too.
  bool in_arena() const { return in_arena_; }

 private:
  friend class ByteArena;
  ByteBlock(std::shared_ptr<std::uint8_t[]> storage, std::size_t size, bool in_arena)
      : storage_(std::move(storage)), size_(size), in_arena_(in_arena) {}

  std::shared_ptr<std::uint8_t[]> storage_;
  std::size_t size_ = 0;
  bool in_arena_ = false;
};

/// A kept slice of a `ByteArena`'s block, queued for the script or lent to it, pins at most this
/// many times its own size; a smaller one is copied. Credit counts payloads only, and the
/// process's arena blocks are bounded as a whole, so a peer can make the receiver hold at most that
/// bound beyond what other received data may pin. Consecutive large reads share a block of 1 MiB,
/// and one read holds 64 KiB or more of a stream.
inline constexpr std::size_t kMaxArenaPinnedRatio = 16;

/// Whether `payload`, a slice of an arena's block, pins at most `kMaxArenaPinnedRatio` times its
/// size. Other slices never do.
inline bool arena_slice_pins_little(const Bytes& payload) {
  return payload.in_arena() && payload.capacity() / kMaxArenaPinnedRatio <= payload.size();
}

/// Received data as it lies, or an exact copy where it would pin more than its buffer allows:
/// `kMaxArenaPinnedRatio` times its size for an arena's block, and twice it for any other, as
/// `retained` allows.
Bytes kept_received(Bytes payload);

/// Keeps a queued payload from pinning a much larger buffer: when it is less than half of `charge`,
/// the memory accounted for it, it is replaced by an exact copy and charged at its length.
void retain_slice(Bytes& payload, std::size_t& charge);

/// The same, charged at the buffer that the payload pins.
Bytes retained(Bytes payload);

}  // namespace corvane
