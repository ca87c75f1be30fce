// Strict UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing above U+10FFFF. NUL is valid.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

struct Utf8Error {
  std::size_t valid_up_to;
  /// The length of the invalid sequence; absent when the input ends inside a sequence.
  std::optional<std::size_t> error_len;
};

std::string to_string(const Utf8Error& error);

/// The same bytes as text, when they are valid.
Result<std::string_view, Utf8Error> validate_utf8(ByteSpan bytes);

/// A copy in which U+FFFD stands for every invalid sequence.
std::string utf8_lossy(ByteSpan bytes);

struct CodePoint {
  char32_t value;
  std::string_view text;  // its encoding
};

/// Removes the first character from `text`, which must not be empty. An invalid sequence reads as
/// U+FFFD.
CodePoint take_code_point(std::string_view& text);

/// The longest prefix of at most `max_len` bytes that does not end inside a character.
std::string_view truncate_utf8(std::string_view text, std::size_t max_len);

/// Folds 'A' to 'Z' only, whatever the locale.
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

}  // namespace corvane
