/*
 * Gives scripts a class whose constructor creates a host endpoint from a key and options, and
 * whose prototype methods forward to host functions through one table. The constructor wraps the
 * endpoint in the new object and then tags that object. `endpoint_of` checks the tag before it
 * casts the wrapped pointer, so an object wrapped by some other code is refused. A successful
 * lookup goes into the environment's cache, which lets repeated calls on one object skip both
 * steps.
 */
#include "node/node_endpoint.h"

#include <memory>

#include "node/callbacks.h"
#include "node/environment.h"
#include "node/options.h"

namespace corvane::binding {
namespace {

using host::P2pEndpoint;

/// SHA-256 of "corvane-nodejs@0.16.0::corvane_nodejs::NodeEndpoint", cut to 128 bits.
constexpr napi_type_tag kTypeTag{0x21f8f286939fb18d, 0xdaa04013ef5b3374};

napi_value construct(napi_env env, napi_callback_info info) {
  napi_value new_target;
  check(napi_get_new_target(env, info, &new_target));
  // There is no `new.target` in a plain call, where the receiver would not be a fresh instance to
  // wrap.
  if (!new_target) throw ApiFailure{napi_invalid_arg, "NodeEndpoint must be called with `new`"};

  const Call<2> call(env, info);
  // Copied first: reading the options can run getters, which could detach the array.
  const ByteSpan key = call[0].bytes();
  const crypto::SecretBytes secret_key(key.begin(), key.end());
  auto endpoint = value_or_raise(P2pEndpoint::create(secret_key, read_options(call[1])));

  // Runs when the object is collected or its environment goes away, and stops the endpoint.
  const napi_finalize finalize = [](napi_env, void* endpoint, void*) {
    delete static_cast<P2pEndpoint*>(endpoint);
  };
  check(napi_wrap(env, call.receiver, endpoint.get(), finalize, nullptr, nullptr));
  // From here the finalizer is the sole owner. The release has to come before the tagging check:
  // if that threw while `endpoint` still held the pointer, the endpoint would be deleted twice.
  endpoint.release();
  check(napi_type_tag_object(env, call.receiver, &kTypeTag));
  return call.receiver;
}

void close(P2pEndpoint& endpoint, std::uint32_t timeout_ms) { endpoint.stop(timeout_ms); }

// Adapts the host call for the script: a failure is raised, and a success is stripped to its bare
// number.
AlwaysBigInt connect(P2pEndpoint& endpoint, const host::TargetText& target) {
  return {value_or_raise(endpoint.connect(target)).value};
}

// Separates two outcomes: a failed call is raised, while a call that succeeds without a time gives
// an empty result.
std::optional<AlwaysBigInt> discovery_now_ms(P2pEndpoint& endpoint) {
  const auto now = value_or_raise(endpoint.discovery_now_ms());
  if (!now) return std::nullopt;
  return AlwaysBigInt{*now};
}

// The attributes make a method writable, enumerable and configurable, so unlike the methods of a
// class written in JavaScript it shows up in enumeration.
template <auto Function>
constexpr napi_property_descriptor method(const char* name) {
  return {.utf8name = name, .method = callback<Function>, .attributes = napi_default_jsproperty};
}

// `close`, `connect` and `discoveryNowMs` go through the adapters above; the other rows name the
// host's member functions directly.
constexpr std::array kMethods{
    method<&P2pEndpoint::abandon_stream>("abandonStream"),
    method<&P2pEndpoint::active_reservation>("activeReservation"),
    method<&P2pEndpoint::add_protocol>("addProtocol"),
    method<&P2pEndpoint::cancel_connect>("cancelConnect"),
    method<&close>("close"),
    method<&P2pEndpoint::close_stream_write>("closeStreamWrite"),
    method<&connect>("connect"),
    method<&P2pEndpoint::connected_peers>("connectedPeers"),
    method<&P2pEndpoint::connection_info>("connectionInfo"),
    method<&P2pEndpoint::disconnect>("disconnect"),
    method<&discovery_now_ms>("discoveryNowMs"),
    method<&P2pEndpoint::drain_events>("drainEvents"),
    method<&P2pEndpoint::is_peer_ready>("isPeerReady"),
    method<&P2pEndpoint::is_running>("isRunning"),
    method<&P2pEndpoint::known_peers>("knownPeers"),
    method<&P2pEndpoint::listen_addrs>("listenAddrs"),
    method<&P2pEndpoint::open_stream>("openStream"),
    method<&P2pEndpoint::path>("path"),
    method<&P2pEndpoint::peer_id>("peerId"),
    method<&P2pEndpoint::peer_info>("peerInfo"),
    method<&P2pEndpoint::ping>("ping"),
    method<&P2pEndpoint::publish>("publish"),
    method<&P2pEndpoint::reachability>("reachability"),
    method<&P2pEndpoint::reset_stream>("resetStream"),
    method<&P2pEndpoint::resume>("resume"),
    method<&P2pEndpoint::send_stream>("sendStream"),
    method<&P2pEndpoint::start>("start"),
    method<&P2pEndpoint::stream_consumed>("streamConsumed"),
    method<&P2pEndpoint::subscribe>("subscribe"),
    method<&P2pEndpoint::unsubscribe>("unsubscribe"),
};

}  // namespace

host::P2pEndpoint& endpoint_of(napi_env env, napi_value receiver) {
  Environment& environment = Environment::of(env);
  // A script calls one endpoint many times in a row, and looking up its tag and wrapped pointer
  // costs more than comparing it with the last one.
  if (P2pEndpoint* endpoint = environment.remembered(receiver)) return *endpoint;
  bool tagged = false;
  check(napi_check_object_type_tag(env, receiver, &kTypeTag, &tagged));
  if (!tagged) ScriptValue{env, receiver}.refuse(napi_invalid_arg, "a NodeEndpoint");
  void* endpoint;
  check(napi_unwrap(env, receiver, &endpoint));
  // Reached only after the tag and the unwrap have both succeeded, so a refused receiver does not
  // displace the remembered one.
  environment.remember(receiver, *static_cast<P2pEndpoint*>(endpoint));
  return *static_cast<P2pEndpoint*>(endpoint);
}

napi_value define_node_endpoint(napi_env env) {
  const napi_callback constructor = [](napi_env env, napi_callback_info info) {
    return guarded(env, [&] { return construct(env, info); });
  };
  napi_value node_endpoint;
  check(napi_define_class(env, "NodeEndpoint", NAPI_AUTO_LENGTH, constructor, nullptr,
                          kMethods.size(), kMethods.data(), &node_endpoint));
  return node_endpoint;
}

}  // namespace corvane::binding
