// The dials that no connect attempt owns any more. Their failures are of no interest to the host.
//
// When an attempt succeeds, its other dials may be retained for the race window instead of aborted:
// the peer may already have decided to keep one of them, and closing it would leave the two sides
// without any connection.
#pragma once

#include <map>
#include <set>

#include "core/deadline_index.h"
#include "core/ids.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "swarm/swarm_core.h"

namespace corvane::engine {

class UnownedDials {
 public:
  explicit UnownedDials(swarm::SwarmCore& swarm) : swarm_(swarm) {}

  void abort(ConnectionId dial);

  /// Lets the dial run, and the peer's other retained dials too, for a race window from `now`.
  void retain(const PeerId& peer, ConnectionId dial, Millis now);
  /// The same for the peer's retained dials alone, if it has any.
  void extend(const PeerId& peer, Millis now);
  bool is_retained(const PeerId& peer, ConnectionId dial) const;
  void abort_retained(const PeerId& peer);

  /// The dial has failed or connected. Returns whether it was one of these.
  bool forget(const PeerId& peer, ConnectionId dial);

  /// Aborts the retained dials whose window is over.
  void expire(Millis now);
  Deadline next_deadline() const { return expiries_.next(); }

 private:
  swarm::SwarmCore& swarm_;
  std::set<ConnectionId> orphaned_;                    // all whose end is still to be reported
  std::map<PeerId, std::set<ConnectionId>> retained_;  // no set is empty
  DeadlineIndex<PeerId> expiries_;                     // for the keys of `retained_`
};

}  // namespace corvane::engine
