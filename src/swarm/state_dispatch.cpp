// Where each transport event goes.
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {

// Sends each transport event to its handler, once events of tombstoned connections have been
// filtered out. Stream data passes through negotiation first, and what is left goes to the
// stream's owner: the user by way of admission_, or the built-in ping and identify protocols.
// Those protocols are drained or settled right after a call that can produce output. Handlers do
// no I/O themselves but append to actions_ and events_, and received bytes are acknowledged so
// that the receive window opens again.
void SwarmState::handle_transport_event(TransportEvent event, Millis now) {
  if (absorb_for_tombstone(event)) return;
  using Event = TransportEvent;
  match(
      event,
      [&](Event::IncomingConnection& e) {
        // Only the address is known so far. The entry gets no peer or record here, yet it already
        // counts as a tracked connection.
        connections_[e.conn].remote_addr = std::move(e.endpoint.remote_addr);
      },
      [&](Event::ConnectionEstablished& e) { on_established(e.conn, e.endpoint, now); },
      [&](Event::PeerIdentityChanged& e) { on_identity_changed(e.conn, e.endpoint, now); },
      [&](Event::ConnectionError& e) { on_connection_error(e.conn, std::move(e.message)); },
      [&](Event::ConnectionClosed& e) { handle_connection_closed(e.conn, std::move(e.reason)); },
      [&](Event::IncomingStream& e) { start_inbound({e.conn, e.stream}, now); },
      [&](Event::OutboundStreamOpened& e) { on_outbound_opened({e.conn, e.stream}, now); },
      [&](Event::StreamData& e) { on_stream_data({e.conn, e.stream}, std::move(e.data), now); },
      [&](Event::StreamWritable& e) { on_stream_writable({e.conn, e.stream}); },
      [&](Event::StreamRemoteWriteClosed& e) { on_remote_write_closed({e.conn, e.stream}); },
      [&](Event::StreamWriteStopped& e) {
        handle_stream_write_stopped({e.conn, e.stream}, e.code);
      },
      [&](Event::StreamClosed& e) { on_stream_closed({e.conn, e.stream}); },
      [](Event::NewListenAddr&) { /* The driver keeps the listen addresses. */ },
      [&](Event::ListenerError& e) {
        events_.push_back(SwarmEvent::ListenerError{std::move(e.addr), std::move(e.error)});
      },
      [&](Event::ListenerRecovered& e) {
        events_.push_back(SwarmEvent::ListenerRecovered{std::move(e.addr)});
      });
}

/// Whether the event belongs to a connection that we have decided against, and ends here.
bool SwarmState::absorb_for_tombstone(const TransportEvent& event) {
  const auto connection = corvane::connection_of(event);
  const ConnectionEntry* entry = connection ? find_value(connections_, *connection) : nullptr;
  // The close itself passes through, so handle_connection_closed still runs for a tombstoned
  // connection.
  if (!entry || !entry->tombstone || event.is<TransportEvent::ConnectionClosed>()) return false;
  if (const auto* received = event.as<TransportEvent::StreamData>()) {
    // Nobody will read these bytes, but they still have to be given back to the receive window.
    acknowledge({received->conn, received->stream}, received->data.size());
  }
  return true;
}

void SwarmState::on_connection_error(ConnectionId connection, std::string message) {
  if (is_pending_dial(connection)) {
    // The error stays with the dial, and take_pending_dial hands it out together with the target.
    // A later error overwrites an earlier one.
    connections_.at(connection).dial->error = std::move(message);
    return;
  }
  report(connection, std::nullopt, EndpointErrorKind::Transport,
         fmt::format("transport error on connection {}: {}", connection, message));
}

/// Every received byte is either handed to a user, who acknowledges it, or acknowledged here.
void SwarmState::on_stream_data(StreamKey key, Bytes data, Millis now) {
  // Starts from the full length and loses only what a user still has to acknowledge. Of 100 bytes
  // where negotiation uses 40 and a user stream gets 60, 40 are acknowledged now. Ping data
  // returns 0, so all 100 would be; the same goes for a stream that is not known.
  std::size_t consumed = data.size();
  if (StreamEntry* stream = find_stream(key)) {
    // May set the owner, so the owner is tested afterwards: bytes that arrive together with the
    // agreement reach the protocol in the same call. While negotiation goes on, data comes back
    // empty.
    if (stream->negotiation) data = negotiate(key, *stream, data, now);
    if (stream->owner && !data.empty()) {
      consumed -= dispatch_protocol_data(key, *stream->owner, std::move(data), now);
    }
  }
  acknowledge(key, consumed);
}

/// Returns how many bytes stay charged to the receive window.
std::size_t SwarmState::dispatch_protocol_data(StreamKey key, ProtocolKind owner, Bytes data,
                                               Millis now) {
  // An owned stream has a peer, because accept_inbound and accept_outbound attribute the
  // connection before an owner is set.
  const PeerId& peer = *owning_peer(key.conn);
  // Taken before the data is moved into the event.
  const std::size_t len = data.size();
  switch (owner) {
    case ProtocolKind::User:
      admission_.queue_inbound_event(
          key, SwarmEvent::StreamData{peer, key.conn, key.stream, std::move(data)}, events_);
      return len;
    case ProtocolKind::Ping:
      ping_.on_stream_data(peer, key.stream, data.span(), now);
      // Settling drains the outputs and also fails a sent ping whose request was lost during the
      // call.
      settle_ping(peer);
      break;
    case ProtocolKind::Identify:
      identify_.on_stream_data(peer, key.stream, data.span());
      drain_identify_outputs();
      break;
    // We only write on this stream, so what the peer sends is dropped, though still acknowledged.
    case ProtocolKind::IdentifyResponder: break;
  }
  return 0;
}

void SwarmState::on_stream_writable(StreamKey key) {
  StreamEntry* stream = find_stream(key);
  if (!stream) return;
  // Chunks that were held back go out first and in order; the control mark, the close and the
  // user's event have to wait for them.
  if (auto held = held_.take(key)) {
    for (Bytes& chunk : held->chunks) {
      actions_.push_back(Action::Send{key.conn, key.stream, std::move(chunk)});
    }
    // The stream keeps its control mark until the held bytes are queued, so they still travel as
    // control data.
    if (std::exchange(stream->deferred_unmark, false)) {
      actions_.push_back(Action::SetControlStream{key.conn, key.stream, false});
    }
    if (held->close_after)
      return actions_.push_back(Action::CloseStreamWrite{key.conn, key.stream});
    // After a flush the user hears of it only if a writer was blocked. With nothing held, the code
    // goes straight on to the event.
    if (!std::exchange(stream->blocked_writer, false)) return;
  }
  if (stream->owner != ProtocolKind::User || stream->write_closed) return;
  admission_.queue_inbound_event(
      key, SwarmEvent::StreamWritable{*owning_peer(key.conn), key.conn, key.stream}, events_);
}

void SwarmState::on_remote_write_closed(StreamKey key) {
  StreamEntry* stream = find_stream(key);
  if (!stream) return;
  if (stream->negotiation) {
    // Succeeds only for an identify that is still awaited or a ping that is outstanding. Other
    // streams go on negotiating, because the peer's closed write side does not end the exchange
    // here; an outcome, the deadline or a full close does.
    if (fail_built_in(key.conn, stream->negotiation->opened_for, IdentifyFailure::ClosedEarly,
                      PingFailureCause::StreamClosed)) {
      end_negotiation(key, *stream);
      request_reset(key);
    }
    return;
  }
  if (!stream->owner) return;
  const PeerId& peer = *owning_peer(key.conn);
  switch (*stream->owner) {
    case ProtocolKind::User:
      return admission_.queue_inbound_event(
          key, SwarmEvent::StreamRemoteWriteClosed{peer, key.conn, key.stream}, events_);
    case ProtocolKind::Ping:
      ping_.on_stream_remote_write_closed(peer, key.stream);
      return settle_ping(peer);
    case ProtocolKind::Identify:
      identify_.on_stream_remote_write_closed(peer, key.stream);
      return drain_identify_outputs();
    case ProtocolKind::IdentifyResponder: return;
  }
}

void SwarmState::handle_stream_write_stopped(StreamKey key, std::uint64_t code) {
  StreamEntry* stream = find_stream(key);
  if (!stream) return;
  // Must be asked before drop_held discards the answer. Lost bytes mean the proposal may not have
  // gone out, so an opening stream is then reset instead of waiting for a reply.
  const bool lost_bytes = held_.is_held(key);
  drop_held(key, *stream);

  if (stream->is_opening() && !lost_bytes) {
    // The proposal is out, so the peer may still agree and answer.
    stream->negotiation->write_stopped = code;
  } else if (stream->owner == ProtocolKind::User) {
    admission_.queue_inbound_event(
        key, SwarmEvent::StreamWriteStopped{*owning_peer(key.conn), key.conn, key.stream, code},
        events_);
  } else if (stream->negotiation || (stream->owner && stream->owner != ProtocolKind::Identify)) {
    request_reset(key);
  }
}

void SwarmState::on_stream_closed(StreamKey key) {
  // The entry is taken out first and the rest works on this copy, so a second close for the same
  // key finds nothing and returns.
  const std::optional<StreamEntry> stream = remove_stream(key);
  if (!stream) return;

  if (stream->owner) {
    const PeerId& peer = *owning_peer(key.conn);
    switch (*stream->owner) {
      case ProtocolKind::User:
        if (admission_.is_waiting(key)) break;  // the owner never saw it
        events_.push_back(SwarmEvent::StreamClosed{peer, key.conn, key.stream});
        break;
      case ProtocolKind::Ping:
        ping_.on_stream_closed(peer, key.stream);
        settle_ping(peer);
        break;
      case ProtocolKind::Identify:
        identify_.on_stream_closed(peer, key.stream);
        // Has no effect after a record has arrived, since store_identify_record erased the
        // deadline. A normal close after the answer is therefore no failure.
        fail_first_identify(key.conn, IdentifyFailure::ClosedEarly);
        break;
      case ProtocolKind::IdentifyResponder: identify_.on_stream_closed(peer, key.stream); break;
    }
  }
  release_inbound_stream(key);
  // Runs after StreamClosed was queued, so whatever it appends comes later in the event order.
  admission_.promote(events_);

  // For identify or ping the loss becomes that protocol's failure. A user's stream, or a built-in
  // one with nothing left to fail, is reported by itself.
  if (stream->is_opening() &&
      !fail_built_in(key.conn, stream->negotiation->opened_for, IdentifyFailure::ClosedEarly,
                     PingFailureCause::StreamClosed)) {
    report(key.conn, key.stream, EndpointErrorKind::OpenStreamFailed,
           fmt::format("outbound stream {} closed before negotiation finished", key.stream));
  }
}

}  // namespace corvane::swarm
