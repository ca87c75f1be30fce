// The second half of `EndpointBuilder::bind`: sockets, the poll, the engine and its services.
#pragma once

#include <memory>

#include "engine/bind_error.h"
#include "engine/endpoint.h"
#include "engine/endpoint_builder.h"
#include "engine/service_setup.h"

namespace corvane::engine {

/// `builder` has passed its checks, and has an identity.
BindResult<std::unique_ptr<Endpoint>> assemble(EndpointBuilder builder, ValidatedServices services);

}  // namespace corvane::engine
