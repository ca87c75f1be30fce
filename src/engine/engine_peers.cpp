// The host's operations on peers and their connections.
#include <utility>

#include "engine/discovery_driver.h"
#include "engine/engine.h"

namespace corvane::engine {

ConnectId Engine::connect(ConnectTarget target, Expander& expander, Timestamp now) {
  ConnectRequest request{target.peer, std::move(target.addrs)};
  if (discovery_) discovery_->complete(request);
  const ConnectId id = connect_.admit(std::move(request), expander, now);
  settle(now);
  return id;
}

void Engine::cancel_connect(ConnectId id, Timestamp now) {
  connect_.cancel(id, now);
  settle(now);
}

DriverResult<> Engine::disconnect(const PeerId& peer) {
  connect_.abort_retained(peer);
  return swarm_.disconnect(peer);
}

DriverResult<> Engine::ping(const PeerId& peer, Timestamp now) {
  return swarm_.ping(peer, now.monotonic_ms);
}

std::optional<PathKind> Engine::path(const PeerId& peer) const {
  const auto connection = swarm_.state().connection_id(peer);
  if (!connection || !swarm_.state().connection_peer(*connection)) return std::nullopt;
  return path_of(*connection);
}

std::optional<ConnectionInfo> Engine::connection_info(ConnectionId connection) const {
  const swarm::SwarmState& state = swarm_.state();
  const std::optional<PeerId> peer = state.connection_peer(connection);
  const Multiaddr* remote_addr = state.connection_remote_addr(connection);
  const std::optional<PathKind> path = path_of(connection);
  if (!peer || !remote_addr || !path) return std::nullopt;

  ConnectionInfo info{*peer, connection, *remote_addr, *path, std::nullopt};
  const auto readiness = state.peer_readiness(*peer);
  if (readiness && readiness->connection == connection) {
    info.ready_protocols = readiness->message->protocols;
  }
  return info;
}

/// Nothing for a circuit whose address names no relay.
std::optional<PathKind> Engine::path_of(ConnectionId connection) const {
  PathKind path = swarm_.state().connection_path(connection);
  if (connection.is_circuit() && !path.is<PathKind::Relayed>()) return std::nullopt;
  mark_punched(path, connection);
  return path;
}

}  // namespace corvane::engine
