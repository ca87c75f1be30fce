// The script's `NodeEndpoint` class, whose methods call the host endpoint that each object owns
// until it is collected. Used on its environment's thread only.
#pragma once

#include <node_api.h>

namespace corvane::binding {

/// Defines the class `NodeEndpoint`, each of whose objects owns one host endpoint.
napi_value define_node_endpoint(napi_env env);

}  // namespace corvane::binding
