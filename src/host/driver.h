// The thread that runs an endpoint's engine, taking turns with the script's calls at the command
// gate.
#pragma once

#include "host/doorbell.h"
#include "host/shared.h"

namespace corvane::host {

/// The body of the driver thread. Runs the engine until the endpoint stops or fails, closes it,
/// queues `EndpointClosed` as the last record and leaves the endpoint `Stopped`.
///
/// The driver holds the command gate's lock for one batch at a time and sleeps without it, so a
/// call to an idle endpoint wakes nobody unless it leaves work behind.
void run_driver(Shared& shared, DoorbellSender doorbell) noexcept;

}  // namespace corvane::host
