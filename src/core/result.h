// Failures are values. An exception means that an invariant of ours is broken.
#pragma once

#include <expected>
#include <string>
#include <type_traits>
#include <utility>

#include "core/format.h"

namespace corvane {

/// A value or the reason why there is none. It must be looked at.
template <class T, class E>
class [[nodiscard]] Result : public std::expected<T, E> {
 public:
  using std::expected<T, E>::expected;
  using std::expected<T, E>::value;
  using std::expected<T, E>::operator*;

  // A temporary gives up its value, not a reference to it: `for (auto x : f().value())` is safe.
  constexpr T value() && { return std::move(std::expected<T, E>::value()); }
  constexpr T operator*() && { return std::move(**this); }
};

template <class E>
class [[nodiscard]] Result<void, E> : public std::expected<void, E> {
 public:
  using std::expected<void, E>::expected;
};

/// An error that callers only tell apart by `kind` and show by `text`.
template <class K>
struct Error {
  using Kind = K;

  Kind kind;
  std::string text;

  bool operator==(const Error&) const = default;
};

template <class Kind>
const std::string& to_string(const Error<Kind>& error) {
  return error.text;
}

/// `return fail(error);` ends a function that returns a `Result`.
template <class E>
constexpr auto fail(E&& error) {
  return std::unexpected<std::decay_t<E>>(std::forward<E>(error));
}

/// Fails with an `Error<Kind>` whose text is formatted from the remaining arguments.
template <class Kind, class... Args>
  requires std::is_enum_v<Kind>
auto fail(Kind kind, fmt::format_string<Args...> text, Args&&... args) {
  return std::unexpected(Error<Kind>{kind, fmt::format(text, std::forward<Args>(args)...)});
}

/// Throws `std::logic_error`. For states that our own code rules out, never for a peer's input.
[[noreturn]] void broken_invariant(std::string_view what);

}  // namespace corvane
