// The transport's operations, served by a circuit's session or passed to the wrapped transport.
#include <algorithm>

#include "transport/circuit/circuit.h"
#include "transport/circuit/circuit_transport.h"
#include "transport/secure_mux/transport_mapping.h"

namespace corvane::circuit {

using secure_mux::SecureMuxSession;
using secure_mux::wrap_stream_error;

/// Runs a session operation and pumps at once, so that a reset cannot discard what was sent before.
template <class T, class Operation>
TransportResult<T> CircuitTransport::operate(ConnectionId conn, Operation operation) {
  Circuit* circuit = find_circuit(conn);
  if (!circuit) return fail(TransportError::ConnectionNotFound{conn});
  secure_mux::SessionResult<T> result = operation(circuit->session());

  if (const auto pumped = pump(*circuit); !pumped) {
    fail_circuit(conn, pumped.error());
    return fail(TransportError::ClosedConnection{conn, to_string(pumped.error())});
  }
  if (!result) {
    if (result.error().is_fatal()) {
      fail_circuit(conn, ConnectionCloseReason::Error{to_string(result.error())});
    }
    return fail(secure_mux::to_transport_error(conn, std::move(result.error())));
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return *result;
  }
}

TransportResult<StreamId> CircuitTransport::open_stream(ConnectionId conn) {
  if (!conn.is_circuit()) return inner_->open_stream(conn);
  return operate<StreamId>(conn, [](SecureMuxSession& session) { return session.open_stream(); });
}

TransportResult<> CircuitTransport::send_stream(ConnectionId conn, StreamId stream, Bytes data) {
  if (!conn.is_circuit()) return inner_->send_stream(conn, stream, std::move(data));
  auto sent =
      operate<void>(conn, [&](auto& session) { return session.send(stream, std::move(data)); });
  return wrap_stream_error<TransportError::StreamSendFailed>(conn, stream, std::move(sent));
}

TransportResult<> CircuitTransport::close_stream_write(ConnectionId conn, StreamId stream) {
  if (!conn.is_circuit()) return inner_->close_stream_write(conn, stream);
  auto closed =
      operate<void>(conn, [&](auto& session) { return session.close_stream_write(stream); });
  drop_writable_events(conn, stream);
  return wrap_stream_error<TransportError::StreamCloseWriteFailed>(conn, stream, std::move(closed));
}

TransportResult<> CircuitTransport::reset_stream(ConnectionId conn, StreamId stream) {
  if (!conn.is_circuit()) return inner_->reset_stream(conn, stream);
  if (unsettled_.abandon(conn, stream)) return {};
  auto reset = operate<void>(conn, [&](auto& session) { return session.reset_stream(stream); });
  drop_writable_events(conn, stream);
  return wrap_stream_error<TransportError::StreamResetFailed>(conn, stream, std::move(reset));
}

TransportResult<> CircuitTransport::ack_stream(ConnectionId conn, StreamId stream,
                                               std::uint64_t count) {
  if (!conn.is_circuit()) return inner_->ack_stream(conn, stream, count);
  if (is_circuit(conn)) {
    return operate<void>(conn, [&](auto& session) { return session.ack_stream(stream, count); });
  }
  if (auto acked = unsettled_.ack(conn, stream, count); !acked) return fail(acked.error());
  return {};
}

void CircuitTransport::set_control_stream(ConnectionId conn, StreamId stream, bool is_control) {
  if (!conn.is_circuit()) return inner_->set_control_stream(conn, stream, is_control);
  Circuit* circuit = find_circuit(conn);
  if (!circuit) return;
  circuit->session().set_control_stream(stream, is_control);
  advance(*circuit, {});
}

TransportResult<> CircuitTransport::close(ConnectionId conn) {
  if (!conn.is_circuit()) return inner_->close(conn);
  std::unique_ptr<Circuit> circuit = retire(conn);
  if (!circuit) return fail(TransportError::ConnectionNotFound{conn});

  const bool going_away = circuit->session().go_away(0).has_value();
  while (auto event = circuit->poll_event()) events_.push_back(std::move(*event));
  if (going_away) {
    finish_bridge(std::move(circuit));
  } else {
    reset_bridge(circuit->bridge());
  }
  drop_writable_events(conn, std::nullopt);
  events_.push_back(TransportEvent::ConnectionClosed{conn, ConnectionCloseReason::Local{}});
  return {};
}

/// Those of one stream, or of all.
void CircuitTransport::drop_writable_events(ConnectionId conn, std::optional<StreamId> stream) {
  std::erase_if(events_, [&](const TransportEvent& event) {
    const auto* writable = event.as<TransportEvent::StreamWritable>();
    return writable && writable->conn == conn && (!stream || writable->stream == *stream);
  });
}

TransportResult<ConnectionId> CircuitTransport::dial(const PeerAddr& addr) {
  auto conn = inner_->dial(addr);
  if (!conn || !conn->is_circuit()) return conn;
  (void)inner_->close(*conn);
  return fail(TransportError::DialFailed{*conn, std::string(kForeignCircuitId)});
}

bool CircuitTransport::has_pending_writes() const {
  return !closing_.empty() || inner_->has_pending_writes() ||
         std::ranges::any_of(circuits_,
                             [](const auto& entry) { return entry.second->has_unsent_writes(); });
}

Deadline CircuitTransport::next_deadline() const {
  if (!events_.empty()) return 0;
  return earliest(inner_->next_deadline(), deadlines_.next());
}

TransportResult<Multiaddr> CircuitTransport::listen(const Multiaddr& addr) {
  return inner_->listen(addr);
}

std::vector<Multiaddr> CircuitTransport::local_addresses() const {
  return inner_->local_addresses();
}

std::optional<std::uint64_t> CircuitTransport::local_addresses_revision() const {
  return inner_->local_addresses_revision();
}

std::vector<Multiaddr> CircuitTransport::active_inbound_connection_sources() const {
  return inner_->active_inbound_connection_sources();
}

TransportResult<> CircuitTransport::send_datagram(const Multiaddr& target, ByteSpan payload) {
  return inner_->send_datagram(target, payload);
}

}  // namespace corvane::circuit
