// The step from a host's options and key to an engine's settings, kept apart from the handle and
// the thread that run the engine.
#pragma once

#include "core/bytes.h"
#include "engine/endpoint_builder.h"
#include "host/config.h"
#include "host/ffi_error.h"

namespace corvane::host {

/// Parses the host's options into the settings of an engine, and adds those that every host has:
/// gossip is on, the write queue has no budget, and the host returns all receive credit itself.
FfiResult<engine::EndpointBuilder> configure_builder(ByteSpan secret_key,
                                                     const EndpointConfig& config);

}  // namespace corvane::host
