#include "services/nat/context.h"

#include <algorithm>

#include "core/containers.h"

namespace corvane::nat {

SwarmResult<StreamKey> Context::open_stream(const PeerId& peer, std::string_view protocol,
                                            NatStreamRole role) {
  auto key = swarm.open_stream(peer, protocol);
  if (key) shared.streams.insert_or_assign(*key, StreamOwner{peer, role});
  return key;
}

void Context::send(StreamKey key, ByteVec bytes) {
  const StreamOwner* owner = find_value(shared.streams, key);
  if (owner && !bytes.empty()) writes_.send_stream(owner->peer, key, std::move(bytes));
}

void Context::finish_stream(StreamKey key) {
  StreamOwner* owner = find_value(shared.streams, key);
  if (!owner) return;
  owner->role = NatStreamRole::Refused{};
  writes_.close_stream_write(owner->peer, key);
}

void Context::reset_owned_stream(StreamKey key) {
  StreamOwner* owner = find_value(shared.streams, key);
  if (!owner) return;
  owner->role = NatStreamRole::Refused{};
  if (writes_.reset_stream(owner->peer, key) || owner->negotiated) return;
  // Left alone, a stream that still negotiates would go on to surface without an owner.
  swarm.abandon_stream(owner->peer, key);
  shared.streams.erase(key);
}

bool Context::has_circuit_room() const {
  return saturating_add(shared.circuits_reserved, swarm.circuit_slots()) < config.max_circuits;
}

Result<ConnectionId, PromoteError> Context::promote_bridge(BridgeHandoff handoff) {
  shared.streams.erase(handoff.bridge);
  return writes_.promote_bridge(std::move(handoff));
}

Result<NatToken, std::string> Context::start_dial(DialPurpose purpose, const PeerAddr& target) {
  const NatToken token{shared.next_token++};
  const auto started = swarm.dial(target, token);
  if (!started) return fail(to_string(started.error()));
  if (*started) {
    shared.ledger.note_dial(**started, {token, std::move(purpose)});
  } else {
    shared.parked_dials.emplace(token, std::move(purpose));
  }
  return token;
}

Result<void, std::string> Context::session_dial(DialPurpose purpose, const PeerAddr& target,
                                                Millis ttl) {
  std::erase_if(shared.session_dials,
                [&](const auto& entry) { return is_due(entry.second.expires_at); });
  auto token = start_dial(std::move(purpose), target);
  if (!token) return fail(std::move(token.error()));
  shared.session_dials.emplace(*token, SessionDial{target.peer_id(), after(ttl)});
  return {};
}

bool Context::session_dial_pending(const PeerId& peer) const {
  return std::ranges::any_of(shared.session_dials, [&](const auto& entry) {
    return entry.second.peer == peer && !is_due(entry.second.expires_at);
  });
}

bool Context::is_reachable(const PeerId& peer) const {
  return swarm.connection(peer) || session_dial_pending(peer);
}

bool Context::is_ready_on(const PeerId& peer, ConnectionId connection) const {
  const auto readiness = swarm.readiness(peer);
  return readiness && readiness->connection == connection;
}

void Context::abort_attempt_dials(ConnectId id, const PeerId& target) {
  auto aborted = shared.ledger.abort_attempt_dials(id, target, swarm);
  for (const auto& [token, purpose] : shared.parked_dials) {
    if (attempt_of(purpose) == id) aborted.tokens.push_back(token);
  }
  for (const NatToken token : aborted.tokens) {
    shared.parked_dials.erase(token);
    shared.session_dials.erase(token);
  }
  for (const ConnectionId connection : aborted.to_close) {
    push_action(NatAction::CloseConnection{connection});
  }
}

}  // namespace corvane::nat
