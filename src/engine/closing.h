// The orderly end of an endpoint: write out what is queued, close the circuits while their relays
// can still carry the last bytes, then close everything else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/ids.h"
#include "core/time.h"
#include "engine/endpoint_event.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "identity/peer_id.h"
#include "swarm/swarm_error.h"

namespace corvane::engine {

enum class CloseOutcome : std::uint8_t {
  Drained,
  DeadlineExpired,  ///< connections or unwritten bytes were left
  Failed,           ///< a harvest or a turn failed
};

struct UnfinishedConnection {
  ConnectionId connection;
  std::optional<PeerId> peer;
};

struct CloseReport {
  CloseOutcome outcome = CloseOutcome::Drained;
  std::vector<UnfinishedConnection> unfinished;
  /// Those that were queued or came about meanwhile and did not overflow, oldest first.
  std::vector<EndpointEvent> events;
  std::vector<swarm::DriverError> errors;
};

/// Takes the events gathered so far whenever there are `kMaxGatheredEvents`. Without one they pile
/// up, for as long as a peer can keep the close waiting and as fast as it can cause them.
using EventOverflow = std::function<void(std::vector<EndpointEvent>)>;
inline constexpr std::size_t kMaxGatheredEvents = 256;

/// Blocks for at most `budget`. No failure stops it. The engine is of no further use.
CloseReport close_within(Engine& engine, Platform& platform, Millis budget,
                         EventOverflow overflow = {});

}  // namespace corvane::engine
