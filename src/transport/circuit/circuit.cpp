#include "transport/circuit/circuit.h"

#include "transport/secure_mux/transport_mapping.h"

namespace corvane::circuit {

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
  while (true) {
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
    return fail(
        ConnectionCloseReason::Error{fmt::format("relay bridge send failed: {}", sent.error())});
  }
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
