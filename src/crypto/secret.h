// Holders of secret bytes, which wipe them when they go.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/bytes.h"

namespace corvane::crypto {

/// Zeroes `bytes` in a way that the compiler cannot remove.
void wipe(MutableByteSpan bytes);

/// Fills `bytes` from OpenSSL's private generator, which the operating system seeds. For keys made
/// outside the protocol logic; throws when the system has no randomness to give.
void fill_random(MutableByteSpan bytes);

/// `N` secret bytes, zero at first. Every copy, moved-from or not, wipes itself.
template <std::size_t N>
struct Secret : std::array<std::uint8_t, N> {
  Secret() : std::array<std::uint8_t, N>{} {}
  explicit Secret(std::span<const std::uint8_t, N> bytes) {
    std::copy(bytes.begin(), bytes.end(), this->begin());
  }
  Secret(const Secret&) = default;
  Secret& operator=(const Secret&) = default;
  ~Secret() { wipe(*this); }

  static Secret random() {
    Secret secret;
    fill_random(secret);
    return secret;
  }

  std::span<const std::uint8_t, N> span() const {
    return std::span<const std::uint8_t, N>(this->data(), N);
  }
};

/// Wipes every block before it frees it, so growing a container leaves no copy behind.
template <typename T>
struct WipingAllocator {
  using value_type = T;

  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}

  T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
  void deallocate(T* block, std::size_t count) {
    wipe({reinterpret_cast<std::uint8_t*>(block), count * sizeof(T)});
    std::allocator<T>().deallocate(block, count);
  }

  bool operator==(const WipingAllocator&) const = default;
};

/// Secret bytes of any length.
using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

}  // namespace corvane::crypto
