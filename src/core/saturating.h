// Arithmetic that stops at the ends of the range: scripts can pass 2^64 - 1 for any limit or time.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

namespace corvane {

inline constexpr std::uint64_t kMaxU64 = std::numeric_limits<std::uint64_t>::max();

constexpr std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > kMaxU64 - a ? kMaxU64 : a + b;
}

constexpr std::uint64_t saturating_sub(std::uint64_t a, std::uint64_t b) {
  return b > a ? 0 : a - b;
}

constexpr std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t product = 0;
  return __builtin_mul_overflow(a, b, &product) ? kMaxU64 : product;
}

/// `value` times 2 to the power of `exponent`.
constexpr std::uint64_t saturating_shl(std::uint64_t value, std::uint64_t exponent) {
  if (value == 0) return 0;
  return exponent >= 64 || value > (kMaxU64 >> exponent) ? kMaxU64 : value << exponent;
}

template <std::integral T>
constexpr T saturating_cast(std::uint64_t value) {
  constexpr T kMax = std::numeric_limits<T>::max();
  return value > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<T>(value);
}

}  // namespace corvane
