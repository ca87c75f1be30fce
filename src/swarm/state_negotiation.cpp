// Agreeing on a stream's protocol and handing the stream to its owner.
//
// A stream is a control stream while it negotiates, so that a connection full of user data cannot
// starve the exchange. Identify and ping streams stay so; a user stream loses the mark.
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {

using multistream::MultistreamOutput;
using multistream::MultistreamSelect;

void SwarmState::start_outbound(StreamKey key, std::string_view protocol, ProtocolKind kind) {
  start_negotiation(key, {MultistreamSelect::dialer_with_fallback(std::string(protocol)), kind});
}

void SwarmState::start_inbound(StreamKey key, Millis now) {
  start_negotiation(key, {MultistreamSelect::listener_with_max_rejected(inbound_protocols_,
                                                                        kMaxRejectedProposals),
                          std::nullopt});
  inbound_deadlines_.set(key, saturating_add(now, timeouts_.negotiation_ms));
}

void SwarmState::start_negotiation(StreamKey key, Negotiation negotiation) {
  on_stream_closed(key);  // an identifier that is used again starts afresh
  actions_.push_back(Action::SetControlStream{key.conn, key.stream, true});
  negotiation.negotiator.start();
  drain_negotiator(key, negotiation);
  connections_[key.conn].streams[key.stream].negotiation = std::move(negotiation);
}

/// The clock starts only now: until here the stream waited for the transport, not for the peer.
void SwarmState::on_outbound_opened(StreamKey key, Millis now) {
  const StreamEntry* stream = find_stream(key);
  if (!stream || !stream->is_opening()) return;
  const bool has_own_timer =
      stream->is_opening(ProtocolKind::Ping) ||
      (stream->is_opening(ProtocolKind::Identify) && identify_deadlines_.get(key.conn));
  if (!has_own_timer) outbound_deadlines_.set(key, saturating_add(now, timeouts_.negotiation_ms));
}

/// Queues what the negotiator wants written and returns its outcome, once it has one. The outcome
/// is acted on afterwards, since that may destroy the negotiator.
std::optional<MultistreamOutput> SwarmState::drain_negotiator(StreamKey key,
                                                              Negotiation& negotiation) {
  while (auto output = negotiation.negotiator.poll_output()) {
    auto* send = output->as<MultistreamOutput::Send>();
    if (!send) return output;
    actions_.push_back(Action::Send{key.conn, key.stream, std::move(send->bytes)});
  }
  return std::nullopt;
}

/// Feeds the negotiation. Returns the bytes that followed an agreement: they are the protocol's.
Bytes SwarmState::negotiate(StreamKey key, StreamEntry& stream, const Bytes& data, Millis now) {
  stream.negotiation->negotiator.on_data(data.span());
  auto outcome = drain_negotiator(key, *stream.negotiation);
  if (!outcome) return {};
  Negotiation ended = end_negotiation(key, stream).value();

  auto* selected = outcome->as<MultistreamOutput::Selected>();
  if (!selected) {
    reject_negotiation(key, ended.opened_for, *outcome);
    return {};
  }
  if (ended.opened_for) {
    accept_outbound(key, stream, *ended.opened_for, std::move(selected->protocol), now);
  } else {
    accept_inbound(key, stream, std::move(selected->protocol));
  }
  if (ended.write_stopped) handle_stream_write_stopped(key, *ended.write_stopped);
  return ended.negotiator.take_buffer();
}

std::optional<Negotiation> SwarmState::end_negotiation(StreamKey key, StreamEntry& stream) {
  inbound_deadlines_.erase(key);
  outbound_deadlines_.erase(key);
  return std::exchange(stream.negotiation, std::nullopt);
}

void SwarmState::accept_inbound(StreamKey key, StreamEntry& stream, std::string protocol) {
  const PeerId& peer = ensure_peer_id_for_conn(key.conn);
  if (protocol == identify::kProtocolId) return answer_identify(peer, key, stream);
  if (protocol == ping::kProtocolId) {
    stream.owner = ProtocolKind::Ping;
    ping_.register_inbound_stream(peer, key.stream);
    return drain_ping_outputs();
  }
  stream.owner = ProtocolKind::User;
  actions_.push_back(Action::SetControlStream{key.conn, key.stream, false});
  admission_.admit({peer, key.conn, key.stream, std::move(protocol), false}, events_);
}

void SwarmState::accept_outbound(StreamKey key, StreamEntry& stream, ProtocolKind kind,
                                 std::string protocol, Millis now) {
  const PeerId& peer = ensure_peer_id_for_conn(key.conn);
  if (kind == ProtocolKind::Ping) return start_ping_stream(peer, key, stream, now);
  stream.owner = kind;
  if (kind == ProtocolKind::Identify) return identify_.register_inbound_stream(peer, key.stream);
  actions_.push_back(Action::SetControlStream{key.conn, key.stream, false});
  events_.push_back(SwarmEvent::StreamReady{peer, key.conn, key.stream, std::move(protocol), true});
}

void SwarmState::reject_negotiation(StreamKey key, std::optional<ProtocolKind> opened_for,
                                    const MultistreamOutput& outcome) {
  const auto* error = outcome.as<MultistreamOutput::Error>();
  const auto failure = error ? IdentifyFailure::Malformed : IdentifyFailure::Rejected;
  if (!fail_built_in(key.conn, opened_for, failure, PingFailureCause::Rejected)) {
    if (error) {
      report(key.conn, key.stream, EndpointErrorKind::Multistream,
             fmt::format("multistream error on stream {}: {}", key.stream, error->message));
    } else {
      report(key.conn, key.stream, EndpointErrorKind::UnsupportedProtocol,
             fmt::format("remote peer does not support protocol for stream {}", key.stream));
    }
  }
  request_reset(key);
}

/// Reports a stream that could not be set up as the failure of the identify or ping that needed it.
/// False when there is none to fail, and the caller has to report the stream itself.
bool SwarmState::fail_built_in(ConnectionId connection, std::optional<ProtocolKind> kind,
                               IdentifyFailure identify_failure, PingFailureCause ping_cause) {
  if (kind == ProtocolKind::Identify) return fail_first_identify(connection, identify_failure);
  const PeerId* peer = owning_peer(connection);
  return kind == ProtocolKind::Ping && peer && fail_ping(*peer, ping_cause);
}

void SwarmState::expire_negotiations(Millis now) {
  const auto too_slow = [&](std::string_view direction, StreamKey key, EndpointErrorKind kind) {
    report(key.conn, key.stream, kind,
           fmt::format("{} stream {} did not finish negotiating within {} ms", direction,
                       key.stream, timeouts_.negotiation_ms));
  };
  for (const StreamKey key : sorted(outbound_deadlines_.take_due(now))) {
    if (end_negotiation(key, *find_stream(key)).value().opened_for == ProtocolKind::Identify) {
      fail_first_identify(key.conn, IdentifyFailure::TimedOut);
    } else {
      too_slow("outbound", key, EndpointErrorKind::OpenStreamFailed);
    }
    request_reset(key);
  }
  for (const StreamKey key : sorted(inbound_deadlines_.take_due(now))) {
    end_negotiation(key, *find_stream(key));
    too_slow("inbound", key, EndpointErrorKind::Multistream);
    request_reset(key);
  }
}

}  // namespace corvane::swarm
