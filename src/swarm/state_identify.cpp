// The first identify of every connection, and the readiness of its peer. A connection whose first
// identify fails is closed.
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {

using identify::IdentifyAction;
using identify::IdentifyEvent;
using identify::IdentifyMessage;

// Runs the identify exchange and decides when a peer is ready. Outputs of identify_ are drained
// into apply, which queues stream actions, stores a received record or handles an error. An entry
// in identify_deadlines_ means that the connection still awaits its first record; success and
// failure both erase it, so only one of them takes effect. A peer becomes ready when it is
// connected, has a record and its connection has not failed identify, in whichever order these
// come about.
void SwarmState::set_local_addresses(std::vector<Multiaddr> addrs) {
  local_addresses_ = std::move(addrs);
}

bool SwarmState::is_peer_ready(const PeerId& peer) const {
  const PeerEntry* entry = find_value(peers_, peer);
  return entry && entry->identified;
}

std::optional<PeerReadiness> SwarmState::peer_readiness(const PeerId& peer) const {
  const PeerEntry* entry = find_value(peers_, peer);
  if (!entry || !entry->identified) return std::nullopt;
  // The record is present because try_emit_peer_ready sets identified only when there is one. The
  // pointer leads into the peer's entry, so it must not be kept across calls that change the
  // entry.
  return PeerReadiness{entry->connection, &*entry->identify_record};
}

// Can answer before the peer is ready: a record is stored even while the peer is not connected
// yet.
const IdentifyMessage* SwarmState::peer_info(const PeerId& peer) const {
  const PeerEntry* entry = find_value(peers_, peer);
  return entry && entry->identify_record ? &*entry->identify_record : nullptr;
}

bool SwarmState::is_stale_peer_ready(const SwarmEvent& event) const {
  const auto* ready = event.as<SwarmEvent::PeerReady>();
  // Also true when the peer is gone, since an empty connection_id differs from any connection.
  return ready && connection_id(ready->peer) != ready->connection;
}

void SwarmState::answer_identify(const PeerId& peer, StreamKey key, StreamEntry& stream) {
  const auto answered = identify_.register_outbound_stream(
      peer, key.stream, connection_remote_addr(key.conn), local_addresses_);
  // No owner is set on this path, so the later close of the stream does not reach identify_.
  if (!answered) {
    record_runtime_error({peer, key.conn, std::nullopt, EndpointErrorKind::IdentifyStreamRejected,
                          fmt::format("identify responder error: {}", answered.error())});
    return request_reset(key);
  }
  stream.owner = ProtocolKind::IdentifyResponder;
  drain_identify_outputs();
}

/// The protocol knows only peers that have a current connection, and is drained after every call.
void SwarmState::drain_identify_outputs() {
  while (auto output = identify_.poll_output()) {
    match(*output, [this](auto& item) { apply(std::move(item)); });
  }
}

void SwarmState::apply(IdentifyAction action) {
  match(
      action,
      [&](IdentifyAction::Send& send) {
        // The output names only peer and stream, and the connection is looked up now. That is why
        // outputs are drained straight after each call, before the peer can move to another
        // connection.
        actions_.push_back(
            Action::Send{peers_.at(send.peer).connection, send.stream, std::move(send.bytes)});
      },
      [&](IdentifyAction::CloseWrite& close) {
        actions_.push_back(
            Action::CloseStreamWrite{peers_.at(close.peer).connection, close.stream});
      },
      [&](IdentifyAction::Reset& reset) {
        request_reset({peers_.at(reset.peer).connection, reset.stream});
      });
}

void SwarmState::apply(IdentifyEvent event) {
  match(
      event,
      [&](IdentifyEvent::Received& received) {
        store_identify_record(received.peer, std::move(received.message));
      },
      [&](IdentifyEvent::Error& error) {
        const ConnectionId connection = peers_.at(error.peer).connection;
        // A first identify that fails closes the connection. An error in a later one is only
        // recorded, and the connection stays.
        if (fail_first_identify(connection, IdentifyFailure::Malformed)) return;
        record_runtime_error({error.peer, connection, error.stream, EndpointErrorKind::Identify,
                              fmt::format("identify error: {}", error.text)});
      });
}

void SwarmState::store_identify_record(const PeerId& peer, IdentifyMessage message) {
  PeerEntry& entry = peers_.at(peer);
  // The failure has been announced and a close queued, so a record that comes in now must not make
  // the peer ready.
  if (connections_.at(entry.connection).identify_failure) return;  // too late
  identify_deadlines_.erase(entry.connection);
  drop_foreign_key(message, peer);
  // Copied here because the message itself is moved into the event on the next line. A later
  // identify replaces the record and sends IdentifyReceived again, but no second PeerReady while
  // identified stays set.
  entry.identify_record = message;
  events_.push_back(SwarmEvent::IdentifyReceived{peer, entry.connection, std::move(message)});
  try_emit_peer_ready(peer);
}

/// The owner takes the key in a record for the authenticated peer's, so no other may stay.
void SwarmState::drop_foreign_key(IdentifyMessage& message, const PeerId& peer) {
  if (message.public_key && PeerId::from_public_key_protobuf(*message.public_key) != peer) {
    message.public_key.reset();
  }
}

// Called after a record is stored and after a connection is announced, as either can come last. A
// record that arrives under a synthetic peer stops at the connected test; once the real peer is
// known, establish migrates it and calls again.
void SwarmState::try_emit_peer_ready(const PeerId& peer) {
  PeerEntry& entry = peers_.at(peer);
  if (entry.identified || !entry.connected || !entry.identify_record) return;
  if (connections_.at(entry.connection).identify_failure) return;
  entry.identified = true;
  events_.push_back(
      SwarmEvent::PeerReady{peer, entry.connection, entry.identify_record->protocols});
}

/// False when the connection is not waiting for its first identify.
bool SwarmState::fail_first_identify(ConnectionId connection, IdentifyFailure cause) {
  // A missing deadline means that the record came, the failure was already reported, or none was
  // awaited. Callers then handle the error in another way.
  if (!identify_deadlines_.get(connection)) return false;
  identify_deadlines_.erase(connection);
  report_identify_failure(connection, cause);
  return true;
}

void SwarmState::report_identify_failure(ConnectionId connection, IdentifyFailure cause) {
  ConnectionEntry& entry = connections_.at(connection);
  // Set before anything else, since it is what keeps store_identify_record and try_emit_peer_ready
  // from acting on this connection while the close is still queued. The connection must already
  // have a peer, or value() throws.
  entry.identify_failure = cause;
  events_.push_back(SwarmEvent::IdentifyFailed{entry.peer.value(), connection, cause});
  actions_.push_back(Action::Close{connection});
}

}  // namespace corvane::swarm
