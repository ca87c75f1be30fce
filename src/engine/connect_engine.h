// Turns a request to reach a peer into exactly one outcome. An attempt races the direct dials of
// its addresses, the lookups of its names, which become more dials, and a relay leg.
//
// Only the host and discovery start attempts, and each ends by its deadline at the latest. Used by
// one thread at a time; the time passed in never goes back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/containers.h"
#include "core/ids.h"
#include "core/ring.h"
#include "core/time.h"
#include "engine/connect_attempt.h"
#include "engine/connect_types.h"
#include "engine/names.h"
#include "engine/relay_legs.h"
#include "engine/unowned_dials.h"
#include "services/nat/events.h"
#include "swarm/swarm_core.h"
#include "swarm/swarm_event.h"

namespace corvane::engine {

struct ConnectRequest {
  PeerId peer;
  std::vector<PeerAddr> addrs;  // all name `peer`
  /// Whatever else is known of the peer, for the choice of a relay.
  std::vector<Multiaddr> known_addrs = {};
  bool relay_allowed = true;
};

class ConnectEngine {
 public:
  ConnectEngine(swarm::SwarmCore& swarm, Millis connect_timeout_ms)
      : swarm_(swarm), connect_timeout_ms_(connect_timeout_ms), unowned_(swarm) {}

  /// `legs` must stay valid for every later call.
  void set_relay_legs(RelayLegs& legs) { legs_ = &legs; }

  /// The events of NAT traversal for the attempts that `is_hidden` picks never go on to the host.
  void hide_attempts(std::function<bool(ConnectId)> is_hidden) {
    is_hidden_ = std::move(is_hidden);
  }

  /// Never fails: what goes wrong becomes part of the outcome, which may be queued already.
  ConnectId admit(ConnectRequest request, Expander& expander, Timestamp now);

  /// Does nothing for an attempt that is unknown or has settled.
  void cancel(ConnectId id, Timestamp now);

  /// Aborts the dials to `peer` that outlived their attempt.
  void abort_retained(const PeerId& peer) { unowned_.abort_retained(peer); }

  /// Ends the attempts and the retained dials whose time is up.
  void expire(Millis now);

  /// Dials what the names have resolved to.
  void resolved(const NameAnswers& answers);

  /// Sees every event of the connection manager before anyone else. Returns whether it is consumed,
  /// as the failure of a dial started here is.
  bool observe(const swarm::SwarmEvent& event, Millis now);

  /// Applies the events of NAT traversal, and releases the successes whose path is now known. Call
  /// it after anything that may have run NAT traversal.
  void route();

  /// The next event of NAT traversal that concerns the host.
  std::optional<nat::NatEvent> pop_nat_event() { return pop_front(nat_events_); }

  /// The next outcome, in the order of settlement. NAT traversal learns of it here.
  std::optional<ConnectSettled> pop_terminal(Timestamp now);

  /// At once while an outcome is queued.
  Deadline next_deadline() const;

 private:
  using Attempts = std::map<ConnectId, Attempt>;

  struct Terminal {
    ConnectSettled settled;
    /// A success that may not be taken yet, and keeps those behind it waiting: its connection is
    /// still to be announced, or to be judged by NAT traversal.
    bool held;
  };

  // Admission, names and deadlines
  std::optional<RelayLeg> relay_leg_for(const ConnectRequest& request) const;
  void dial_all(Attempt& attempt, std::vector<PeerAddr> addrs);
  void take_answers(Attempt& attempt, const NameAnswers& answers);
  void time_out(Attempts::iterator it, Millis now);

  // Connections and failed dials
  void peer_connected(const PeerId& peer, ConnectionId connection, Millis now);
  bool retains_other_dials(const PeerId& peer, ConnectionId connection) const;
  void forget_dial(const PeerId& peer, ConnectionId connection);
  void relayed_path_found(const PeerId& peer, const ConnectOutcome::Relayed& relayed);
  void direct_path_found(const PeerId& peer, ConnectionId connection, bool retain, Millis now);
  void provisional_ended(ConnectionId connection);
  bool dial_failed(const swarm::SwarmEvent::DialFailed& failure);

  // Relay legs
  bool apply(const nat::NatEvent& event);
  void apply_to(Attempts::iterator it, const nat::NatEvent& event);

  // Settlement. Each may erase the attempt that it is given, and no other.
  std::optional<ConnectOutcome> outcome_over(ConnectionId connection) const;
  void settle_if_exhausted(Attempts::iterator it);
  void settle(Attempts::iterator it, ConnectOutcome outcome);
  void push_outcome(ConnectSettled settled);
  void release_held();

  swarm::SwarmCore& swarm_;
  RelayLegs* legs_ = nullptr;
  std::function<bool(ConnectId)> is_hidden_;
  Millis connect_timeout_ms_;
  std::uint64_t next_id_ = 1;
  Attempts attempts_;  // all have the same timeout, so this is the order of their deadlines too
  UnownedDials unowned_;
  std::set<ConnectionId> unannounced_;  // settled on ahead of their own event
  Ring<Terminal> outcomes_;
  std::size_t held_count_ = 0;
  Ring<nat::NatEvent> nat_events_;
};

}  // namespace corvane::engine
