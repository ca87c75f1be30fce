/*
 * Supplies entropy from a seeded generator, so that runs repeat, and can be switched to fail.
 */
#pragma once

#include <cstdint>

#include "core/entropy.h"
#include "core/split_mix64.h"

namespace corvane::test {

/// The same bytes for the same seed, or a failure on demand.
class SeededEntropy final : public EntropySource {
 public:
  explicit SeededEntropy(std::uint64_t seed = 1) : generator_(seed) {}

  void set_failing(bool failing) { failing_ = failing; }

  Result<void, EntropyError> fill_bytes(MutableByteSpan out) override {
    if (failing_) return fail(EntropyError{EntropyError::Kind::Failed, "switched off", {}});
    std::uint64_t word = 0;
    // Words go out lowest byte first, and a call's leftover bytes are dropped: 3 bytes use up a
    // whole word, so two calls of 4 differ from one of 8.
    for (std::size_t i = 0; i < out.size(); ++i, word >>= 8) {
      if (i % 8 == 0) word = generator_.next();
      out[i] = static_cast<std::uint8_t>(word);
    }
    return {};
  }

  ByteVec bytes(std::size_t length) {
    ByteVec out(length);
    fill_bytes(out).value();
    return out;
  }

 private:
  SplitMix64 generator_;
  bool failing_ = false;
};

}  // namespace corvane::test
