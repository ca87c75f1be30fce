// The NAT agent's view of the engine: the connection manager, and the circuit transport under it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "services/nat/nat_swarm.h"
#include "swarm/swarm_core.h"
#include "transport/circuit/circuit_transport.h"

namespace corvane::engine {

/// A dial of the agent whose target begins with a DNS name.
struct NamedDial {
  nat::NatToken token;
  PeerAddr target;
};

/// `circuits` is the transport of `core`. Both must outlive this object.
class EndpointSwarm final : public nat::NatSwarm {
 public:
  EndpointSwarm(swarm::SwarmCore& core, circuit::CircuitTransport& circuits)
      : core_(core), circuits_(circuits) {}

  std::optional<ConnectionId> connection(const PeerId& peer) const override;
  std::optional<nat::Readiness> readiness(const PeerId& peer) const override;
  const Multiaddr* connection_remote_addr(ConnectionId connection) const override;
  nat::SwarmResult<nat::DialStart> dial(const PeerAddr& target, nat::NatToken token) override;
  nat::SwarmResult<StreamKey> open_stream(const PeerId& peer, std::string_view protocol) override;
  nat::SwarmResult<> send_stream(const PeerId& peer, StreamKey key, Bytes data) override;
  nat::SwarmResult<> close_stream_write(const PeerId& peer, StreamKey key) override;
  nat::SwarmResult<> reset_stream(const PeerId& peer, StreamKey key) override;
  void abandon_stream(const PeerId& peer, StreamKey key) override;
  nat::SwarmResult<> ping(const PeerId& peer, Millis now) override;
  std::uint64_t circuit_slots() const override { return circuits_.circuit_slots(); }
  Result<ConnectionId, nat::PromoteError> promote_bridge(nat::BridgeHandoff handoff) override;

  bool has_parked_dials() const { return !parked_dials_.empty(); }
  std::vector<NamedDial> take_parked_dials() { return std::exchange(parked_dials_, {}); }

  /// The circuit transport takes a bridge's events for itself, but those of the step in which the
  /// stream was promoted had already passed it. Hands such an event back; false for any other.
  bool forward_to_bridge(const swarm::SwarmEvent& event);

  /// Ends the circuits over a connection that has closed or has been replaced.
  void close_bridges(ConnectionId relay_connection);

  /// Call between steps, when no event of an ended bridge can be left.
  void forget_ended_bridges();

 private:
  swarm::SwarmCore& core_;
  circuit::CircuitTransport& circuits_;
  std::vector<NamedDial> parked_dials_;
  std::map<StreamKey, std::optional<ConnectionId>> bridges_;  // no circuit: adoption was refused
  bool bridges_grew_ = false;  // since ended ones were last forgotten
};

}  // namespace corvane::engine
