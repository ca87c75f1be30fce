// The host's operations on streams.
#include <algorithm>
#include <utility>

#include "engine/engine.h"

namespace corvane::engine {

using swarm::DriverError;
using swarm::SwarmEvent;

DriverResult<ProtocolId> Engine::add_manual_ack_protocol(std::string_view name) {
  if (!protocols_.has_room_for(name)) return fail(DriverError::Invariant{ProtocolTable::kFullText});
  if (auto added = swarm_.state().add_protocol(name); !added) {
    return fail(DriverError::Swarm{std::move(added.error())});
  }
  acks_.set_manual(name, announced_streams(name));
  return protocols_.try_intern(name).value();
}

DriverResult<StreamKey> Engine::open_stream(const PeerId& peer, std::string_view protocol) {
  return swarm_.open_stream(peer, protocol);
}

Result<void, SendError> Engine::send_stream(StreamKey key, Bytes data) {
  auto peer = stream_peer(key);
  if (!peer) return fail(SendError::Driver{std::move(peer.error())});
  return writes_.send(key, *peer, std::move(data));
}

DriverResult<> Engine::ack_stream(StreamKey key, std::uint64_t count) {
  auto acked = swarm_.transport().ack_stream(key.conn, key.stream, count);
  if (!acked) return fail(DriverError::Transport{std::move(acked.error())});
  return {};
}

DriverResult<> Engine::close_stream_write(StreamKey key) {
  auto peer = stream_peer(key);
  if (!peer) return fail(std::move(peer.error()));
  if (writes_.defer_close(key)) return {};
  if (auto closed = swarm_.close_stream_write(*peer, key.conn, key.stream); !closed) return closed;
  withdraw_writable(key);
  return {};
}

DriverResult<> Engine::reset_stream(StreamKey key) {
  auto peer = stream_peer(key);
  if (!peer) return fail(std::move(peer.error()));
  if (auto reset = swarm_.reset_stream(*peer, key.conn, key.stream); !reset) return reset;
  withdraw_writable(key);
  if (auto discarded = writes_.forget(key)) events_.push_back(std::move(*discarded));
  return {};
}

DriverResult<> Engine::abandon_stream(StreamKey key) {
  const auto peer = stream_peer(key);
  auto abandoned = peer ? swarm_.state().abandon_stream(*peer, key.conn, key.stream)
                        : swarm_.state().abandon_ended_stream(key.conn, key.stream);
  // The connection manager has forgotten a stream whose end the host has yet to see.
  const auto is_its_end = [key](const EndpointEvent& event) {
    return event.is<EndpointEvent::StreamClosed>() && stream_peer_of(event, key);
  };
  if (!abandoned && std::ranges::none_of(events_, is_its_end)) {
    return fail(DriverError::Swarm{std::move(abandoned.error())});
  }
  swarm_.flush();

  const std::uint64_t unread = peer ? withdraw_events(*peer, key) : 0;
  if (unread > 0) (void)ack_stream(key, unread);  // the reset may have settled it already
  acks_.forget(key);
  writes_.forget(key);
  return {};
}

/// The host may act on a stream for as long as events of it are queued, even when its connection
/// has gone.
DriverResult<PeerId> Engine::stream_peer(StreamKey key) const {
  if (const auto peer = swarm_.state().connection_peer(key.conn)) return *peer;
  for (const EndpointEvent& event : events_) {
    if (const PeerId* peer = stream_peer_of(event, key)) return *peer;
  }
  for (const SwarmEvent& event : swarm_.state().queued_events()) {
    if (stream_of(event) == key) return *peer_of(event);
  }
  return fail(DriverError::Transport{TransportError::ConnectionNotFound{key.conn}});
}

/// The protocol's streams whose `StreamReady` the host has not taken yet.
std::vector<StreamKey> Engine::announced_streams(std::string_view protocol) const {
  std::vector<StreamKey> keys;
  const auto collect = [&](const SwarmEvent::StreamReady* ready) {
    if (ready && ready->protocol == protocol) keys.push_back({ready->connection, ready->stream});
  };
  for (const EndpointEvent& event : events_) collect(event.as<EndpointEvent::StreamReady>());
  for (const SwarmEvent& event : swarm_.state().queued_events()) {
    collect(event.as<SwarmEvent::StreamReady>());
  }
  return keys;
}

void Engine::withdraw_writable(StreamKey key) {
  events_.erase_if([key](const EndpointEvent& event) {
    return event.is<EndpointEvent::StreamWritable>() && stream_peer_of(event, key);
  });
}

/// Returns how many received bytes went with them.
std::uint64_t Engine::withdraw_events(const PeerId& peer, StreamKey key) {
  std::uint64_t unread = 0;
  events_.erase_if([&](const EndpointEvent& event) {
    if (!matches_stream(event, peer, key)) return false;
    if (const auto* received = event.as<EndpointEvent::StreamData>()) {
      unread += received->data.size();
    }
    return true;
  });
  return unread;
}

}  // namespace corvane::engine
