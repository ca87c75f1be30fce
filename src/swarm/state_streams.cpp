// The stream table, the owner's operations on user streams, and the bound on held writes.
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {

Result<ConnectionId, SwarmError> SwarmState::admit_user_open(const PeerId& peer,
                                                             std::string_view protocol) const {
  if (!outbound_protocols_.contains(protocol)) {
    return fail(SwarmError::ProtocolNotRegistered{std::string(protocol)});
  }
  const PeerEntry* entry = find_value(peers_, peer);
  if (!entry) return fail(SwarmError::PeerNotConnected{peer});
  if (entry->identified && !contains(entry->identify_record->protocols, protocol)) {
    return fail(SwarmError::ProtocolNotSupported{peer, std::string(protocol)});
  }
  return entry->connection;
}

Result<Bytes, SwarmError> SwarmState::admit_user_write(const PeerId& peer, ConnectionId connection,
                                                       StreamId stream, Bytes data) {
  const StreamKey key{connection, stream};
  auto entry = require_user_stream(peer, key);
  if (!entry) return fail(std::move(entry.error()));
  if (!held_.is_held(key)) return data;
  if (held_.is_closing(key)) return fail(SwarmError::StreamClosing{connection, stream});
  (*entry)->blocked_writer = true;
  return fail(SwarmError::StreamFull{connection, stream, std::move(data)});
}

Result<void, SwarmError> SwarmState::close_stream_write(const PeerId& peer, ConnectionId connection,
                                                        StreamId stream) {
  const StreamKey key{connection, stream};
  auto entry = require_user_stream(peer, key);
  if (!entry) return fail(std::move(entry.error()));
  stop_writing(key, **entry);
  actions_.push_back(Action::CloseStreamWrite{connection, stream});
  return {};
}

Result<void, SwarmError> SwarmState::reset_stream(const PeerId& peer, ConnectionId connection,
                                                  StreamId stream) {
  const StreamKey key{connection, stream};
  auto entry = require_user_stream(peer, key);
  if (!entry) return fail(std::move(entry.error()));
  stop_writing(key, **entry);
  request_reset(key);
  return {};
}

Result<void, SwarmError> SwarmState::abandon_stream(const PeerId& peer, ConnectionId connection,
                                                    StreamId stream) {
  std::uint64_t dropped_bytes = 0;
  bool had_closed = false;
  events_.erase_if([&](const SwarmEvent& event) {
    if (!matches_stream(event, peer, connection, stream)) return false;
    if (const auto* received = event.as<SwarmEvent::StreamData>()) {
      dropped_bytes += received->data.size();
    }
    had_closed |= event.is<SwarmEvent::StreamClosed>();
    return true;
  });

  const PeerId* actual_peer = owning_peer(connection);
  if (!actual_peer) {
    actions_.push_back(Action::SettleReset{connection, stream});
    return {};
  }
  const StreamKey key{connection, stream};
  StreamEntry* entry = *actual_peer == peer ? find_stream(key) : nullptr;
  if (!entry || !(entry->abandoned || entry->is_opening() || entry->owner == ProtocolKind::User)) {
    // No reset will settle the dropped bytes.
    acknowledge(key, dropped_bytes);
    if (had_closed) return {};
    return fail(require_user_stream(peer, key).error());
  }

  request_reset(key);
  entry->abandoned = true;
  entry->owner.reset();
  end_negotiation(key, *entry);
  drop_held(key, *entry);
  release_inbound_stream(key);
  admission_.promote(events_);
  return {};
}

Result<void, SwarmError> SwarmState::abandon_ended_stream(ConnectionId connection,
                                                          StreamId stream) {
  if (const PeerId* peer = owning_peer(connection)) {
    return fail(SwarmError::StreamNotActive{*peer, connection, stream});
  }
  const StreamKey key{connection, stream};
  events_.erase_if([key](const SwarmEvent& event) { return stream_of(event) == key; });
  actions_.push_back(Action::SettleReset{connection, stream});
  return {};
}

std::vector<Bytes> SwarmState::forget_stream(ConnectionId connection, StreamId stream) {
  const StreamKey key{connection, stream};
  std::vector<Bytes> unsent = held_.take(key).value_or(HeldStream()).chunks;
  const std::optional<StreamEntry> entry = remove_stream(key);
  bool unmark = entry && entry->deferred_unmark;

  actions_.erase_if([&](const Action& action) {
    if (!is_action_on<Action::Send, Action::CloseStreamWrite, Action::ResetStream,
                      Action::SetControlStream>(action, key)) {
      return false;
    }
    if (const auto* send = action.as<Action::Send>()) unsent.push_back(send->data);
    if (const auto* mark = action.as<Action::SetControlStream>()) unmark |= !mark->control;
    return true;
  });
  // The next user of the stream must not inherit the use of the control reserve.
  if (unmark) actions_.push_back(Action::SetControlStream{connection, stream, false});

  release_inbound_stream(key);
  admission_.promote(events_);
  return unsent;
}

void SwarmState::handle_send_full(StreamKey key, Bytes unsent, std::size_t whole_len) {
  if (find_stream(key)) hold(key, std::move(unsent), whole_len);
}

void SwarmState::reset_stream_failed(StreamKey key) {
  if (StreamEntry* stream = find_stream(key)) stream->reset_requested = false;
}

void SwarmState::open_failed(const Action::OpenStream& action, std::string_view error) {
  if (fail_built_in(action.connection, action.kind, IdentifyFailure::OpenFailed,
                    PingFailureCause::OpenFailed)) {
    return;
  }
  report(action.connection, std::nullopt, EndpointErrorKind::OpenStreamFailed,
         fmt::format("open_stream for protocol '{}' on connection {} failed: {}", action.protocol,
                     action.connection, error));
}

/// An entry is removed only by `remove_stream`, which no protocol handler calls, so the pointer
/// stays valid across them.
StreamEntry* SwarmState::find_stream(StreamKey key) {
  ConnectionEntry* connection = find_value(connections_, key.conn);
  return connection ? find_value(connection->streams, key.stream) : nullptr;
}

/// The connection's peer, a synthetic one included. Never null while a stream of it has an owner.
const PeerId* SwarmState::owning_peer(ConnectionId connection) const {
  const ConnectionEntry* entry = find_value(connections_, connection);
  return entry && entry->peer ? &*entry->peer : nullptr;
}

/// For identify and ping, which know streams by peer and number only.
std::optional<StreamKey> SwarmState::find_owned_stream(const PeerId& peer, StreamId stream,
                                                       ProtocolKind owner) {
  const auto connection = connection_id(peer);
  const StreamEntry* entry = connection ? find_stream({*connection, stream}) : nullptr;
  if (!entry || entry->owner != owner) return std::nullopt;
  return StreamKey{*connection, stream};
}

Result<StreamEntry*, SwarmError> SwarmState::require_user_stream(const PeerId& peer,
                                                                 StreamKey key) {
  StreamEntry* stream = find_stream(key);
  if (stream && stream->owner == ProtocolKind::User && *owning_peer(key.conn) == peer) {
    return stream;
  }
  if (stream && stream->is_opening()) {
    return fail(SwarmError::StreamNegotiating{key.conn, key.stream});
  }
  return fail(SwarmError::StreamNotActive{peer, key.conn, key.stream});
}

/// The user is done writing and hears of no more room.
void SwarmState::stop_writing(StreamKey key, StreamEntry& stream) {
  stream.write_closed = true;
  stream.blocked_writer = false;
  events_.erase_if([key](const SwarmEvent& event) {
    return event.is<SwarmEvent::StreamWritable>() && stream_of(event) == key;
  });
}

/// A stream is reset once.
void SwarmState::request_reset(StreamKey key) {
  StreamEntry* stream = find_stream(key);
  if (stream && !std::exchange(stream->reset_requested, true)) {
    actions_.push_back(Action::ResetStream{key.conn, key.stream});
  }
}

/// Only a stream of the table holds writes.
void SwarmState::hold(StreamKey key, Bytes bytes, std::size_t whole_len) {
  held_.push(key, std::move(bytes), whole_len);
  if (held_.held_bytes(key) <= kMaxHeldBytes) return;
  drop_held(key, *find_stream(key));
  actions_.erase_if([key](const Action& action) {
    return is_action_on<Action::Send, Action::CloseStreamWrite>(action, key);
  });
  request_reset(key);
}

void SwarmState::drop_held(StreamKey key, StreamEntry& stream) {
  held_.forget_stream(key);
  stream.blocked_writer = false;
  stream.deferred_unmark = false;
}

void SwarmState::release_inbound_stream(StreamKey key) {
  acknowledge(key, admission_.release(key));
}

/// Takes the stream out of the table, with its held writes and its deadline.
std::optional<StreamEntry> SwarmState::remove_stream(StreamKey key) {
  ConnectionEntry* connection = find_value(connections_, key.conn);
  if (!connection) return std::nullopt;
  held_.forget_stream(key);
  inbound_deadlines_.erase(key);
  outbound_deadlines_.erase(key);
  return take_value(connection->streams, key.stream);
}

}  // namespace corvane::swarm
