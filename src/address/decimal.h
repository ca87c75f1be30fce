// Decimal numbers inside address texts, such as ports and IPv4 octets.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace corvane {

/// A number as addresses have it: an optional '+', then digits and nothing else, within `T`.
template <std::unsigned_integral T>
std::optional<T> parse_decimal(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  const char* const end = text.data() + text.size();
  T value = 0;
  const auto parsed = std::from_chars(text.data(), end, value);
  if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
  return value;
}

}  // namespace corvane
