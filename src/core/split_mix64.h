// A small pseudo-random generator that repeats from its seed, for jitter and shuffles.
#pragma once

#include <cstdint>

namespace corvane {

/// The SplitMix64 generator: reproducible from its seed, for shuffles and jitter. Not for secrets.
class SplitMix64 {
 public:
  explicit constexpr SplitMix64(std::uint64_t seed) : state_(seed) {}

  constexpr std::uint64_t next() {
    std::uint64_t z = state_ += 0x9e3779b97f4a7c15;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_;
};

}  // namespace corvane
