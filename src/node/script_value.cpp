/*
 * Reads script values through Node-API's own type checks instead of asking for the type first. A
 * scalar reader requests the native value at once and hands the status to `expect`; only a bad
 * status leads to `refuse`, which looks up the actual type and raises the failure naming both.
 */
#include "node/script_value.h"

#include "node/failure.h"

namespace corvane::binding {
namespace {

// Arrays, typed arrays and externals all come out as "an object", so a list given where a string
// belongs is reported that way.
std::string_view describe(napi_valuetype type) {
  switch (type) {
    case napi_undefined: return "undefined";
    case napi_null: return "null";
    case napi_boolean: return "a boolean";
    case napi_number: return "a number";
    case napi_string: return "a string";
    case napi_symbol: return "a symbol";
    case napi_function: return "a function";
    case napi_bigint: return "a BigInt";
    default: return "an object";
  }
}

void expect(const ScriptValue& value, napi_status status, napi_valuetype wanted) {
  if (status != napi_ok) value.refuse(status, describe(wanted));
}

}  // namespace

std::string must_be_u64(std::string_view label) {
  return fmt::format("{} must be an unsigned 64-bit integer", label);
}

// The range is judged here and not in `bigint()`, so a caller can check the types of all its
// fields before it complains of any range.
std::uint64_t bigint_u64(BigInt bigint, std::string_view label) {
  if (!bigint.value) throw ApiFailure{napi_generic_failure, must_be_u64(label)};
  return *bigint.value;
}

napi_valuetype ScriptValue::type() const {
  napi_valuetype type;
  check(napi_typeof(env, handle, &type));
  return type;
}

bool ScriptValue::is_array() const {
  bool array;
  check(napi_is_array(env, handle, &array));
  return array;
}

std::string ScriptValue::text() const {
  std::size_t length;
  // With no buffer this gives the length in UTF-8 bytes, without the terminator: 2 for "é". The
  // second call then writes 3 bytes, the last being a null over the string's own terminator.
  expect(*this, napi_get_value_string_utf8(env, handle, nullptr, 0, &length), napi_string);
  std::string text(length, '\0');
  check(napi_get_value_string_utf8(env, handle, text.data(), length + 1, &length));
  return text;
}

std::vector<std::string> ScriptValue::texts() const {
  if (!is_array()) refuse(napi_array_expected, "an array of strings");
  std::uint32_t length;
  check(napi_get_array_length(env, handle, &length));
  std::vector<std::string> texts;  // not reserved: a sparse array can claim any length
  for (std::uint32_t index = 0; index < length; ++index) {
    ScriptValue element{env};
    // A hole reads as `undefined`, which `text()` refuses, so a sparse array ends the loop at its
    // first gap.
    check(napi_get_element(env, handle, index, &element.handle));
    texts.push_back(element.text());
  }
  return texts;
}

bool ScriptValue::boolean() const {
  bool value;
  expect(*this, napi_get_value_bool(env, handle, &value), napi_boolean);
  return value;
}

double ScriptValue::number() const {
  double value;
  expect(*this, napi_get_value_double(env, handle, &value), napi_number);
  return value;
}

std::uint32_t ScriptValue::u32() const {
  std::uint32_t value;
  // Wraps without failing: 2^32 + 5 reads as 5, and -1 as 4294967295.
  expect(*this, napi_get_value_uint32(env, handle, &value), napi_number);
  return value;
}

BigInt ScriptValue::bigint() const {
  std::uint64_t value;
  bool lossless;
  expect(*this, napi_get_value_bigint_uint64(env, handle, &value, &lossless), napi_bigint);
  // Both -1n and 2^64 lose information, and give an empty value here, not a failure.
  return {lossless ? std::optional(value) : std::nullopt};
}

ByteSpan ScriptValue::bytes() const {
  napi_typedarray_type element_type;
  std::size_t length;
  void* data;
  const napi_status status =
      napi_get_typedarray_info(env, handle, &element_type, &length, &data, nullptr, nullptr);
  // A `Buffer` passes, being a `Uint8Array`; a `Uint8ClampedArray` has an element type of its own
  // and is refused.
  if (status != napi_ok || element_type != napi_uint8_array) {
    refuse(napi_invalid_arg, "a Uint8Array");
  }
  return {static_cast<const std::uint8_t*>(data), length};
}

void ScriptValue::refuse(napi_status status, std::string_view expected) const {
  throw ApiFailure{status, fmt::format("Expected {}, got {}", expected, describe(type()))};
}

}  // namespace corvane::binding
