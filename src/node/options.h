// The endpoint's constructor options, read strictly into the host's configuration. Used on the
// script's thread only, during the constructor.
#pragma once

#include "host/config.h"
#include "node/script_value.h"

namespace corvane::binding {

/// Reads the constructor's options. What is absent stays absent, except the agent version.
///
/// Of several faults, the one raised is the first missing or mistyped field; failing that, the
/// first BigInt out of range outside `limits`; failing that, the first bad limit or policy.
host::EndpointConfig read_options(ScriptValue options);

}  // namespace corvane::binding
