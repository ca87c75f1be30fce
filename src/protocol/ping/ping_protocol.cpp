/*
 * Tracks ping streams per peer without doing any I/O: calls report stream activity and the time,
 * and the resulting actions and events wait in two queues for `poll_output`. A request lives in
 * the peer's outbound state and has a matching entry in `expiries_`, so code that ends a request
 * must clear both. Received bytes gather per stream until a whole payload is there, which is then
 * echoed on an inbound stream or compared with the request on the outbound one.
 */
#include "protocol/ping/ping_protocol.h"

#include <algorithm>
#include <utility>

namespace corvane::ping {

Result<void, PingError> PingProtocol::register_outbound_stream(const PeerId& peer,
                                                               StreamId stream) {
  PeerPingState& state = peers_[peer];
  // Registering the same stream again succeeds without a second `OutboundReady`; a different one
  // fails and leaves the first in place.
  if (state.is_outbound(stream)) return {};
  if (state.outbound) {
    return fail(PingErrorKind::OutboundStreamExists, "peer {} already has outbound ping stream {}",
                peer, state.outbound->stream);
  }
  state.outbound = OutboundPing{stream};
  events_.push_back(PingEvent::OutboundReady{peer, stream});
  return {};
}

void PingProtocol::register_inbound_stream(const PeerId& peer, StreamId stream) {
  auto& inbound = peers_[peer].inbound_streams;
  if (inbound.contains(stream)) return;
  // A third stream is refused and the two held ones stay. It is not recorded, so data that still
  // arrives on it counts as data on an unknown stream.
  if (inbound.size() == kMaxInboundStreams) {
    events_.push_back(PingEvent::InboundRejected{peer, stream, kMaxInboundStreams});
    actions_.push_back(PingAction::Reset{peer, stream});
    return;
  }
  inbound.try_emplace(stream);
  events_.push_back(PingEvent::InboundReady{peer, stream});
}

Result<void, PingError> PingProtocol::send_ping(const PeerId& peer, const PingPayload& payload,
                                                Millis now) {
  auto* state = find_value(peers_, peer);
  if (!state || !state->outbound) {
    return fail(PingErrorKind::NoOutboundStream, "peer {} has no outbound ping stream", peer);
  }
  OutboundPing& outbound = *state->outbound;
  // An echo carries nothing but the payload, so with one request at a time it is clear which
  // request a response answers.
  if (outbound.in_flight) {
    return fail(PingErrorKind::RequestInFlight,
                "peer {} already has ping request in flight on stream {}", peer, outbound.stream);
  }
  outbound.in_flight = Request{payload, now};
  // The extra millisecond keeps a response that takes exactly the timeout in time: sent at 1000
  // with a timeout of 500, the request expires at 1501. Saturating keeps a huge timeout from
  // wrapping round to an early deadline.
  expiries_.set(peer, saturating_add(saturating_add(now, timeout_ms_), 1));
  actions_.push_back(PingAction::Send{peer, outbound.stream, payload});
  return {};
}

void PingProtocol::on_stream_data(const PeerId& peer, StreamId stream, ByteSpan bytes, Millis now) {
  auto* state = find_value(peers_, peer);
  ByteVec* buffer = state ? state->receive_buffer(stream) : nullptr;
  if (!buffer) return protocol_violation(peer, stream, "ping data on unknown stream");

  // The subtraction cannot wrap, as a buffer is emptied as soon as it holds 32 bytes. With 20
  // bytes held, 12 more complete the payload and 13 are a violation; so is a single chunk that
  // runs past one payload.
  if (bytes.size() > kPayloadLen - buffer->size()) {
    auto reason = fmt::format("recv buffer {} bytes exceeds payload size {}",
                              buffer->size() + bytes.size(), kPayloadLen);
    // Must come before the violation, which destroys the buffer of an outbound stream. An inbound
    // stream stays registered and starts again from empty.
    buffer->clear();
    return protocol_violation(peer, stream, std::move(reason));
  }
  append(*buffer, bytes);
  if (buffer->size() < kPayloadLen) return;

  PingPayload payload;
  std::copy_n(buffer->begin(), kPayloadLen, payload.begin());
  // Cleared while `buffer` is still valid: a bad response makes `process_response` drop the
  // outbound state that owns it.
  buffer->clear();
  if (state->is_outbound(stream)) {
    process_response(peer, *state->outbound, payload, now);
  } else {
    actions_.push_back(PingAction::Send{peer, stream, payload});
  }
}

void PingProtocol::process_response(const PeerId& peer, OutboundPing& outbound,
                                    const PingPayload& payload, Millis now) {
  const StreamId stream = outbound.stream;
  if (!outbound.in_flight) {
    protocol_violation(peer, stream, "received ping response with no in-flight request");
  } else if (outbound.in_flight->payload != payload) {
    protocol_violation(peer, stream, "ping response payload mismatch");
  } else {
    // Sent at 1000 and answered at 1040 gives 40; a clock that went backwards gives 0.
    const Millis rtt_ms = saturating_sub(now, outbound.in_flight->sent_at_ms);
    outbound.in_flight.reset();
    expiries_.erase(peer);
    events_.push_back(PingEvent::RttMeasured{peer, stream, rtt_ms});
  }
}

void PingProtocol::protocol_violation(const PeerId& peer, StreamId stream, std::string reason) {
  // Dropping the outbound stream also ends its request and deadline, so `on_tick` will not report
  // a timeout as well. An inbound stream keeps its slot until it is closed or the peer is removed.
  drop_if_outbound(peer, stream);
  events_.push_back(PingEvent::ProtocolViolation{peer, stream, std::move(reason)});
  actions_.push_back(PingAction::Reset{peer, stream});
}

void PingProtocol::drop_if_outbound(const PeerId& peer, StreamId stream) {
  auto* state = find_value(peers_, peer);
  // Comparing the stream keeps a late notice about an earlier stream from dropping the one that
  // replaced it.
  if (!state || !state->is_outbound(stream)) return;
  state->outbound.reset();
  expiries_.erase(peer);
}

void PingProtocol::on_stream_remote_write_closed(const PeerId& peer, StreamId stream) {
  auto* state = find_value(peers_, peer);
  if (!state) return;
  if (state->is_outbound(stream)) {
    // With a request pending the answer can no longer arrive, so the stream is reset; an idle one
    // is closed normally.
    if (state->outbound->in_flight) {
      return protocol_violation(peer, stream, "outbound stream closed before ping response");
    }
    state->outbound.reset();
    // Erasing an inbound stream discards any partial payload. A repeated notice finds nothing to
    // erase and queues no second `CloseWrite`.
    events_.push_back(PingEvent::OutboundClosed{peer, stream});
  } else if (state->inbound_streams.erase(stream) == 0) {
    return;
  }
  actions_.push_back(PingAction::CloseWrite{peer, stream});
}

// Queues neither an action nor an event, even if a request was in flight.
void PingProtocol::on_stream_closed(const PeerId& peer, StreamId stream) {
  if (auto* state = find_value(peers_, peer)) state->inbound_streams.erase(stream);
  drop_if_outbound(peer, stream);
}

void PingProtocol::on_tick(Millis now) {
  // Sorting by peer gives the outputs of one tick a fixed order.
  for (const PeerId& peer : sorted(expiries_.take_due(now))) {
    // A deadline exists only alongside a request in flight, so the outbound stream must be there.
    // It is read before the next line drops it.
    const StreamId stream = outbound_stream(peer).value();
    drop_if_outbound(peer, stream);
    events_.push_back(PingEvent::TimedOut{peer, stream, timeout_ms_});
    events_.push_back(PingEvent::OutboundClosed{peer, stream});
    actions_.push_back(PingAction::Reset{peer, stream});
  }
}

std::optional<StreamId> PingProtocol::outbound_stream(const PeerId& peer) const {
  const auto* state = find_value(peers_, peer);
  if (!state || !state->outbound) return std::nullopt;
  return state->outbound->stream;
}

std::optional<PingPayload> PingProtocol::in_flight_payload(const PeerId& peer) const {
  const auto* state = find_value(peers_, peer);
  if (!state || !state->outbound || !state->outbound->in_flight) return std::nullopt;
  return state->outbound->in_flight->payload;
}

void PingProtocol::remove_peer(const PeerId& peer) {
  // Outputs already queued for the peer stay queued.
  peers_.erase(peer);
  expiries_.erase(peer);
}

void PingProtocol::migrate_peer(const PeerId& from, const PeerId& to) {
  if (auto state = take_value(peers_, from)) {
    // The deadline moves unchanged, so a pending request gains no time. State that `to` already
    // had is replaced, not merged.
    const Deadline expiry = expiries_.get(from);
    expiries_.erase(from);
    expiries_.set(to, expiry);
    peers_.insert_or_assign(to, std::move(*state));
  }
  // Done even if `from` has no state, since its events can outlive it in the queue.
  for (PingEvent& queued : events_) {
    match(queued, [&](auto& event) {
      if (event.peer == from) event.peer = to;
    });
  }
}

std::optional<PingOutput> PingProtocol::poll_output() {
  // A `Reset` therefore comes out before the event that explains it, even where the event was
  // queued first.
  if (auto action = pop_front(actions_)) return std::move(*action);
  if (auto event = pop_front(events_)) return std::move(*event);
  return std::nullopt;
}

}  // namespace corvane::ping
