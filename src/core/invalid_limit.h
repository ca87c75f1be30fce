// How a transport refuses its settings: a configured limit that it cannot work with.
#pragma once

#include <string>
#include <string_view>

#include "core/format.h"

namespace corvane {

/// A configured limit that cannot be used. Both texts are literals.
struct InvalidLimit {
  std::string_view name;
  std::string_view reason;

  bool operator==(const InvalidLimit&) const = default;
};

inline std::string to_string(const InvalidLimit& limit) {
  return fmt::format("invalid limit `{}`: {}", limit.name, limit.reason);
}

}  // namespace corvane
