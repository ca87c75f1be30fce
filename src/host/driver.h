// The thread that runs an endpoint's engine, taking turns with the script's calls at the command
// gate.
#pragma once

#include <memory>

#include "host/doorbell.h"
#include "host/shared.h"

namespace corvane::host {

/// The body of the driver thread. Runs the engine until the endpoint stops or fails, closes it,
/// queues `EndpointClosed` as the last record, releases the doorbell and leaves the endpoint
/// `Stopped`. It rings the doorbell itself, after each batch that made the delivery queue
/// non-empty.
///
/// The driver holds the command gate's lock for one batch at a time and sleeps without it, so a
/// call to an idle endpoint wakes nobody unless it leaves work behind.
void run_driver(Shared& shared, std::shared_ptr<EventDoorbell> doorbell) noexcept;

}  // namespace corvane::host
