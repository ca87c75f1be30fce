// What the binding keeps for each Node.js environment, as its instance data: the script values
// that every event would otherwise rebuild, and the endpoint that the last call found behind its
// receiver. Lives as long as the environment; used on its thread only.
#pragma once

#include <node_api.h>

#include "host/p2p_endpoint.h"
#include "node/record_factories.h"
#include "node/staged_bytes.h"
#include "node/string_cache.h"

namespace corvane::binding {

class Environment {
 public:
  /// Gives the environment its state.
  static void install(napi_env env);
  static Environment& of(napi_env env);

  ~Environment();
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  /// The endpoint remembered for `receiver`, if it is the object that was remembered last.
  host::P2pEndpoint* remembered(napi_value receiver);
  /// Remembers a receiver that has been found to wrap `endpoint`. The receiver is held weakly, and
  /// an object that is alive keeps its endpoint, so a match is never stale.
  void remember(napi_value receiver, host::P2pEndpoint& endpoint);

  StringCache strings;
  RecordFactories factories;
  StagedBytes staged;

 private:
  explicit Environment(napi_env env) : strings(env), factories(env), staged(env), env_(env) {}

  napi_env env_;
  napi_ref receiver_ = nullptr;
  host::P2pEndpoint* endpoint_ = nullptr;
};

}  // namespace corvane::binding
