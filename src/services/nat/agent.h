// NAT traversal as a state machine without I/O: learns whether this node is reachable, keeps a
// relay reservation, reaches peers through relays, accepts their circuits and punches holes.
//
// It acts on the connection manager through the `NatSwarm` that each input lends it, and queues the
// rest as actions and events. No input fails, and one that names something unknown is ignored.
// Peers can grow only the streams and circuits that the transports' limits and `max_circuits`
// allow. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/nat/config.h"
#include "services/nat/connect_attempt.h"
#include "services/nat/context.h"
#include "services/nat/events.h"
#include "services/nat/inbound_circuit.h"
#include "services/nat/nat_swarm.h"
#include "services/nat/prober.h"
#include "services/nat/reservation_manager.h"
#include "swarm/swarm_event.h"

namespace corvane::nat {

class NatAgent {
 public:
  /// Without a seed, the jitter of the reservation backoff follows from the local identifier.
  NatAgent(const PeerId& local_peer, NatConfig config,
           std::optional<std::uint64_t> jitter_seed = std::nullopt);

  const NatConfig& config() const { return shared_.config; }
  Reachability reachability() const { return prober_.verdict(); }
  std::optional<ActiveReservation> active_reservation(Millis now) const {
    return reservations_.active_reservation(now);
  }
  bool is_punched(ConnectionId connection) const;

  /// The listen addresses in their direct forms. Without any, AutoNAT does not run.
  void set_listen_addrs(std::vector<Multiaddr> addrs) { shared_.listen_addrs = std::move(addrs); }

  /// Starts the relay leg of a connect request, unless it has one.
  void connect(NatSwarm& swarm, ConnectId id, const PeerId& target, const ConnectLegs& legs,
               Timestamp now);
  void cancel(NatSwarm& swarm, ConnectId id, Timestamp now);
  /// The request has ended, on `connection` or without one. Its queued failures are withdrawn.
  void settled(NatSwarm& swarm, ConnectId id, std::optional<ConnectionId> connection,
               Timestamp now);

  /// Renews the reservation, or retries it, at once.
  void resume(NatSwarm& swarm, Timestamp now);

  /// Whether the event was the agent's alone. The caller acknowledges data that was.
  bool handle(NatSwarm& swarm, const swarm::SwarmEvent& event, Timestamp now);

  Deadline next_deadline() const;
  void handle_tick(NatSwarm& swarm, Timestamp now);

  /// Whether a parked dial is still worth making. One that is not is forgotten.
  bool deferred_dial_wanted(NatToken token, Timestamp now);
  /// A parked dial has begun, or has failed with that text.
  void dial_result(NatSwarm& swarm, NatToken token, const Result<ConnectionId, std::string>& result,
                   Timestamp now);

  void punch_send_failed(const NatAction::Punch& punch, std::string reason);

  bool has_output() const { return !shared_.actions.empty() || !shared_.events.empty(); }
  std::optional<NatAction> poll_action();
  std::optional<NatEvent> poll_event();

 private:
  using SwarmEvent = swarm::SwarmEvent;

  // In agent_dispatch.cpp.
  bool dispatch(Context& cx, const SwarmEvent& event);
  bool connection_up(Context& cx, const PeerId& peer, ConnectionId connection, bool dialed_by_local,
                     std::optional<ConnectionId> replaced);
  void on_connection_closed(Context& cx, const SwarmEvent::ConnectionClosed& event);
  void on_connection_replaced(Context& cx, const SwarmEvent::ConnectionReplaced& event);
  void on_endpoint_error(Context& cx, const SwarmEvent::EndpointError& error);
  std::optional<PathRecord> forget_connection(ConnectionId connection);
  void notify_connection_down(Context& cx, ConnectionId connection);
  std::optional<PathRecord> claim_on_circuit(ConnectionId connection) const;
  std::optional<PathRecord> claim_on_dial(const PeerId& peer) const;
  void record_observation(const Context& cx, const SwarmEvent::IdentifyReceived& event);
  void on_peer_ready(Context& cx, const SwarmEvent::PeerReady& event);
  bool admit_inbound(Context& cx, const SwarmEvent::StreamReady& event);
  bool on_stream_event(Context& cx, const SwarmEvent& event, StreamKey key);
  void route_stream(Context& cx, StreamKey key, NatStreamRole role, const StreamInput& input);

  void finish_dial_failure(Context& cx, const PathLedger::Dial& dial, std::string_view reason);
  void end_attempt(NatSwarm& swarm, ConnectId id, std::optional<ConnectionId> settled_on,
                   Timestamp now);
  void reap_done();

  /// Entries are only erased by `reap_done`, after the input that finished them.
  template <class Visit>
  void for_each_attempt(Visit visit) {
    for (auto& [id, attempt] : attempts_) {
      if (!attempt.is_finished()) visit(attempt);
    }
  }

  Shared shared_;
  Prober prober_;
  ReservationManager reservations_;
  std::map<ConnectId, ConnectAttempt> attempts_;
  std::map<InboundId, InboundCircuit> inbound_;
  std::uint64_t next_inbound_id_ = 0;
};

}  // namespace corvane::nat
