// Which parts of the agent see an event of the connection manager, and in what order.
#include <algorithm>
#include <utility>

#include "address/candidates.h"
#include "core/containers.h"
#include "services/nat/agent.h"

namespace corvane::nat {
namespace {

// Compares peer identifiers alone, so a listed peer matches whatever address it is connected from.
bool lists_peer(const std::vector<PeerAddr>& addrs, const PeerId& peer) {
  return std::ranges::find(addrs, peer, &PeerAddr::peer_id) != addrs.end();
}

// The protocols whose inbound streams the agent claims. HOP and AutoNAT are included although
// `admit_inbound` accepts neither, so that it refuses them instead of leaving them to the caller.
bool is_nat_protocol(std::string_view protocol) {
  return protocol == dcutr::kProtocol || protocol == relay::kStopProtocol ||
         protocol == relay::kHopProtocol || protocol == autonat::kProtocol;
}

}  // namespace

// Stream and dial events return true once they are found to be the agent's. Connection, Identify
// and ready events concern others too, so they return false even when some part has acted on them.
bool NatAgent::dispatch(Context& cx, const SwarmEvent& event) {
  if (const auto key = stream_of(event)) {
    const auto* ready = event.as<SwarmEvent::StreamReady>();
    if (ready && !ready->initiated_locally) return admit_inbound(cx, *ready);
    return on_stream_event(cx, event, *key);
  }
  if (const auto* failed = event.as<SwarmEvent::DialFailed>()) {
    // The ledger entry is what makes a dial the agent's. A failed dial without one is left to the
    // caller.
    const auto dial = shared_.ledger.take_dial(failed->connection);
    if (dial) finish_dial_failure(cx, *dial, failed->reason);
    return dial.has_value();
  }
  match(
      event,
      [&](const SwarmEvent::ConnectionEstablished& up) {
        connection_up(cx, up.peer, up.connection, up.dialed_by_local, std::nullopt);
      },
      [&](const SwarmEvent::ConnectionClosed& closed) { on_connection_closed(cx, closed); },
      [&](const SwarmEvent::ConnectionReplaced& replaced) { on_connection_replaced(cx, replaced); },
      [&](const SwarmEvent::EndpointError& error) { on_endpoint_error(cx, error); },
      [&](const SwarmEvent::IdentifyReceived& received) { record_observation(cx, received); },
      [&](const SwarmEvent::PeerReady& ready) { on_peer_ready(cx, ready); }, [](const auto&) {});
  return false;
}

// --- Connections ---

bool NatAgent::connection_up(Context& cx, const PeerId& peer, ConnectionId connection,
                             bool dialed_by_local, std::optional<ConnectionId> replaced) {
  // The hint says which owner has been waiting for this connection: a circuit is matched by its
  // connection, a direct one only by its peer. The ledger has the last word, and attempts are told
  // the path from its record, not from the hint.
  auto hint = connection.is_circuit() ? claim_on_circuit(connection) : claim_on_dial(peer);
  if (!hint && connection.is_circuit() && replaced) {
    // An attempt follows its circuit to the one that replaces it; an inbound circuit does not.
    hint = claim_on_circuit(*replaced);
    if (hint && !std::holds_alternative<ConnectId>(hint->owner)) hint.reset();
  }
  const auto record = shared_.ledger.attribute(connection, peer, dialed_by_local, hint, cx.now);

  if (const auto dial = shared_.ledger.take_dial(connection)) {
    shared_.session_dials.erase(dial->token);
  }
  // Once the swarm has a connection to the peer, its other session dials have lost their purpose
  // as well, not just the one that came up.
  if (cx.swarm.connection(peer)) {
    std::erase_if(shared_.session_dials,
                  [&](const auto& entry) { return entry.second.peer == peer; });
  }

  // `|=` does not short-circuit, so every live attempt and inbound circuit hears of the connection
  // even after one has taken it. Two attempts for the same target thus both end on one direct
  // connection.
  bool taken = false;
  for_each_attempt([&](ConnectAttempt& attempt) {
    if (record) taken |= attempt.on_connection_established(cx, peer, connection, record->path);
  });
  for (auto& [id, circuit] : inbound_) {
    taken |= circuit.on_connection_established(cx, peer, connection);
  }
  return taken;
}

// Attempts are searched before inbound circuits, and those that have finished but are not yet
// reaped still count. An attempt whose leg has no circuit never matches, so the relay is read only
// from a leg that has one.
std::optional<PathRecord> NatAgent::claim_on_circuit(ConnectionId connection) const {
  for (const auto& [id, attempt] : attempts_) {
    const RelayLeg& leg = attempt.leg();
    if (leg.circuit() == connection) return PathRecord{PathKind::Relayed{*leg.relay()}, id};
  }
  for (const auto& [id, circuit] : inbound_) {
    if (circuit.circuit() == connection) return PathRecord{PathKind::Relayed{circuit.relay()}, id};
  }
  return std::nullopt;
}

// Several attempts may want the same peer; the map's order gives the claim to the lowest
// identifier. With attempts 3 and 7 for one target, 3 is named.
std::optional<PathRecord> NatAgent::claim_on_dial(const PeerId& peer) const {
  for (const auto& [id, attempt] : attempts_) {
    if (attempt.target() == peer) return PathRecord{PathKind::Direct{}, id};
  }
  return std::nullopt;
}

void NatAgent::on_connection_closed(Context& cx, const SwarmEvent::ConnectionClosed& event) {
  // The record, the observation and the stream owners go first, so the parts told afterwards no
  // longer find any state of the dead connection.
  forget_connection(event.connection);
  notify_connection_down(cx, event.connection);
  prober_.on_connection_closed(cx, event.peer, event.connection);
  reservations_.on_connection_closed(cx, event.peer, event.connection);
}

void NatAgent::on_connection_replaced(Context& cx, const SwarmEvent::ConnectionReplaced& event) {
  const ConnectionId from = event.old_connection;
  const ConnectionId to = event.new_connection;
  // The old record is kept for the report at the end. `connection_up` must run while attempts
  // still hold the old circuit, because it looks up their claim through `from`.
  const std::optional<PathRecord> old_record = forget_connection(from);
  const bool taken = connection_up(cx, event.peer, to, event.dialed_by_local, from);

  // Has to be asked before the attempts move. Afterwards the attempt that followed its circuit
  // would itself hold `to`, and the answer would be true even without a rival.
  const bool superseded = claim_on_circuit(to).has_value();
  for_each_attempt(
      [&](ConnectAttempt& attempt) { attempt.on_target_replaced(cx, from, to, superseded); });
  // Comes after the move: an attempt that now holds `to` no longer matches `from`, so it does not
  // mistake the replacement for the loss of its circuit.
  notify_connection_down(cx, from);
  prober_.on_connection_replaced(cx, from);
  reservations_.on_connection_replaced(cx, from);

  // An upgrade that comes after the circuit's owner has finished is reported in its name.
  if (taken || !old_record || !old_record->path.is<PathKind::Relayed>() || to.is_circuit()) return;
  if (const auto* id = std::get_if<ConnectId>(&old_record->owner)) {
    cx.push_event(NatEvent::PathUpgraded{*id, event.peer, old_record->path,
                                         shared_.ledger.record(to)->path, from, to});
  } else {
    cx.push_event(NatEvent::InboundDirectUpgrade{event.peer, from, to});
  }
}

/// A circuit that dies in its handshake was never announced, so this error is all that tells of its
/// end. Its owner must not wait for it: the transport has already given its slot to the next one.
void NatAgent::on_endpoint_error(Context& cx, const SwarmEvent::EndpointError& error) {
  if (!error.connection || !error.connection->is_circuit()) return;
  // A circuit with a record has come up, and its end is handled by the closed and replaced events
  // instead.
  const bool is_established = shared_.ledger.record(*error.connection) != nullptr;
  if (!is_established) notify_connection_down(cx, *error.connection);
}

std::optional<PathRecord> NatAgent::forget_connection(ConnectionId connection) {
  shared_.observations.erase(connection);
  // Stream keys sort by connection first, so the span from stream 0 to the largest identifier
  // covers exactly this connection's streams.
  shared_.streams.erase(shared_.streams.lower_bound({connection, StreamId{0}}),
                        shared_.streams.upper_bound({connection, StreamId{kMaxU64}}));
  return shared_.ledger.forget(connection);
}

void NatAgent::notify_connection_down(Context& cx, ConnectionId connection) {
  // Serves closed, replaced and never established connections alike. Attempts need the context
  // because the loss may end them with an event; inbound circuits only take note.
  for_each_attempt([&](ConnectAttempt& attempt) { attempt.on_connection_closed(cx, connection); });
  for (auto& [id, circuit] : inbound_) circuit.on_connection_closed(connection);
}

void NatAgent::record_observation(const Context& cx, const SwarmEvent::IdentifyReceived& event) {
  // Only the peers that the user chose are believed.
  if (!lists_peer(config().relays, event.peer) &&
      !lists_peer(config().autonat_servers, event.peer)) {
    return;
  }
  // An Identify message from a connection that is no longer the peer's current one is ignored.
  if (cx.swarm.connection(event.peer) != event.connection || !event.message.observed_addr) return;
  auto observed = Multiaddr::from_bytes(*event.message.observed_addr);
  // An address without a direct form, such as one through a relay, says nothing about where this
  // node can be reached directly.
  if (!observed || select_direct_addrs({}, *observed).empty()) return;

  const Protocol& host = observed->components().front();
  const Multiaddr* remote = cx.swarm.connection_remote_addr(event.connection);
  if (!host.is_ip() || !remote || remote->empty()) return;
  // Both addresses must start with the same kind of host. An IPv4 address reported over a
  // connection whose remote is IPv6 is dropped.
  if (remote->components().front().index() != host.index()) return;
  // One observation per connection: a later Identify replaces the earlier one, and
  // `forget_connection` removes it.
  shared_.observations.insert_or_assign(event.connection, std::move(*observed));
}

void NatAgent::on_peer_ready(Context& cx, const SwarmEvent::PeerReady& event) {
  for_each_attempt([&](ConnectAttempt& attempt) {
    attempt.on_peer_ready(cx, event.peer, event.connection, event.protocols);
  });
  prober_.on_peer_ready(cx, event.peer, event.connection);
  reservations_.on_peer_ready(cx, event.peer, event.connection);
}

// --- Streams ---

bool NatAgent::admit_inbound(Context& cx, const SwarmEvent::StreamReady& event) {
  // False leaves a foreign stream to the caller. From here on the result is true, for refused
  // streams too.
  if (!is_nat_protocol(event.protocol)) return false;
  const StreamKey key{event.connection, event.stream};
  // The owner is entered before anything acts on the stream, since later events find their way by
  // this entry alone.
  const auto own = [&](NatStreamRole role) {
    shared_.streams.insert_or_assign(key, StreamOwner{event.peer, role, /*negotiated=*/true});
  };

  // A STOP stream from a peer that is not a configured relay falls through to the refusal, so
  // strangers cannot announce circuits. Each accepted one gets a fresh identifier, never reused,
  // and so a late event cannot reach another circuit.
  if (event.protocol == relay::kStopProtocol && lists_peer(config().relays, event.peer)) {
    const InboundId id{next_inbound_id_++};
    own(NatStreamRole::InboundStop{id});
    inbound_.try_emplace(id, cx, id, event.peer, key);
    return true;
  }
  if (event.protocol == dcutr::kProtocol) {
    // At most one attempt gets the stream: the first whose own circuit carries it, with no
    // exchange open and rounds left.
    for (auto& [id, attempt] : attempts_) {
      if (!attempt.accepts_dcutr(event.peer, event.connection)) continue;
      own(NatStreamRole::AttemptDcutr{id});
      attempt.on_dcutr_stream_opened(cx, key);
      return true;
    }
  }
  // Events that still arrive for a stream in this role are swallowed by `route_stream`.
  own(NatStreamRole::Refused{});
  cx.reset_owned_stream(key);
  return true;
}

bool NatAgent::on_stream_event(Context& cx, const SwarmEvent& event, StreamKey key) {
  // The peer must match as well as the key; otherwise the event is not the agent's.
  StreamOwner* owner = find_value(shared_.streams, key);
  if (!owner || owner->peer != *peer_of(event)) return false;
  owner->negotiated = true;
  // Copies, because the handlers below may erase the entry that `owner` points to.
  const PeerId peer = owner->peer;
  const NatStreamRole role = owner->role;

  const auto route = [&](StreamInput input) { route_stream(cx, key, role, input); };
  match(
      event, [&](const SwarmEvent::StreamReady&) { route(StreamInput::Ready{}); },
      [&](const SwarmEvent::StreamData& received) { route(StreamInput::Data{received.data}); },
      [&](const SwarmEvent::StreamRemoteWriteClosed&) { route(StreamInput::RemoteWriteClosed{}); },
      [&](const SwarmEvent::StreamWriteStopped&) { cx.abort_stream(peer, key); },
      [&](const SwarmEvent::StreamClosed&) {
        // Erased before the owner hears of it, so that nothing done in response finds a stream
        // that is gone. Routing goes on with the copied role.
        shared_.streams.erase(key);
        route(StreamInput::Closed{});
      },
      [&](const SwarmEvent::StreamWritable&) {
        // Room to write first goes to bytes held back earlier. Only an inbound circuit's DCUtR
        // stream is told when they are all out.
        const bool completed = cx.replay(peer, key);
        const auto* dcutr = role.as<NatStreamRole::InboundDcutr>();
        InboundCircuit* circuit = completed && dcutr ? find_value(inbound_, dcutr->id) : nullptr;
        if (circuit) circuit->write_completed(cx, key);
      },
      [](const auto&) {});
  return true;
}

void NatAgent::route_stream(Context& cx, StreamKey key, NatStreamRole role,
                            const StreamInput& input) {
  // Counted anew for each input, as attempts come and go between them. With three attempts of
  // which two reserve a circuit, the handlers below see 2.
  shared_.circuits_reserved = std::ranges::count_if(
      attempts_, [](const auto& entry) { return entry.second.leg().reserves_circuit(); });
  match(
      role,
      [&](NatStreamRole::AttemptHop hop) {
        // The stream may outlive its owner. Input for an attempt or circuit that has been erased
        // is dropped.
        if (auto* attempt = find_value(attempts_, hop.id)) attempt->on_stream_input(cx, key, input);
      },
      [&](NatStreamRole::AttemptDcutr dcutr) {
        auto* attempt = find_value(attempts_, dcutr.id);
        if (attempt) attempt->on_dcutr_stream_input(cx, key, input);
      },
      [&](NatStreamRole::InboundStop stop) {
        if (auto* circuit = find_value(inbound_, stop.id)) circuit->on_stream_input(cx, input);
      },
      [&](NatStreamRole::InboundDcutr dcutr) {
        auto* circuit = find_value(inbound_, dcutr.id);
        if (circuit) circuit->on_dcutr_stream_input(cx, key, input);
      },
      [&](NatStreamRole::ReservationHop) { reservations_.on_stream_input(cx, key, input); },
      [&](NatStreamRole::AutoNat) {
        // The reservation depends on the verdict, so it is synchronised only when this input has
        // changed it; an answer that confirms the verdict leaves it alone.
        const Reachability before = reachability();
        prober_.on_stream_input(cx, key, input);
        if (reachability() != before) reservations_.sync(cx, reachability());
      },
      [](NatStreamRole::Refused) {});
}

}  // namespace corvane::nat
