// How a native callback fails. Nearly every Node-API call can, and the answer is always to give up
// and throw to the script, so inside this folder a failure unwinds to `guarded`, which every
// callback runs under.
#pragma once

#include <string>
#include <utility>

#include <node_api.h>

#include "host/ffi_error.h"

namespace corvane::binding {

/// Becomes a plain `Error` whose `code` is the name of the status.
struct ApiFailure {
  napi_status status;
  std::string message;
};

[[noreturn]] void raise_status(napi_status status);

/// Raises an `ApiFailure` unless a Node-API call succeeded.
inline void check(napi_status status) {
  if (status != napi_ok) [[unlikely]]
    raise_status(status);
}

/// The value of a host operation; its error is raised instead.
template <class T>
T value_or_raise(host::FfiResult<T> result) {
  if (!result) throw std::move(result.error());
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

/// Throws the C++ exception being handled to the script, unless the script has one pending already.
void throw_current_exception(napi_env env) noexcept;

/// Runs the body of a native callback. No C++ exception leaves it.
template <class Body>
napi_value guarded(napi_env env, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    throw_current_exception(env);
    return nullptr;
  }
}

}  // namespace corvane::binding
