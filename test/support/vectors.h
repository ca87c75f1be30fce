// Public test vectors, read in place from a folder outside the repository.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"

namespace corvane::test {

/// A JSON value. Asking for a member that is missing throws.
struct Json {
  std::string text;               // a string's value; a number, boolean or null as written
  std::vector<Json> items;        // an array's elements or an object's values
  std::vector<std::string> keys;  // an object's names, parallel to `items`

  bool has(std::string_view key) const;
  const Json& operator[](std::string_view key) const;

  /// A string of hexadecimal digits.
  ByteVec bytes() const;
  std::uint64_t number() const { return std::stoull(text); }
  bool is_true() const { return text == "true"; }
};

/// The array `member` of a vector file. Without the file it is empty and the running test is
/// marked as skipped, or as failed under `CI=true`.
std::vector<Json> load_vectors(std::string_view file, std::string_view member = "cases");

}  // namespace corvane::test
