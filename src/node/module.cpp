// The add-on's entry point, called once for each environment that loads it.

#include <node_api.h>

#include "host/helpers.h"
#include "node/callbacks.h"
#include "node/environment.h"
#include "node/node_endpoint.h"

namespace corvane::binding {
namespace {

// One row of the export table. `script_name` becomes both the function's name and its property on
// the exports; `native_name` appears only in the error for a failed registration.
struct Function {
  const char* script_name;
  const char* native_name;
  napi_callback callback;
};

constexpr std::array kFunctions{
    Function{"circuitAddress", "circuit_address", callback<&host::circuit_address>},
    Function{"generateSecretKey", "generate_secret_key", callback<&host::generate_secret_key>},
    Function{"peerIdFromSecretKey", "peer_id_from_secret_key",
             callback<&host::peer_id_from_secret_key>},
    Function{"generateHybridSecretKey", "generate_hybrid_secret_key",
             callback<&host::generate_hybrid_secret_key>},
};

napi_value create_function(napi_env env, const Function& function) {
  napi_value value;
  const napi_status status = napi_create_function(env, function.script_name, NAPI_AUTO_LENGTH,
                                                  function.callback, nullptr, &value);
  // Thrown directly instead of through `check`, so that the message says which function failed;
  // the status still decides the error's `code`.
  if (status != napi_ok) {
    throw ApiFailure{status, fmt::format("Failed to register function `{}`", function.native_name)};
  }
  return value;
}

napi_value define_exports(napi_env env, napi_value exports) {
  // Must come before a script can reach `endpoint_of`, which reads this state through
  // `Environment::of`.
  Environment::install(env);
  for (const Function& function : kFunctions) {
    const napi_value value = create_function(env, function);
    check(napi_set_named_property(env, exports, function.script_name, value));
  }
  check(napi_set_named_property(env, exports, "NodeEndpoint", define_node_endpoint(env)));
  return exports;
}

}  // namespace
}  // namespace corvane::binding

NAPI_MODULE_INIT() {
  using namespace corvane::binding;
  // `env` and `exports` are the parameters that the macro declares. On failure `guarded` returns
  // null and leaves the exception for the loading script.
  return guarded(env, [&] { return define_exports(env, exports); });
}
