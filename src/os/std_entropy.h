// The operating system's random bytes, behind the `EntropySource` that protocol logic is handed.
#pragma once

#include "core/entropy.h"

namespace corvane::os {

/// The operating system's random source. Stateless; for any thread.
class StdEntropy final : public EntropySource {
 public:
  Result<void, EntropyError> fill_bytes(MutableByteSpan out) override;
};

}  // namespace corvane::os
