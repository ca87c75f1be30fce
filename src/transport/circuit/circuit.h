// A connection relayed over a bridge stream, as the circuit transport runs it. Memory: beyond its
// session, one message that the bridge has not taken.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "transport/circuit/bridge.h"
#include "transport/secure_mux/session.h"
#include "transport/transport.h"

namespace corvane::circuit {

/// How a circuit ends when its relay connection ends for `reason`.
ConnectionCloseReason relay_connection_closed(std::string_view reason);

/// One relayed connection: a secure session, and the bridge that it runs over. Beyond the session
/// it holds at most one message that the bridge has not taken yet.
class Circuit {
 public:
  Circuit(ConnectionId id, const BridgeAdoption& adoption, secure_mux::SecureMuxSession session);

  ConnectionId id() const { return id_; }
  StreamKey bridge() const { return bridge_; }
  const PeerId& remote_peer() const { return remote_peer_; }
  secure_mux::SecureMuxSession& session() { return session_; }

  /// Whether `adoption` describes this circuit.
  bool matches(const BridgeAdoption& adoption) const;

  /// The address is the relay's identifier alone. There is no token: a circuit settles no race.
  ConnectionEndpoint endpoint(std::optional<PeerId> authenticated) const;

  /// Writes the held bytes, then the session's, until none is left or the bridge is full. Once the
  /// relay connection has left the carrier, nothing more is written: the carrier's report of its
  /// end, which is still to come, ends the circuit with the connection's own reason.
  Result<void, ConnectionCloseReason> write_bridge(Transport& carrier);

  /// The session's next output as an event of this connection.
  std::optional<TransportEvent> poll_event();

  /// Whether the bridge has taken all that the session can write now.
  bool is_flushed() const { return held_.empty() && !session_.has_pending_write(); }
  bool has_unsent_writes() const { return !held_.empty() || session_.has_unsent_writes(); }

 private:
  ConnectionId id_;
  StreamKey bridge_;
  PeerId relay_peer_;
  PeerId remote_peer_;
  BridgeRole role_;
  secure_mux::SecureMuxSession session_;
  Bytes held_;
  bool relay_gone_ = false;  // the carrier no longer knows the relay connection
};

}  // namespace corvane::circuit
