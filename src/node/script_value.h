// Typed reads of the values that a script passes to a native callback, with the complaint that it
// sees when one has another type. Used on the script's thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <node_api.h>

#include "core/bytes.h"

namespace corvane::binding {

/// A BigInt as the script gave it: its value when that is within 0 to 2^64 - 1.
struct BigInt {
  std::optional<std::uint64_t> value;
};

/// The complaint about a BigInt out of that range.
std::string must_be_u64(std::string_view label);

/// The BigInt's value; raises that complaint as a generic failure.
std::uint64_t bigint_u64(BigInt bigint, std::string_view label);

/// A value that comes from the script, valid during one native callback. Nothing is coerced: a
/// reader raises an `ApiFailure` for a value of another type.
struct ScriptValue {
  napi_valuetype type() const;
  bool is_array() const;

  std::string text() const;
  std::vector<std::string> texts() const;
  bool boolean() const;
  double number() const;
  /// The low 32 bits of a number's integral part.
  std::uint32_t u32() const;
  BigInt bigint() const;
  /// A view of a `Uint8Array`, valid only until script code runs again.
  ByteSpan bytes() const;

  /// Raises the failure for a value that is not `expected`, such as "a string".
  [[noreturn]] void refuse(napi_status status, std::string_view expected) const;

  napi_env env;
  napi_value handle;
};

}  // namespace corvane::binding
