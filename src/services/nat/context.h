// What a part of the NAT agent is lent for one input: the shared tables, the connection manager and
// the time, with the operations that keep the first two in step.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/nat/holding_swarm.h"
#include "services/nat/nat_swarm.h"
#include "services/nat/shared.h"

namespace corvane::nat {

class Context {
 public:
  Context(Shared& tables, NatSwarm& view, Timestamp time)
      : shared(tables),
        config(tables.config),
        swarm(view),
        now(time.monotonic_ms),
        unix_secs(time.unix_secs),
        writes_(view, tables.held) {}

  Shared& shared;
  const NatConfig& config;
  NatSwarm& swarm;  // streams are written through the operations below
  const Millis now;
  const std::optional<std::uint64_t> unix_secs;

  Millis after(Millis delay) const { return saturating_add(now, delay); }
  bool is_due(Deadline deadline) const { return deadline && *deadline <= now; }

  void push_event(NatEvent event) { shared.events.push_back(std::move(event)); }
  void push_action(NatAction action) { shared.actions.push_back(std::move(action)); }

  // --- Streams. Nothing happens to one that the agent does not own. ---

  /// Opens a stream whose events go to `role`.
  SwarmResult<StreamKey> open_stream(const PeerId& peer, std::string_view protocol,
                                     NatStreamRole role);

  void send(StreamKey key, ByteVec bytes);
  bool write_pending(StreamKey key) const { return writes_.write_pending(key); }
  bool replay(const PeerId& peer, StreamKey key) { return writes_.replay(peer, key); }

  /// Closes the write side and swallows whatever the remote still sends.
  void finish_stream(StreamKey key);

  /// Resets the stream and swallows its remaining events.
  void reset_owned_stream(StreamKey key);

  /// Resets the stream, whose owner still hears of its end.
  void abort_stream(const PeerId& peer, StreamKey key) { writes_.reset_stream(peer, key); }

  /// Whether one more circuit stays within `max_circuits`.
  bool has_circuit_room() const;

  /// Hands a relay stream over to the circuit transport.
  Result<ConnectionId, PromoteError> promote_bridge(BridgeHandoff handoff);

  // --- Dials ---

  Result<NatToken, std::string> start_dial(DialPurpose purpose, const PeerAddr& target);

  /// A dial that counts as pending for its peer during `ttl`, or until it ends.
  Result<void, std::string> session_dial(DialPurpose purpose, const PeerAddr& target, Millis ttl);

  bool session_dial_pending(const PeerId& peer) const;

  /// Whether the peer is connected or a session dial is on its way to it.
  bool is_reachable(const PeerId& peer) const;

  /// Whether the peer has been identified on that very connection.
  bool is_ready_on(const PeerId& peer, ConnectionId connection) const;

  /// Forgets and closes every dial of one attempt.
  void abort_attempt_dials(ConnectId id, const PeerId& target);

 private:
  HoldingSwarm writes_;
};

}  // namespace corvane::nat
