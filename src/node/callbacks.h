// Makes native callbacks out of host functions. A callback decodes its arguments in order, checks
// its receiver if it is a method, checks the ranges of its 64-bit arguments, calls the host and
// serializes the result.
#pragma once

#include <array>
#include <functional>
#include <tuple>
#include <utility>

#include <node_api.h>

#include "host/p2p_endpoint.h"
#include "node/doorbell.h"
#include "node/failure.h"
#include "node/script_value.h"
#include "node/serializer.h"

namespace corvane::binding {

/// The receiver and the first `N` arguments of a call. Missing ones are `undefined`.
template <std::size_t N>
struct Call {
  Call(napi_env env, napi_callback_info info) : env(env) {
    std::size_t count = N;
    check(napi_get_cb_info(env, info, &count, arguments.data(), &receiver, nullptr));
  }

  ScriptValue operator[](std::size_t index) const { return {env, arguments[index]}; }

  napi_env env;
  napi_value receiver;
  std::array<napi_value, N> arguments;
};

/// An identifier whose BigInt has been read, and whose range is checked when it is used.
template <class Id>
struct IdArgument {
  Id checked() const { return {bigint_u64(bigint, label)}; }

  BigInt bigint;
  std::string_view label;
};

// How a host parameter of each type is read from the script.
template <class T>
using As = std::type_identity<T>;

inline auto decode(ScriptValue value, As<std::string_view>) { return value.text(); }
inline auto decode(ScriptValue value, As<std::uint32_t>) { return value.u32(); }
inline auto decode(ScriptValue value, As<ByteSpan>) { return value.bytes(); }
inline auto decode(ScriptValue value, As<ConnectionId>) {
  return IdArgument<ConnectionId>{value.bigint(), "connId"};
}
inline auto decode(ScriptValue value, As<StreamId>) {
  return IdArgument<StreamId>{value.bigint(), "streamId"};
}
inline auto decode(ScriptValue value, As<ConnectId>) {
  return IdArgument<ConnectId>{value.bigint(), "connectId"};
}
inline auto decode(ScriptValue value, As<std::shared_ptr<host::EventDoorbell>>) {
  return std::make_shared<NodeDoorbell>(value);
}
inline host::TargetText decode(ScriptValue value, As<host::TargetText>) {
  if (value.type() == napi_string) return value.text();
  if (!value.is_array()) value.refuse(napi_invalid_arg, "a string or an array of strings");
  return value.texts();
}

template <class T>
T checked(T decoded) {
  return decoded;
}
template <class Id>
Id checked(IdArgument<Id> decoded) {
  return decoded.checked();
}

// Both use braces, which evaluate from left to right.
template <class... Params>
auto decode_all(const Call<sizeof...(Params)>& call) {
  return [&]<std::size_t... Index>(std::index_sequence<Index...>) {
    return std::tuple{decode(call[Index], As<std::remove_cvref_t<Params>>())...};
  }(std::index_sequence_for<Params...>());
}
template <class... Decoded>
auto check_all(std::tuple<Decoded...> decoded) {
  return std::apply([](auto&... each) { return std::tuple{checked(std::move(each))...}; }, decoded);
}

template <class T>
napi_value encode(napi_env env, const T& result) {
  return Serializer(env).make(result);
}
inline napi_value encode(napi_env, host::FfiResult<void> result) {
  value_or_raise(std::move(result));
  return nullptr;  // undefined
}
template <class T>
napi_value encode(napi_env env, host::FfiResult<T> result) {
  return encode(env, value_or_raise(std::move(result)));
}

template <class Function, class Arguments>
napi_value call_host(napi_env env, Function function, Arguments arguments) {
  if constexpr (std::is_void_v<decltype(std::apply(function, std::move(arguments)))>) {
    std::apply(function, std::move(arguments));
    return nullptr;  // undefined
  } else {
    return encode(env, std::apply(function, std::move(arguments)));
  }
}

/// The host endpoint behind a `NodeEndpoint` object; raises for any other receiver.
host::P2pEndpoint& endpoint_of(napi_env env, napi_value receiver);

template <class... Params, class Function>
napi_value run_function(napi_env env, napi_callback_info info, Function function) {
  return call_host(env, function, check_all(decode_all<Params...>({env, info})));
}

template <class... Params, class Method>
napi_value run_method(napi_env env, napi_callback_info info, Method method) {
  const Call<sizeof...(Params)> call(env, info);
  auto decoded = decode_all<Params...>(call);
  const std::tuple<host::P2pEndpoint&> endpoint(endpoint_of(env, call.receiver));
  return call_host(env, method, std::tuple_cat(endpoint, check_all(std::move(decoded))));
}

template <class R, class... Params>
napi_value run(napi_env env, napi_callback_info info, R (*function)(Params...)) {
  return run_function<Params...>(env, info, function);
}
template <class R, class... Params>
napi_value run(napi_env env, napi_callback_info info, R (*method)(host::P2pEndpoint&, Params...)) {
  return run_method<Params...>(env, info, method);
}
template <class R, class... Params>
napi_value run(napi_env env, napi_callback_info info, R (host::P2pEndpoint::*method)(Params...)) {
  return run_method<Params...>(env, info, method);
}
template <class R, class... Params>
napi_value run(napi_env env, napi_callback_info info,
               R (host::P2pEndpoint::*method)(Params...) const) {
  return run_method<Params...>(env, info, method);
}

/// The native callback for `Function`. It is a method when `Function` is a member of the host
/// endpoint or takes one first.
template <auto Function>
napi_value callback(napi_env env, napi_callback_info info) {
  return guarded(env, [&] { return run(env, info, Function); });
}

}  // namespace corvane::binding
