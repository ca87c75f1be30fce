// Text formatting. Any type with a free `to_string` in its own namespace can be an argument of
// `fmt::format`.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include <fmt/core.h>

namespace corvane {
namespace format_detail {

// Beats implicit conversions and ties with {fmt}'s own catch-all, so that only a `to_string`
// written for the type itself counts.
template <class T>
void to_string(const T&) = delete;

template <class T>
concept Printable = requires(const T& value) {
  { to_string(value) } -> std::convertible_to<std::string_view>;
};

template <Printable T, class Out>
Out print(const T& value, Out out) {
  const auto& text = to_string(value);
  for (const char c : std::string_view(text)) *out++ = c;
  return out;
}

}  // namespace format_detail
}  // namespace corvane

template <corvane::format_detail::Printable T>
struct fmt::formatter<T, char> {
  constexpr auto parse(format_parse_context& context) { return context.begin(); }

  auto format(const T& value, format_context& context) const {
    return corvane::format_detail::print(value, context.out());
  }
};
