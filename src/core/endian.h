// Unsigned integers in network byte order.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "core/bytes.h"

namespace corvane {

/// Reads the first `sizeof(T)` bytes, which the caller knows to be there.
template <std::unsigned_integral T>
constexpr T load_be(ByteSpan in) {
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value << 8 | in[i]);
  return value;
}

/// Overwrites the first `sizeof(T)` bytes.
template <std::unsigned_integral T>
constexpr void store_be(T value, MutableByteSpan out) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out[i] = static_cast<std::uint8_t>(value >> 8 * (sizeof(T) - 1 - i));
  }
}

template <std::unsigned_integral T>
void append_be(T value, ByteVec& out) {
  out.resize(out.size() + sizeof(T));
  store_be(value, MutableByteSpan(out).last(sizeof(T)));
}

}  // namespace corvane
