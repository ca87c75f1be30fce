// How a connection leaves: closed, replaced, or rejected before it was announced. Whichever way it
// goes is reported once; after that a tombstone keeps it silent until the transport lets go of it.
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {

void SwarmState::handle_connection_closed(ConnectionId connection, ConnectionCloseReason reason) {
  ConnectionEntry& entry = connections_[connection];
  if (entry.identify_failure && reason.is<ConnectionCloseReason::Local>()) {
    reason = ConnectionCloseReason::Error{std::string(to_string(*entry.identify_failure))};
  }

  bool reported = entry.tombstone;
  if (auto dial = entry.take_dial()) {
    auto text =
        dial->error.value_or(fmt::format("connection closed before establishment: {}", reason));
    events_.push_back(SwarmEvent::DialFailed{std::move(dial->target), connection, std::move(text)});
    reported = true;
  }
  if (detach_peer(connection, reason)) reported = true;
  if (!reported && !reason.is<ConnectionCloseReason::Local>()) {
    report(connection, std::nullopt, EndpointErrorKind::Transport,
           fmt::format("connection {} failed before it was established: {}", connection, reason));
  }

  forget_connection_streams(connection);
  connections_.erase(connection);
  admission_.promote(events_);
}

/// Takes the old connection off the tables. `next_action` closes it later, once the owner has seen
/// the replacement.
SwarmState::Replaced SwarmState::retire_for_replacement(const PeerId& peer, ConnectionId old,
                                                        Millis now) {
  Replaced replaced{old, connection_path(old), ping_.in_flight_payload(peer)};
  if (const auto& deferred = peers_.at(peer).deferred_ping) {
    if (now >= ping_deadlines_.get(peer).value()) {
      events_.push_back(SwarmEvent::PingFailed{peer, old, PingFailureCause::TimedOut});
      replaced.ping.reset();
    } else if (!replaced.ping) {
      replaced.ping = deferred->payload;
    }
  }
  forget_peer_protocols(peer);

  forget_connection_streams(old);
  actions_.erase_if([old](const Action& action) {
    return connection_of(action) == old && !action.is<Action::AckStream, Action::SettleReset>();
  });
  connections_.at(old) = ConnectionEntry();
  connections_.at(old).tombstone = true;
  retired_.push_back(old);
  return replaced;
}

void SwarmState::reject_race_loser(ConnectionId connection) {
  if (auto dial = take_pending_dial(connection)) {
    events_.push_back(SwarmEvent::DialFailed{
        std::move(dial->target), connection,
        "lost a connection race: the peer is connected over the connection both sides keep"});
  }
  close_unannounced(connection);
}

void SwarmState::reject_pending_establish(ConnectionId connection) {
  if (auto dial = take_pending_dial(connection)) {
    events_.push_back(
        SwarmEvent::DialFailed{std::move(dial->target), connection,
                               dial->error.value_or("connection closed before establishment")});
  }
  close_unannounced(connection);
}

void SwarmState::close_unannounced(ConnectionId connection) {
  ConnectionEntry& entry = connections_.at(connection);
  entry.tombstone = true;
  entry.remote_addr.reset();
  detach_peer(connection, ConnectionCloseReason::Local{});
  forget_connection_streams(connection);
  actions_.push_back(Action::Close{connection});
  admission_.promote(events_);
}

/// Removes the connection's peer. Returns whether the owner knew that peer and has been told; of a
/// synthetic one it hears nothing more.
bool SwarmState::detach_peer(ConnectionId connection, const ConnectionCloseReason& reason) {
  ConnectionEntry& entry = connections_.at(connection);
  entry.record.reset();
  const std::optional<PeerId> peer = std::exchange(entry.peer, std::nullopt);
  if (!peer) return false;

  forget_peer_protocols(*peer);
  if (!take_value(peers_, *peer).value().connected) {
    discard_events_of(*peer);
    return false;
  }
  ++connected_revision_;
  events_.push_back(SwarmEvent::ConnectionClosed{*peer, connection, reason});
  return true;
}

/// Forgets what identify and ping know of the peer. An outstanding ping ends without an event.
void SwarmState::forget_peer_protocols(const PeerId& peer) {
  end_deferred_ping(peer);
  ping_.remove_peer(peer);
  identify_.remove_peer(peer);
  PeerEntry& entry = peers_.at(peer);
  entry.identify_record.reset();
  entry.identified = false;
}

void SwarmState::discard_events_of(const PeerId& peer) {
  events_.erase_if([&](const SwarmEvent& event) {
    const PeerId* named = peer_of(event);
    if (!named || *named != peer) return false;
    if (const auto* received = event.as<SwarmEvent::StreamData>()) {
      acknowledge({received->connection, received->stream}, received->data.size());
    }
    return true;
  });
}

/// The caller promotes waiting streams afterwards.
void SwarmState::forget_connection_streams(ConnectionId connection) {
  for (const StreamId stream : keys_of(connections_.at(connection).streams)) {
    remove_stream({connection, stream});
    release_inbound_stream({connection, stream});
  }
  identify_deadlines_.erase(connection);
  actions_.erase_if([connection](const Action& action) {
    return action.is<Action::OpenStream>() && connection_of(action) == connection;
  });
}

}  // namespace corvane::swarm
