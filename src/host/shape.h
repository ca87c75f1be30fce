// The names under which a record and its fields reach a host. A binding serializes any record from
// its shape, so a kind of record is described once, next to its fields.
#pragma once

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>

namespace corvane::host {

template <std::size_t N>
struct Shape {
  const char* name;
  std::array<const char*, N> fields;  // one for each member, in declaration order
};

constexpr auto shape(const char* name, auto... fields) {
  return Shape<sizeof...(fields)>{name, {fields...}};
}

/// A record's own `kShape`. Specialised for the types of lower layers that reach the host.
template <class T>
inline constexpr auto kShape = [] {
  if constexpr (requires { T::kShape; }) {
    return T::kShape;
  } else {
    return nullptr;
  }
}();

template <class T>
concept Record = !std::is_null_pointer_v<decltype(kShape<T>)>;

/// References to a record's members. Fails to compile unless the shape names every one of them.
template <Record T>
auto tie_fields(const T& record) {
  constexpr std::size_t count = kShape<T>.fields.size();
  if constexpr (count == 1) {
    const auto& [a] = record;
    return std::tie(a);
  } else if constexpr (count == 2) {
    const auto& [a, b] = record;
    return std::tie(a, b);
  } else if constexpr (count == 3) {
    const auto& [a, b, c] = record;
    return std::tie(a, b, c);
  } else if constexpr (count == 4) {
    const auto& [a, b, c, d] = record;
    return std::tie(a, b, c, d);
  } else if constexpr (count == 5) {
    const auto& [a, b, c, d, e] = record;
    return std::tie(a, b, c, d, e);
  } else if constexpr (count == 6) {
    const auto& [a, b, c, d, e, f] = record;
    return std::tie(a, b, c, d, e, f);
  } else {
    const auto& [a, b, c, d, e, f, g] = record;
    return std::tie(a, b, c, d, e, f, g);
  }
}

/// Calls `visit(name, member)` for each member of a record, in order.
template <Record T>
void visit_fields(const T& record, auto visit) {
  auto name = kShape<T>.fields.begin();
  std::apply([&](const auto&... member) { (visit(*name++, member), ...); }, tie_fields(record));
}

}  // namespace corvane::host
