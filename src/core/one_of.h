// Sum types whose alternatives are named through the sum itself:
//
//   struct ShapeKinds {
//     struct Dot {};
//     struct Circle { int radius; };
//     using Variant = std::variant<Dot, Circle>;
//   };
//   using Shape = OneOf<ShapeKinds>;
//
//   Shape shape = Shape::Circle{3};
#pragma once

#include <utility>
#include <variant>

namespace corvane {

template <class Kinds>
struct OneOf : Kinds, Kinds::Variant {
  using Variant = typename Kinds::Variant;
  using Variant::Variant;

  /// Whether it holds one of the given alternatives.
  template <class... Ts>
  constexpr bool is() const {
    return (std::holds_alternative<Ts>(*this) || ...);
  }

  /// The alternative `T`, or null when it holds another.
  template <class T>
  constexpr T* as() & {
    return std::get_if<T>(this);
  }
  template <class T>
  constexpr const T* as() const& {
    return std::get_if<T>(this);
  }
};

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

/// Calls the handler that takes the alternative held by `value`.
template <class Value, class... Handlers>
constexpr decltype(auto) match(Value&& value, Handlers&&... handlers) {
  return std::visit(Overloaded<std::decay_t<Handlers>...>{std::forward<Handlers>(handlers)...},
                    std::forward<Value>(value));
}

}  // namespace corvane
