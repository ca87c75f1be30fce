// NAT traversal behind an interface, so that the connect engine does not depend on the NAT
// services and tests can stand in for them. Used by one thread at a time.
#pragma once

#include <optional>

#include "core/ids.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "services/nat/config.h"
#include "services/nat/events.h"

namespace corvane::engine {

/// NAT traversal as the connect engine sees it: it runs the relay leg of an attempt and punches
/// holes. No call reaches back into the connect engine; all that comes of one is queued as events.
class RelayLegs {
 public:
  virtual ~RelayLegs() = default;

  virtual const nat::NatConfig& config() const = 0;

  /// Told of every attempt, also of one that is to have no relay leg.
  virtual void connect(ConnectId id, const PeerId& peer, nat::ConnectLegs legs, Timestamp now) = 0;
  virtual void cancel(ConnectId id, Timestamp now) = 0;
  /// The attempt is over: it succeeded on `connection`, or not at all.
  virtual void settled(ConnectId id, std::optional<ConnectionId> connection, Timestamp now) = 0;

  virtual bool is_punched(ConnectionId connection) const = 0;

  virtual std::optional<nat::NatEvent> poll_agent_event() = 0;
};

}  // namespace corvane::engine
