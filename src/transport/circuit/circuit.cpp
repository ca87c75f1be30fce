#include "transport/circuit/circuit.h"

#include "transport/secure_mux/transport_mapping.h"

namespace corvane::circuit {

ConnectionCloseReason relay_connection_closed(std::string_view reason) {
  return ConnectionCloseReason::Error{fmt::format("relay connection closed: {}", reason)};
}

Circuit::Circuit(ConnectionId id, const BridgeAdoption& adoption,
                 secure_mux::SecureMuxSession session)
    : id_(id),
      bridge_(adoption.bridge),
      relay_peer_(adoption.relay_peer),
      remote_peer_(adoption.remote_peer),
      role_(adoption.role),
      session_(std::move(session)),
      held_(retained(adoption.unsent)) {}

bool Circuit::matches(const BridgeAdoption& adoption) const {
  return adoption.relay_peer == relay_peer_ && adoption.remote_peer == remote_peer_ &&
         adoption.role == role_;
}

ConnectionEndpoint Circuit::endpoint(std::optional<PeerId> authenticated) const {
  return {{Protocol::P2p{relay_peer_}, Protocol::P2pCircuit{}}, authenticated, std::nullopt};
}

Result<void, ConnectionCloseReason> Circuit::write_bridge(Transport& carrier) {
  while (!relay_gone_) {
    if (held_.empty()) {
      auto message = session_.poll_write();
      if (!message) return fail(message.error().close_reason());
      if (!*message) return {};
      held_ = std::move(**message);
    }
    auto sent = carrier.send_stream(bridge_.conn, bridge_.stream, std::exchange(held_, {}));
    if (sent) continue;
    if (auto* full = sent.error().as<TransportError::StreamFull>()) {
      held_ = retained(std::move(full->unsent));
      return {};
    }
    // A chunk refused because the relay connection has ended ends the circuit for that reason. A
    // connection that the carrier no longer knows has its `ConnectionClosed` still on the way, and
    // that gives the circuit the same reason.
    if (const auto* closed = sent.error().as<TransportError::ClosedConnection>();
        closed && closed->conn == bridge_.conn) {
      return fail(relay_connection_closed(closed->reason));
    }
    if (const auto* gone = sent.error().as<TransportError::ConnectionNotFound>();
        gone && gone->conn == bridge_.conn) {
      relay_gone_ = true;
      return {};
    }
    return fail(
        ConnectionCloseReason::Error{fmt::format("relay bridge send failed: {}", sent.error())});
  }
  return {};
}

std::optional<TransportEvent> Circuit::poll_event() {
  auto output = session_.poll_output();
  if (!output) return std::nullopt;
  if (const auto* authenticated = output->as<secure_mux::SessionOutput::Authenticated>()) {
    return TransportEvent::ConnectionEstablished{id_, endpoint(authenticated->peer)};
  }
  return secure_mux::to_transport_event(id_, std::move(*output), {});
}

}  // namespace corvane::circuit
