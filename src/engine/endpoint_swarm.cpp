/*
 * Carries out the NAT agent's requests on the connection manager and looks after relayed streams
 * that become circuits. Most calls pass straight through to `core_`, while a dial to a DNS name is
 * parked until the engine collects it. A promoted stream moves from `core_` to `circuits_`, and
 * `bridges_` remembers it so that events already under way can still be handed over. Entries go
 * when the stream closes, its connection ends or a sweep between steps finds the circuit gone.
 */
#include "engine/endpoint_swarm.h"

#include <tuple>

#include "core/byte_queue.h"

namespace corvane::engine {

using swarm::SwarmEvent;

std::optional<ConnectionId> EndpointSwarm::connection(const PeerId& peer) const {
  if (!core_.state().is_peer_connected(peer)) return std::nullopt;
  return core_.state().connection_id(peer);
}

std::optional<nat::Readiness> EndpointSwarm::readiness(const PeerId& peer) const {
  const auto ready = core_.state().peer_readiness(peer);
  if (!ready) return std::nullopt;
  return nat::Readiness{ready->connection, ready->message->protocols};
}

const Multiaddr* EndpointSwarm::connection_remote_addr(ConnectionId connection) const {
  return core_.state().connection_remote_addr(connection);
}

nat::SwarmResult<nat::DialStart> EndpointSwarm::dial(const PeerAddr& target, nat::NatToken token) {
  // Nothing here can resolve names, so the target waits with its token, by which the agent can
  // recognise the dial later. The empty result is a success without a dial number. The address
  // must have at least one component.
  if (target.transport_addr().components().front().is_dns()) {
    parked_dials_.push_back({token, target});
    return std::nullopt;
  }
  auto dialled = core_.dial(target);
  if (!dialled) return fail(std::move(dialled.error()));
  return *dialled;
}

nat::SwarmResult<StreamKey> EndpointSwarm::open_stream(const PeerId& peer,
                                                       std::string_view protocol) {
  return core_.open_stream(peer, protocol);
}

nat::SwarmResult<> EndpointSwarm::send_stream(const PeerId& peer, StreamKey key, Bytes data) {
  return core_.send_stream(peer, key.conn, key.stream, std::move(data));
}

nat::SwarmResult<> EndpointSwarm::close_stream_write(const PeerId& peer, StreamKey key) {
  return core_.close_stream_write(peer, key.conn, key.stream);
}

nat::SwarmResult<> EndpointSwarm::reset_stream(const PeerId& peer, StreamKey key) {
  return core_.reset_stream(peer, key.conn, key.stream);
}

void EndpointSwarm::abandon_stream(const PeerId& peer, StreamKey key) {
  // Flushes only if the state reports that the call had an effect.
  if (core_.state().abandon_stream(peer, key.conn, key.stream)) core_.flush();
}

nat::SwarmResult<> EndpointSwarm::ping(const PeerId& peer, Millis now) {
  return core_.ping(peer, now);
}

Result<ConnectionId, nat::PromoteError> EndpointSwarm::promote_bridge(nat::BridgeHandoff handoff) {
  const StreamKey bridge = handoff.bridge;
  ByteQueue unsent;
  // What `core_` still held was queued before the agent's own leftover, so it goes in front:
  // chunks a and b there and c in the handoff reach the circuit as abc.
  for (Bytes& chunk : core_.state().forget_stream(bridge.conn, bridge.stream)) {
    unsent.push_back(std::move(chunk));
  }
  unsent.push_back(std::move(handoff.unsent));
  handoff.unsent = unsent.take(unsent.size());

  auto circuit = circuits_.adopt_bridge(std::move(handoff));
  // Goes to the transport directly, because `core_` has already forgotten the stream.
  if (!circuit) std::ignore = circuits_.reset_stream(bridge.conn, bridge.stream);
  // A refused bridge is recorded as well, without a circuit, so that its late events are still
  // swallowed instead of surfacing as those of an unknown stream.
  bridges_[bridge] = circuit ? std::optional(*circuit) : std::nullopt;
  bridges_grew_ = true;
  return circuit;
}

bool EndpointSwarm::forward_to_bridge(const SwarmEvent& event) {
  const std::optional<StreamKey> key = bridges_.empty() ? std::nullopt : stream_of(event);
  if (!key || !bridges_.contains(*key)) return false;
  match(
      event,
      [&](const SwarmEvent::StreamData& received) {
        circuits_.feed_bridge(*key, received.data);
        // These bytes bypass the host, so nobody else would return their receive credit.
        std::ignore = circuits_.ack_stream(key->conn, key->stream, received.data.size());
      },
      [&](const SwarmEvent::StreamRemoteWriteClosed&) {
        circuits_.inject_bridge_remote_write_closed(*key);
      },
      [&](const SwarmEvent::StreamWriteStopped&) { circuits_.inject_bridge_write_stopped(*key); },
      [&](const SwarmEvent::StreamClosed&) {
        circuits_.inject_bridge_closed(*key);
        bridges_.erase(*key);
      },
      [](const auto&) {});
  // Other events of a bridge, such as a writable notice, are dropped yet still count as taken.
  return true;
}

void EndpointSwarm::close_bridges(ConnectionId relay_connection) {
  // Relies on keys being sorted by connection first. For connection 5 among (3,4), (5,0), (5,8)
  // and (6,0), the loop starts at (5,0), removes two entries and stops at (6,0).
  auto it = bridges_.lower_bound({relay_connection, StreamId{0}});
  while (it != bridges_.end() && it->first.conn == relay_connection) {
    circuits_.inject_bridge_closed(it->first);
    it = bridges_.erase(it);
  }
}

void EndpointSwarm::forget_ended_bridges() {
  // A stale entry is harmless, so sweeping only after growth bounds the map at no cost per turn.
  if (!std::exchange(bridges_grew_, false)) return;
  std::erase_if(bridges_, [&](const auto& entry) {
    return !entry.second || !circuits_.is_circuit(*entry.second);
  });
}

}  // namespace corvane::engine
