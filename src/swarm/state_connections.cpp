// The connection table: dials, establishment, and the race between two connections of one peer.
#include <algorithm>
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {
namespace {

// Tracks connections and the peers behind them in two linked maps: connections_ holds what is
// known of a connection, and an entry in peers_ names that peer's one current connection. A
// reported connection passes accept_endpoint, which stops a vetoed dial, and waits under a
// synthetic peer until its real one is known. Then establish settles a race with the peer's
// existing connection, moves state gathered under an earlier identity, announces the result and
// starts identify. The order matters, since each step reads what the one before it wrote. Results
// leave as entries in actions_ and events_.
bool is_wanted_dial(const ConnectionEntry& entry) { return entry.dial && !entry.dial->vetoed; }

}  // namespace

void SwarmState::note_dial(ConnectionId connection, PeerAddr target) {
  ConnectionEntry& entry = connections_[connection];
  entry.dial = PendingDial{std::move(target)};
  // Without this, absorb_for_tombstone would swallow the events of a dial whose identifier had
  // been decided against before.
  entry.tombstone = false;
}

// Only marks the dial. The refusal happens in accept_endpoint, once the transport reports the
// connection; without a pending dial the call does nothing.
void SwarmState::veto_establish(ConnectionId connection) {
  if (is_pending_dial(connection)) connections_.at(connection).dial->vetoed = true;
}

std::optional<PendingDial> SwarmState::take_pending_dial(ConnectionId connection) {
  if (!is_pending_dial(connection)) return std::nullopt;
  return connections_.at(connection).take_dial();
}

bool SwarmState::is_pending_dial(ConnectionId connection) const {
  const ConnectionEntry* entry = find_value(connections_, connection);
  return entry && entry->dial;
}

Result<void, SwarmError> SwarmState::disconnect(const PeerId& peer) {
  const auto connection = connection_id(peer);
  if (!connection) return fail(SwarmError::PeerNotConnected{peer});
  // Queues the close and leaves both tables alone, so connection_id and is_peer_connected give the
  // same answers right after this call as before it.
  actions_.push_back(Action::Close{*connection});
  return {};
}

// Answers for an entry that is not connected yet too, so a synthetic peer has a connection here
// although connected_peers leaves it out.
std::optional<ConnectionId> SwarmState::connection_id(const PeerId& peer) const {
  const PeerEntry* entry = find_value(peers_, peer);
  return entry ? std::optional(entry->connection) : std::nullopt;
}

bool SwarmState::is_peer_connected(const PeerId& peer) const {
  const PeerEntry* entry = find_value(peers_, peer);
  return entry && entry->connected;
}

std::vector<PeerId> SwarmState::connected_peers() const {
  std::vector<PeerId> connected;
  connected.reserve(peers_.size());
  for (const auto& [peer, entry] : peers_) {
    if (entry.connected) connected.push_back(peer);
  }
  return connected;
}

std::optional<PeerId> SwarmState::connection_peer(ConnectionId connection) const {
  const ConnectionEntry* entry = find_value(connections_, connection);
  // The record is set by announce_connection, so a synthetic peer is not given out here.
  return entry && entry->record ? entry->peer : std::nullopt;
}

std::optional<PeerId> SwarmState::tracked_peer(ConnectionId connection) const {
  // While the dial is pending this is the peer named by the dialled address, not an authenticated
  // one.
  if (is_pending_dial(connection)) return connections_.at(connection).dial->target.peer_id();
  return connection_peer(connection);
}

const Multiaddr* SwarmState::connection_remote_addr(ConnectionId connection) const {
  const ConnectionEntry* entry = find_value(connections_, connection);
  return entry && entry->remote_addr ? &*entry->remote_addr : nullptr;
}

PathKind SwarmState::connection_path(ConnectionId connection) const {
  const Multiaddr* addr = connection.is_circuit() ? connection_remote_addr(connection) : nullptr;
  // The size test has to come before last<2>(), which needs two components.
  if (!addr || addr->components().size() < 2) return PathKind::Direct{};
  const auto tail = addr->components().last<2>();
  const auto* relay = tail[0].as<Protocol::P2p>();
  // Only an address that ends in a relay's peer id followed by the circuit marker counts as
  // relayed: a tail of /p2p/R/p2p-circuit gives Relayed{R}. Any other ending falls back to Direct,
  // even on a circuit connection.
  if (!relay || !tail[1].is<Protocol::P2pCircuit>()) return PathKind::Direct{};
  return PathKind::Relayed{relay->peer_id};
}

std::optional<bool> SwarmState::is_outbound(ConnectionId connection) const {
  const ConnectionEntry* entry = find_value(connections_, connection);
  if (!entry || !entry->record) return std::nullopt;
  return entry->record->dialed_by_local;
}

std::vector<ConnectionId> SwarmState::tracked_connections() const {
  std::vector<ConnectionId> tracked;
  for (const auto& [connection, entry] : connections_) {
    if (entry.remote_addr || entry.dial) tracked.push_back(connection);
  }
  // False sorts before true, so connections with a known remote address come first, and each group
  // is ordered by identifier. If 1 is only a dial while 2 and 3 have addresses, the result is 2,
  // 3, 1, whatever order the map iterates in.
  std::ranges::sort(tracked, {}, [this](ConnectionId connection) {
    return std::pair(connection_remote_addr(connection) == nullptr, connection);
  });
  return tracked;
}

bool SwarmState::has_tracked_connections() const {
  return std::ranges::any_of(
      connections_, [](const auto& item) { return item.second.remote_addr || item.second.dial; });
}

/// A connection whose peer is not authenticated yet is attributed to a synthetic one.
const PeerId& SwarmState::ensure_peer_id_for_conn(ConnectionId connection) {
  std::optional<PeerId>& peer = connections_[connection].peer;
  if (!peer) {
    // The name depends on the identifier alone, so connection 7 yields the same synthetic peer
    // each time.
    const std::string name = fmt::format("corvane-synthetic-conn-{}", connection.value);
    peer = PeerId::from_public_key_protobuf(as_bytes(name));
    peers_[*peer].connection = connection;
  }
  return *peer;
}

void SwarmState::on_established(ConnectionId connection, const ConnectionEndpoint& endpoint,
                                Millis now) {
  if (!accept_endpoint(connection, endpoint)) return;
  if (!endpoint.remote_peer) {
    ensure_peer_id_for_conn(connection);
  } else if (!owning_peer(connection)) {
    establish(connection, endpoint, now);
  }
}

void SwarmState::on_identity_changed(ConnectionId connection, const ConnectionEndpoint& endpoint,
                                     Millis now) {
  if (!accept_endpoint(connection, endpoint) || !endpoint.remote_peer) return;
  // A repeat of the known identity does nothing. A synthetic peer differs from the real one, so
  // authentication leads to establish.
  if (connections_.at(connection).peer != endpoint.remote_peer)
    establish(connection, endpoint, now);
}

/// Records the remote address. False when the connection is a vetoed dial, which fails here.
bool SwarmState::accept_endpoint(ConnectionId connection, const ConnectionEndpoint& endpoint) {
  ConnectionEntry& entry = connections_[connection];
  entry.remote_addr = endpoint.remote_addr;
  if (!entry.dial || !entry.dial->vetoed) return true;
  reject_pending_establish(connection);
  return false;
}

void SwarmState::establish(ConnectionId connection, const ConnectionEndpoint& endpoint,
                           Millis now) {
  // Both callers have checked that remote_peer is set. The reference points into the endpoint, so
  // changes to the maps below do not touch it.
  const PeerId& peer = *endpoint.remote_peer;
  std::optional<Replaced> replaced;
  if (const auto existing = connection_id(peer)) {
    // Decided before any state moves: a loser returns with the peer's entry still naming the
    // existing connection.
    if (loses_connection_race(peer, *existing, connection, endpoint.connection_token, now)) {
      return reject_race_loser(connection);
    }
    replaced = retire_for_replacement(peer, *existing, now);
  }
  if (const PeerId* previous = owning_peer(connection)) migrate_peer(*previous, peer);
  announce_connection(connection, endpoint, replaced, now);
  // Needs the connected flag from announce_connection, and comes before
  // start_connection_protocols, which sets no identify deadline for a peer that is already
  // identified. A record that migrated along can make the peer ready at once.
  try_emit_peer_ready(peer);
  start_connection_protocols(peer, connection, now);
}

/// Whether `contender` must give way to `existing`. The peer runs the same test on the same facts,
/// so both ends keep the same connection without exchanging a word.
bool SwarmState::loses_connection_race(const PeerId& peer, ConnectionId existing,
                                       ConnectionId contender,
                                       const std::optional<ConnectionToken>& token,
                                       Millis now) const {
  if (existing.is_circuit() || contender.is_circuit()) return false;
  const std::optional<ConnectionRecord>& record = connections_.at(existing).record;
  // Past the window the newcomer simply replaces the old connection. With a window of 500 ms and
  // an announcement at 1000, a contender at 1400 still races and one at 1500 wins outright.
  if (!record || saturating_sub(now, record->announced_at_ms) >= race_window_ms_) return false;

  // Say A < B and the existing connection was dialled by A. On A the test below reads true ==
  // true, on B false == false, so both refuse the contender. Had B dialled the existing one, both
  // sides would get false and switch to A's dial. The contender's side is read from its pending
  // dial, which must therefore still be there.
  if (record->dialed_by_local != is_wanted_dial(connections_.at(contender))) {
    // Dialled from opposite sides: the smaller peer's dial survives.
    return record->dialed_by_local == (local_peer_ < peer);
  }
  // Dialled from the same side: the smaller token survives.
  return record->connection_token && token && *record->connection_token < *token;
}

/// A connection that was attributed to `from` turns out to be `to`'s: what it gathered moves along.
void SwarmState::migrate_peer(PeerId from, const PeerId& to) {
  // The entry for `from` must exist. Its connected and identified flags are not copied, so `to` is
  // announced and made ready by the usual steps.
  PeerEntry previous = take_value(peers_, from).value();
  if (previous.connected) ++connected_revision_;

  PeerEntry& entry = peers_[to];
  entry.identify_record = std::move(previous.identify_record);
  // The key was checked against `from` when the record was stored, so it has to be checked again
  // for `to`.
  if (entry.identify_record) drop_foreign_key(*entry.identify_record, to);
  entry.deferred_ping = previous.deferred_ping;
  // The deadline moves unchanged: a new identity gives an outstanding ping no extra time.
  ping_deadlines_.set(to, ping_deadlines_.get(from));
  ping_deadlines_.erase(from);

  ping_.migrate_peer(from, to);
  identify_.migrate_peer(from, to);
  admission_.migrate_peer(from, to);
  // Events still in the queue would otherwise name a peer that peers_ no longer holds.
  for (SwarmEvent& event : events_) rename_peer(event, from, to);
}

void SwarmState::announce_connection(ConnectionId connection, const ConnectionEndpoint& endpoint,
                                     const std::optional<Replaced>& replaced, Millis now) {
  const PeerId& peer = *endpoint.remote_peer;
  ConnectionEntry& entry = connections_.at(connection);
  // Must be read before the dial is reset, or our own dial would be recorded as an incoming
  // connection.
  const bool dialed_by_local = is_wanted_dial(entry);
  entry.dial.reset();
  entry.peer = peer;
  entry.record = ConnectionRecord{now, endpoint.connection_token, dialed_by_local};

  PeerEntry& peer_entry = peers_[peer];
  peer_entry.connection = connection;
  // The ping carried over from the retired connection waits here until start_connection_protocols
  // opens a stream for it.
  if (replaced && replaced->ping) defer_ping(peer, replaced->ping, now);

  // A peer that stays connected gets one replacement event and no new revision, because the set of
  // connected peers is the same. An entry that was replaced before it was ever connected still
  // gets ConnectionEstablished.
  if (replaced && peer_entry.connected) {
    events_.push_back(SwarmEvent::ConnectionReplaced{peer, replaced->connection, connection,
                                                     replaced->path, connection_path(connection),
                                                     dialed_by_local});
  } else {
    peer_entry.connected = true;
    ++connected_revision_;
    events_.push_back(SwarmEvent::ConnectionEstablished{peer, connection, dialed_by_local});
  }
  admission_.promote(events_);
}

void SwarmState::start_connection_protocols(const PeerId& peer, ConnectionId connection,
                                            Millis now) {
  const PeerEntry& entry = peers_.at(peer);
  actions_.push_back(
      Action::OpenStream{connection, std::string(identify::kProtocolId), ProtocolKind::Identify});
  // The deadline doubles as the mark that a first identify is awaited. Without it,
  // fail_first_identify returns false and a failed identify does not close the connection.
  if (!entry.identified && !connections_.at(connection).identify_failure) {
    identify_deadlines_.set(connection, saturating_add(now, timeouts_.identify_ms));
  }
  if (entry.deferred_ping && entry.deferred_ping->payload && !ping_.outbound_stream(peer)) {
    open_ping_stream(connection);
  }
}

}  // namespace corvane::swarm
