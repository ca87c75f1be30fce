// A small pseudo-random generator that the mDNS agent's owner seeds, for its instance name and the
// delays of its answers.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace corvane::mdns {

/// The xoshiro256++ generator, for the instance name and the answer delays. Not for secrets.
class Xoshiro256 {
 public:
  /// The seed is four little-endian words.
  explicit Xoshiro256(std::span<const std::uint8_t, 32> seed) {
    for (std::size_t i = 0; i < seed.size(); ++i) s_[i / 8] |= std::uint64_t{seed[i]} << i % 8 * 8;
    // The generator never leaves the state of all zeros.
    if (s_ == State{}) {
      s_ = {0x9e3779b97f4a7c15, 0x6a09e667f3bcc909, 0xbb67ae8584caa73b, 0x3c6ef372fe94f82b};
    }
  }

  std::uint64_t next() {
    const std::uint64_t result = std::rotl(s_[0] + s_[3], 23) + s_[0];
    const std::uint64_t shifted = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= shifted;
    s_[3] = std::rotl(s_[3], 45);
    return result;
  }

 private:
  using State = std::array<std::uint64_t, 4>;

  State s_{};
};

}  // namespace corvane::mdns
