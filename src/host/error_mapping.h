// The engine's errors as the host sees them: a kind to switch on, and the engine's own text.
#pragma once

#include <type_traits>
#include <utility>

#include "engine/bind_error.h"
#include "engine/gossipsub_error.h"
#include "engine/write_queue.h"
#include "host/ffi_error.h"
#include "swarm/swarm_error.h"

namespace corvane::host {

FfiError map_driver_error(const swarm::DriverError& error);
FfiError map_gossipsub_error(const engine::GossipsubError& error);
FfiError map_send_error(const engine::SendError& error);
FfiError map_options_error(const engine::EndpointOptionsError& error);
FfiError map_bind_error(const engine::BindError& error);

FfiError write_side_closing(StreamId stream);

/// The same result with its error mapped.
template <class T, class E>
FfiResult<T> mapped(Result<T, E> result, FfiError (&map)(const E&)) {
  if (!result) return fail(map(result.error()));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

}  // namespace corvane::host
