// How the router follows connections and streams.
#include <algorithm>
#include <utility>

#include "core/format.h"
#include "services/pubsub/agent.h"

namespace corvane::pubsub {

using swarm::SwarmEvent;

// Connection events return false even though the router acts on them, because others need them
// too.
bool GossipsubAgent::handle_event(const SwarmEvent& event, Millis now) {
  arm_heartbeat(now);
  if (const std::optional<StreamKey> key = swarm::stream_of(event)) {
    const auto* ready = event.as<SwarmEvent::StreamReady>();
    if (ready && !ready->initiated_locally &&
        (ready->protocol == kMeshsubV11 || ready->protocol == kMeshsubV10)) {
      // An inbound stream may be the first we hear of a peer, so the peer is created here if need
      // be.
      accept_inbound(ensure_peer(ready->peer), *key);
      return true;
    }
    // Covers our own outbound streams as well as later events of inbound ones. A stream of an
    // unknown peer is not claimed.
    Peer* peer = find_value(peers_, *swarm::peer_of(event));
    return peer && on_stream_event(event, *peer, *key, now);
  }
  if (const auto* ready = event.as<SwarmEvent::PeerReady>()) {
    on_peer_ready(*ready, now);
  } else if (const auto* closed = event.as<SwarmEvent::ConnectionClosed>()) {
    remove_peer(closed->peer, closed->connection, "connection closed");
  } else if (const auto* replaced = event.as<SwarmEvent::ConnectionReplaced>()) {
    remove_peer(replaced->peer, replaced->old_connection, "connection replaced");
  }
  return false;
}

void GossipsubAgent::stream_open_result(const PeerId& peer, std::uint64_t token,
                                        const Result<StreamKey, std::string>& result) {
  Peer* state = find_value(peers_, peer);
  // The sender is told of failures too, so this comes before the check of `result`. If the peer
  // has gone or its sender no longer waits for this token, a stream that did open is abandoned,
  // since nothing here would track it.
  const bool awaited = state && state->sender.stream_open_result(router_, token, result);
  if (!result) return;
  if (awaited) {
    state->streams[*result] = {StreamRole::Outbound};
  } else {
    router_.actions.push_back(GossipsubAction::AbandonStream{peer, *result});
  }
}

void GossipsubAgent::send_result(const PeerId& peer, StreamKey stream, std::uint64_t token,
                                 const Result<void, std::string>& result, Millis now) {
  // A result that arrives after the peer was removed has nobody left to use it and is dropped.
  if (Peer* state = find_value(peers_, peer)) {
    state->sender.send_result(router_, stream, token, result, now);
  }
}

void GossipsubAgent::send_full(const PeerId& peer, StreamKey stream, std::uint64_t token,
                               Bytes remainder) {
  if (Peer* state = find_value(peers_, peer)) {
    state->sender.send_full(stream, token, std::move(remainder));
  }
}

GossipsubAgent::Peer& GossipsubAgent::ensure_peer(const PeerId& id) {
  // An existing peer is left untouched, so its topics, streams and queue survive when its inbound
  // stream came before `PeerReady`.
  return peers_.try_emplace(id, Peer{id, PeerSender(id, config().max_pending_per_peer)})
      .first->second;
}

void GossipsubAgent::on_peer_ready(const SwarmEvent::PeerReady& event, Millis now) {
  // The newer version is tried first, so a peer that offers both gets 1.1. A peer with neither is
  // not recorded.
  for (const std::string_view protocol : {kMeshsubV11, kMeshsubV10}) {
    if (!contains(event.protocols, protocol)) continue;
    PeerSender& sender = ensure_peer(event.peer).sender;
    sender.set_protocol(protocol);
    sender.drive(router_, now);
    return;
  }
}

void GossipsubAgent::remove_peer(const PeerId& id, ConnectionId ended, std::string_view reason) {
  const std::optional<Peer> peer = take_value(peers_, id);
  if (!peer) return;
  // `expire_opens` looks up each overdue peer with `at`, which would throw for one that is no
  // longer in `peers_`.
  router_.open_deadlines.erase(id);
  if (const std::size_t dropped = peer->sender.queued_items(); dropped > 0) {
    router_.outbound_failure(id, fmt::format("{}; dropped {} queued items", reason, dropped));
  }
  for (const std::string& topic : peer->topics) forget_subscription(id, topic);

  // Events lag behind the connection manager, so a stream that we opened just before hearing of
  // the end may already be on the next connection. Nobody else would ever close it.
  for (const auto& [key, stream] : peer->streams) {
    if (key.conn != ended) router_.actions.push_back(GossipsubAction::AbandonStream{id, key});
  }
}

/// Only a subscriber is ever in a topic's mesh or fanout.
void GossipsubAgent::forget_subscription(const PeerId& peer, const std::string& topic) {
  // `at` throws if the topic has no subscribers, so the peer must still be listed. `remove_peer`
  // and `apply_subscriptions` pass only topics from the peer's own set, which is kept in step with
  // `topic_peers_`.
  PeerSet& subscribers = topic_peers_.at(topic);
  subscribers.erase(peer);
  if (subscribers.empty()) topic_peers_.erase(topic);
  if (PeerSet* mesh = find_value(router_.mesh, topic)) mesh->erase(peer);
  if (Fanout* fanout = find_value(fanout_, topic)) fanout->peers.erase(peer);
  router_.events.push_back(GossipsubEvent::PeerUnsubscribed{peer, topic});
}

void GossipsubAgent::accept_inbound(Peer& peer, StreamKey key) {
  const auto is_read = [](const auto& entry) { return entry.second.reader.has_value(); };
  // Only streams with a reader count, so those that the peer has finished or that we rejected do
  // not take up a slot.
  if (std::cmp_less(std::ranges::count_if(peer.streams, is_read),
                    config().max_inbound_streams_per_peer)) {
    peer.streams[key] = {StreamRole::Inbound, RpcReader()};
  } else {
    violation_reset(peer, key, "too many concurrent inbound streams");
  }
}

bool GossipsubAgent::on_stream_event(const SwarmEvent& event, Peer& peer, StreamKey key,
                                     Millis now) {
  // Goes to the sender without a lookup in `streams`; its answer tells whether the stream was one
  // of its own.
  if (event.is<SwarmEvent::StreamWritable>()) return peer.sender.stream_writable(router_, key);
  Stream* stream = find_value(peer.streams, key);
  if (!stream) return false;

  if (const auto* data = event.as<SwarmEvent::StreamData>()) {
    on_data(peer, key, *stream, data->data.span(), now);
  } else if (const auto* ready = event.as<SwarmEvent::StreamReady>()) {
    peer.sender.stream_ready(router_, key, ready->protocol == kMeshsubV11, now);
  } else if (event.is<SwarmEvent::StreamRemoteWriteClosed>()) {
    on_remote_write_closed(peer, key, *stream);
  } else if (event.is<SwarmEvent::StreamWriteStopped>()) {
    // A peer that stops reading our outbound stream makes it useless, so it is reset. The entry
    // stays until `StreamClosed` arrives.
    if (stream->role == StreamRole::Outbound) {
      router_.actions.push_back(GossipsubAction::ResetStream{peer.id, key});
    }
  } else if (event.is<SwarmEvent::StreamClosed>()) {
    // The bytes of an unfinished frame were held back by `on_data`, so their credit is returned
    // now, before `erase` destroys the reader that knows the count.
    if (stream->reader) acknowledge(key, stream->reader->buffered());
    peer.sender.stream_closed(router_, key);
    peer.streams.erase(key);
  }
  return true;
}

/// The bytes of an unfinished frame keep their receive credit until the frame is whole.
void GossipsubAgent::on_data(Peer& peer, StreamKey key, Stream& stream, ByteSpan data, Millis now) {
  // Evaluated again after the read, when it may give another result. With 10 bytes buffered, 100
  // arriving and 30 left over, 80 are acknowledged. After a violation the reader is gone, so it
  // gives 0 and all 110 are. Data on a stream without a reader is discarded but acknowledged in
  // full.
  const auto buffered = [&] { return stream.reader ? stream.reader->buffered() : 0; };
  const std::size_t unacknowledged = buffered() + data.size();
  if (stream.reader) {
    auto read = read_frames(peer, *stream.reader, data, now);
    if (!read) violation_reset(peer, key, std::move(read.error()));
  }
  acknowledge(key, unacknowledged - buffered());
}

void GossipsubAgent::on_remote_write_closed(Peer& peer, StreamKey key, Stream& stream) {
  if (!stream.reader) return;
  if (stream.reader->buffered() > 0) return violation_reset(peer, key, "EOF inside a frame");
  // Dropping the reader frees a slot for another inbound stream, while the entry remains so that
  // later events are still claimed.
  stream.reader.reset();
  router_.actions.push_back(GossipsubAction::CloseStreamWrite{peer.id, key});
}

void GossipsubAgent::violation_reset(Peer& peer, StreamKey key, std::string reason) {
  // The entry is replaced rather than erased, so events that arrive before the close are still
  // recognised as the router's. Assigning in place also keeps the `Stream&` held by `on_data`
  // valid. The key may be new, as when `accept_inbound` refuses a stream.
  peer.streams[key] = {StreamRole::Rejected};
  router_.violation(peer.id, std::move(reason));
  router_.actions.push_back(GossipsubAction::ResetStream{peer.id, key});
}

void GossipsubAgent::acknowledge(StreamKey key, std::uint64_t bytes) {
  if (bytes > 0) router_.actions.push_back(GossipsubAction::AckStream{key, bytes});
}

}  // namespace corvane::pubsub
