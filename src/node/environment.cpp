/*
 * Ties one state object to each Node.js environment and keeps a one-entry cache from the last
 * receiver to its endpoint.
 */
#include "node/environment.h"

#include <memory>

#include "node/failure.h"

namespace corvane::binding {

void Environment::install(napi_env env) {
  std::unique_ptr<Environment> state(new Environment(env));
  const napi_finalize destroy = [](napi_env, void* data, void*) {
    delete static_cast<Environment*>(data);
  };
  check(napi_set_instance_data(env, state.get(), destroy, nullptr));
  // Node-API owns the state only once the call above has succeeded; until then a throw must still
  // free it here.
  state.release();
}

Environment& Environment::of(napi_env env) {
  void* data;
  check(napi_get_instance_data(env, &data));
  return *static_cast<Environment*>(data);
}

Environment::~Environment() {
  if (receiver_) napi_delete_reference(env_, receiver_);
}

host::P2pEndpoint* Environment::remembered(napi_value receiver) {
  if (!receiver_) return nullptr;
  napi_value last;
  bool same = false;
  check(napi_get_reference_value(env_, receiver_, &last));
  if (last) check(napi_strict_equals(env_, last, receiver, &same));
  return same ? endpoint_ : nullptr;
}

void Environment::remember(napi_value receiver, host::P2pEndpoint& endpoint) {
  napi_ref reference;
  check(napi_create_reference(env_, receiver, 0, &reference));
  // The new reference exists before the old one goes, so a failed creation leaves the previous
  // pair intact.
  if (receiver_) napi_delete_reference(env_, receiver_);
  receiver_ = reference;
  endpoint_ = &endpoint;
}

}  // namespace corvane::binding
