// All that the NAT agent sees of the connection manager and the circuit transport.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/bytes.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "swarm/swarm_error.h"
#include "transport/circuit/bridge.h"

namespace corvane::nat {

/// Names one dial of the agent, from before it has a connection identifier.
enum class NatToken : std::uint64_t {};

/// The dial's connection, or nothing while the dial is parked until its name resolves.
using DialStart = std::optional<ConnectionId>;

/// A peer that has been identified.
struct Readiness {
  ConnectionId connection;
  std::span<const std::string> protocols;  // valid until the next call that changes the swarm
};

using BridgeHandoff = circuit::BridgeAdoption;
using PromoteError = circuit::AdoptError;

template <class T = void>
using SwarmResult = Result<T, swarm::DriverError>;

/// No operation calls back into the agent.
class NatSwarm {
 public:
  virtual ~NatSwarm() = default;

  /// The peer's current connection.
  virtual std::optional<ConnectionId> connection(const PeerId& peer) const = 0;
  virtual std::optional<Readiness> readiness(const PeerId& peer) const = 0;
  /// Null when unknown.
  virtual const Multiaddr* connection_remote_addr(ConnectionId connection) const = 0;

  /// A parked dial is answered through `NatAgent::dial_result`, with `token`.
  virtual SwarmResult<DialStart> dial(const PeerAddr& target, NatToken token) = 0;

  virtual SwarmResult<StreamKey> open_stream(const PeerId& peer, std::string_view protocol) = 0;
  /// `SendFull` hands back what was not taken.
  virtual SwarmResult<> send_stream(const PeerId& peer, StreamKey key, Bytes data) = 0;
  virtual SwarmResult<> close_stream_write(const PeerId& peer, StreamKey key) = 0;
  /// `StreamClosed` follows. Refused while the stream still negotiates its protocol.
  virtual SwarmResult<> reset_stream(const PeerId& peer, StreamKey key) = 0;
  /// Resets the stream even while it negotiates. No event of it follows.
  virtual void abandon_stream(const PeerId& peer, StreamKey key) = 0;

  virtual SwarmResult<> ping(const PeerId& peer, Millis now) = 0;

  /// The circuits that the transport holds, with ended ones whose bytes are unacknowledged.
  virtual std::uint64_t circuit_slots() const = 0;

  /// Makes a circuit of a relay stream whose exchange has succeeded. Whatever the result, the agent
  /// hears no more of the stream: a refused one is reset.
  virtual Result<ConnectionId, PromoteError> promote_bridge(BridgeHandoff handoff) = 0;
};

}  // namespace corvane::nat
