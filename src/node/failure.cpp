#include "node/failure.h"

#include <exception>
#include <string_view>

namespace corvane::binding {
namespace {

const char* status_name(napi_status status) {
  switch (status) {
    case napi_invalid_arg: return "InvalidArg";
    case napi_object_expected: return "ObjectExpected";
    case napi_string_expected: return "StringExpected";
    case napi_function_expected: return "FunctionExpected";
    case napi_number_expected: return "NumberExpected";
    case napi_boolean_expected: return "BooleanExpected";
    case napi_array_expected: return "ArrayExpected";
    case napi_bigint_expected: return "BigintExpected";
    default: return "GenericFailure";
  }
}

/// Null when the runtime refuses, which makes whatever takes the value fail in turn.
napi_value text_or_null(napi_env env, std::string_view text) {
  napi_value value = nullptr;
  napi_create_string_utf8(env, text.data(), text.size(), &value);
  return value;
}

void throw_plain(napi_env env, napi_status status, const char* message) {
  napi_throw_error(env, status_name(status), message);
}

/// The `Error` for a host error; null when it cannot be built.
napi_value native_error(napi_env env, const host::FfiError& error) {
  napi_value object = nullptr;
  const auto set = [&](const char* name, std::string_view text) {
    return napi_set_named_property(env, object, name, text_or_null(env, text)) == napi_ok;
  };
  const bool built =
      napi_create_error(env, nullptr, text_or_null(env, to_string(error)), &object) == napi_ok &&
      set("code", error.code()) && (!error.has_detail() || set("detail", error.detail)) &&
      (!error.capability || set("capability", to_string(*error.capability)));
  return built ? object : nullptr;
}

void throw_host_error(napi_env env, const host::FfiError& error) {
  if (const napi_value object = native_error(env, error)) {
    napi_throw(env, object);
  } else {
    throw_plain(env, napi_generic_failure, to_string(error).c_str());
  }
}

}  // namespace

void raise_status(napi_status status) {
  throw ApiFailure{status,
                   fmt::format("Node-API call failed with status {}", static_cast<int>(status))};
}

// Node-API refuses to throw while an exception is pending or the script is being terminated, and
// both are as they should be, so no status is looked at here.
void throw_current_exception(napi_env env) noexcept {
  try {
    try {
      throw;
    } catch (const ApiFailure& failure) {
      throw_plain(env, failure.status, failure.message.c_str());
    } catch (const host::FfiError& error) {
      throw_host_error(env, error);
    } catch (const std::exception& broken) {
      throw_host_error(env, {host::FfiError::Kind::Internal, broken.what()});
    }
  } catch (...) {
    throw_plain(env, napi_generic_failure, "internal error");
  }
}

}  // namespace corvane::binding
