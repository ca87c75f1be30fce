// The user's ping: one outstanding for each peer, under one deadline that covers opening a stream
// as well as waiting for the echo.
#include <algorithm>
#include <utility>

#include "core/containers.h"
#include "swarm/swarm_state.h"

namespace corvane::swarm {

using ping::PingAction;
using ping::PingEvent;
using ping::PingPayload;

namespace {

bool opens_ping_stream(const Action& action, ConnectionId connection) {
  const auto* open = action.as<Action::OpenStream>();
  return open && open->connection == connection && open->kind == ProtocolKind::Ping;
}

}  // namespace

Result<void, SwarmError> SwarmState::ping(const PeerId& peer, const PingPayload& payload,
                                          Millis now) {
  const auto connection = connection_id(peer);
  if (!connection) return fail(SwarmError::PeerNotConnected{peer});

  if (!ping_.outbound_stream(peer)) {
    open_ping_stream(*connection);
    defer_ping(peer, payload, now);
    return {};
  }
  if (auto sent = ping_.send_ping(peer, payload, now); !sent) {
    return fail(SwarmError::Ping{std::move(sent.error().text)});
  }
  defer_ping(peer, std::nullopt, now);
  drain_ping_outputs();
  return {};
}

/// A ping that is outstanding already keeps its deadline.
void SwarmState::defer_ping(const PeerId& peer, std::optional<PingPayload> payload, Millis now) {
  std::optional<DeferredPing>& deferred = peers_.at(peer).deferred_ping;
  if (!deferred) ping_deadlines_.set(peer, saturating_add(now, timeouts_.ping_ms));
  deferred = DeferredPing{payload};
}

/// Whether a ping was outstanding.
bool SwarmState::end_deferred_ping(const PeerId& peer) {
  ping_deadlines_.erase(peer);
  return std::exchange(peers_.at(peer).deferred_ping, std::nullopt).has_value();
}

/// Does nothing while one is being opened.
void SwarmState::open_ping_stream(ConnectionId connection) {
  if (has_pending_ping_stream(connection)) return;
  actions_.push_back(
      Action::OpenStream{connection, std::string(ping::kProtocolId), ProtocolKind::Ping});
}

bool SwarmState::has_pending_ping_stream(ConnectionId connection) const {
  return std::any_of(actions_.begin(), actions_.end(),
                     [&](const Action& action) { return opens_ping_stream(action, connection); }) ||
         std::ranges::any_of(connections_.at(connection).streams, [](const auto& item) {
           return item.second.is_opening(ProtocolKind::Ping);
         });
}

/// Our ping stream is agreed: the ping that waited for it goes out.
void SwarmState::start_ping_stream(const PeerId& peer, StreamKey key, StreamEntry& stream,
                                   Millis now) {
  const auto report_error = [&](std::string_view what, const ping::PingError& error) {
    record_runtime_error({peer, key.conn, std::nullopt, EndpointErrorKind::Ping,
                          fmt::format("{}: {}", what, error)});
  };
  if (const auto registered = ping_.register_outbound_stream(peer, key.stream); !registered) {
    report_error("ping register error", registered.error());
    return request_reset(key);
  }
  stream.owner = ProtocolKind::Ping;

  if (auto& deferred = peers_.at(peer).deferred_ping; deferred && deferred->payload) {
    const PingPayload payload = *std::exchange(deferred->payload, std::nullopt);
    if (const auto sent = ping_.send_ping(peer, payload, now); !sent) {
      report_error("deferred ping send failed", sent.error());
    }
  }
  settle_ping(peer);
}

/// The protocol knows only peers that have a current connection, and is drained after every call.
void SwarmState::drain_ping_outputs() {
  while (auto output = ping_.poll_output()) {
    match(*output, [this](auto& item) { apply(std::move(item)); });
  }
}

/// After a call that can lose the peer's request in flight: a ping that was sent fails with it.
void SwarmState::settle_ping(const PeerId& peer) {
  drain_ping_outputs();
  const std::optional<DeferredPing>& deferred = peers_.at(peer).deferred_ping;
  if (deferred && !deferred->payload && !ping_.in_flight_payload(peer)) {
    fail_ping(peer, PingFailureCause::StreamClosed);
  }
}

void SwarmState::apply(PingAction action) {
  const auto key = match(action, [this](const auto& kind) {
    return find_owned_stream(kind.peer, kind.stream, ProtocolKind::Ping);
  });
  if (!key || find_stream(*key)->reset_requested) return;
  match(
      action,
      [&](const PingAction::Send& send) {
        actions_.push_back(Action::Send{key->conn, key->stream, Bytes::copy_of(send.payload)});
      },
      [&](const PingAction::CloseWrite&) {
        actions_.push_back(Action::CloseStreamWrite{key->conn, key->stream});
      },
      [&](const PingAction::Reset&) { request_reset(*key); });
}

void SwarmState::apply(PingEvent event) {
  match(
      std::as_const(event),
      [&](const PingEvent::RttMeasured& measured) {
        end_deferred_ping(measured.peer);
        events_.push_back(SwarmEvent::PingRttMeasured{
            measured.peer, peers_.at(measured.peer).connection, measured.rtt_ms});
      },
      [&](const PingEvent::TimedOut& late) { fail_ping(late.peer, PingFailureCause::TimedOut); },
      [&](const PingEvent::ProtocolViolation& violation) {
        record_runtime_error(
            {violation.peer, connection_id(violation.peer), std::nullopt, EndpointErrorKind::Ping,
             fmt::format("ping protocol violation from {}: {}", violation.peer, violation.reason)});
      },
      [](const auto&) {});
}

/// Ends the peer's ping and resets the stream that it used or waited for. False when there is none.
bool SwarmState::fail_ping(const PeerId& peer, PingFailureCause cause) {
  if (!end_deferred_ping(peer)) return false;
  const ConnectionId connection = peers_.at(peer).connection;

  actions_.erase_if([&](const Action& action) { return opens_ping_stream(action, connection); });
  for (auto& [id, stream] : connections_.at(connection).streams) {
    if (!stream.is_opening(ProtocolKind::Ping)) continue;
    end_negotiation({connection, id}, stream);
    request_reset({connection, id});
  }
  if (ping_.in_flight_payload(peer)) {
    const StreamId stream = ping_.outbound_stream(peer).value();
    ping_.on_stream_closed(peer, stream);
    request_reset({connection, stream});
  }
  events_.push_back(SwarmEvent::PingFailed{peer, connection, cause});
  return true;
}

}  // namespace corvane::swarm
