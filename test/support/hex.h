// Literal bytes for tests.
#pragma once

#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/format.h"

namespace corvane::test {

/// Pairs of hexadecimal digits; spaces between pairs are skipped.
inline ByteVec from_hex(std::string_view text) {
  ByteVec bytes;
  for (std::size_t i = 0; (i = text.find_first_not_of(' ', i)) != text.npos; i += 2) {
    const std::string pair{text.at(i), text.at(i + 1)};
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
  }
  return bytes;
}

inline std::string to_hex(ByteSpan bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
  return text;
}

}  // namespace corvane::test
