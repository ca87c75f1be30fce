// Protocol logic never reads a random source itself: it is handed one, or its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

struct EntropyError {
  enum class Kind : std::uint8_t { Failed, Unavailable };

  Kind kind = Kind::Failed;
  std::string_view detail;     // a literal
  std::optional<int> os_code;  // never shown

  bool operator==(const EntropyError&) const = default;
};

inline std::string to_string(const EntropyError& error) {
  return error.kind == EntropyError::Kind::Failed
             ? fmt::format("entropy source failed: {}", error.detail)
             : fmt::format("no entropy source available: {}", error.detail);
}

class EntropySource {
 public:
  virtual ~EntropySource() = default;

  /// Fills all of `out`. After a failure its contents are unspecified.
  virtual Result<void, EntropyError> fill_bytes(MutableByteSpan out) = 0;
};

}  // namespace corvane
