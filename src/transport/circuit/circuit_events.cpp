// The wrapped transport's events: those of bridges drive the circuits, and the rest pass through.
#include <algorithm>

#include "core/containers.h"
#include "transport/circuit/circuit.h"
#include "transport/circuit/circuit_transport.h"

namespace corvane::circuit {
namespace {

using Event = TransportEvent;

/// The stream of an event that a bridge can have.
std::optional<StreamKey> stream_of(const Event& event) {
  if (event.is<Event::IncomingStream, Event::OutboundStreamOpened>()) return std::nullopt;
  return match(event, [](const auto& e) -> std::optional<StreamKey> {
    if constexpr (requires { e.stream; }) {
      return StreamKey{e.conn, e.stream};
    } else {
      return std::nullopt;
    }
  });
}

/// A peer closes its circuit as soon as its end of a direct connection is up, and one poll can read
/// both in either order. With the close last, the peer is seen to change paths, not to leave.
void put_remote_closes_last(std::vector<Event>& events) {
  const auto is_new_direct = [](const Event& event) {
    const auto* established = event.as<Event::ConnectionEstablished>();
    return established && !established->conn.is_circuit();
  };
  if (std::ranges::none_of(events, is_new_direct)) return;
  std::ranges::stable_partition(events, [](const Event& event) {
    const auto* closed = event.as<Event::ConnectionClosed>();
    return !closed || !closed->conn.is_circuit() ||
           !closed->reason.is<ConnectionCloseReason::Remote>();
  });
}

}  // namespace

TransportResult<std::vector<TransportEvent>> CircuitTransport::poll(Timestamp now) {
  // A keepalive may run out only after the input that could answer it has been read.
  if (events_.empty()) {
    auto inner_events = inner_->poll(now);
    if (!inner_events) return inner_events;
    events_.reserve(inner_events->size());
    for (Event& event : *inner_events) on_inner_event(std::move(event));
    for (const ConnectionId conn : deadlines_.take_due(now.monotonic_ms)) to_poll_.insert(conn);
  }
  for (const ConnectionId conn : std::exchange(to_poll_, {})) {
    if (Circuit* circuit = find_circuit(conn)) advance(*circuit, circuit->session().poll(now));
  }
  put_remote_closes_last(events_);
  return std::exchange(events_, {});
}

void CircuitTransport::on_inner_event(Event event) {
  if (const auto conn = connection_of(event); conn && conn->is_circuit()) {
    (void)inner_->close(*conn);
    events_.push_back(Event::ConnectionError{*conn, std::string(kForeignCircuitId)});
    return;
  }
  if (const auto stream = stream_of(event); stream && is_bridge(*stream)) {
    return on_bridge_event(*stream, std::move(event));
  }
  match(
      event, [&](const Event::IncomingConnection& e) { direct_.add(e.conn); },
      [&](const Event::ConnectionEstablished& e) { record_direct(e.conn, e.endpoint); },
      [&](const Event::PeerIdentityChanged& e) { record_direct(e.conn, e.endpoint); },
      [&](const Event::ConnectionClosed& e) { on_inner_closed(e); }, [](const auto&) {});
  events_.push_back(std::move(event));
}

bool CircuitTransport::is_bridge(StreamKey stream) const {
  return bridges_.contains(stream) || closing_.contains(stream) ||
         retired_bridges_.contains(stream);
}

void CircuitTransport::on_bridge_event(StreamKey bridge, Event event) {
  match(
      event,
      [&](Event::StreamData& e) {
        // The windows of the circuit's own streams are what holds the sender back.
        const std::size_t length = e.data.size();
        feed_bridge(bridge, std::move(e.data));
        (void)inner_->ack_stream(bridge.conn, bridge.stream, length);
      },
      [&](Event::StreamWritable&) {
        if (Circuit* circuit = circuit_on(bridge)) advance(*circuit, {});
        if (auto circuit = take_value(closing_, bridge)) finish_bridge(std::move(*circuit));
      },
      [&](Event::StreamRemoteWriteClosed&) { inject_bridge_remote_write_closed(bridge); },
      [&](Event::StreamWriteStopped&) { inject_bridge_write_stopped(bridge); },
      [&](Event::StreamClosed&) { inject_bridge_closed(bridge); }, [](auto&) {});
}

void CircuitTransport::feed_bridge(StreamKey bridge, Bytes data) {
  Circuit* circuit = circuit_on(bridge);
  if (!circuit) return;
  to_poll_.insert(circuit->id());
  advance(*circuit, circuit->session().handle_input(data));
}

void CircuitTransport::inject_bridge_closed(StreamKey bridge) {
  closing_.erase(bridge);
  fail_bridge(bridge, "relay bridge closed");
  retired_bridges_.forget(bridge);  // the stream has had its last event
}

void CircuitTransport::inject_bridge_write_stopped(StreamKey bridge) {
  if (closing_.erase(bridge) != 0) reset_bridge(bridge);
  fail_bridge(bridge, "relay bridge write side stopped");
}

void CircuitTransport::inject_bridge_remote_write_closed(StreamKey bridge) {
  fail_bridge(bridge, "relay bridge remote write side closed");
}

void CircuitTransport::fail_bridge(StreamKey bridge, std::string_view reason) {
  if (const Circuit* circuit = circuit_on(bridge)) {
    fail_circuit(circuit->id(), ConnectionCloseReason::Error{std::string(reason)});
  }
}

void CircuitTransport::on_inner_closed(const Event::ConnectionClosed& closed) {
  direct_.remove(closed.conn);
  for (const ConnectionId conn : keys_of(circuits_)) {
    if (find_circuit(conn)->bridge().conn != closed.conn) continue;
    fail_circuit(conn, relay_connection_closed(to_string(closed.reason)));
  }
  std::erase_if(closing_, [&](const auto& entry) { return entry.first.conn == closed.conn; });
  retired_bridges_.forget_all_on(closed.conn);
}

/// Ends the circuits that are still being set up to a peer that is now reached directly. Since
/// none is adopted meanwhile either, no circuit is ever announced beside a direct connection.
void CircuitTransport::record_direct(ConnectionId conn, const ConnectionEndpoint& endpoint) {
  if (!endpoint.remote_peer) return direct_.add(conn);
  direct_.set_peer(conn, *endpoint.remote_peer);
  for (const ConnectionId id : keys_of(circuits_)) {
    Circuit& circuit = *find_circuit(id);
    if (circuit.remote_peer() == endpoint.remote_peer && !circuit.session().is_running()) {
      fail_circuit(id, ConnectionCloseReason::Local{});
    }
  }
}

}  // namespace corvane::circuit
