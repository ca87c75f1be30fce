// The operations on one connection. Each writes at once whatever it made the session produce.
#include <type_traits>
#include <utility>

#include "core/containers.h"
#include "transport/secure_mux/transport_mapping.h"
#include "transport/tcp/transport.h"

namespace corvane::tcp {

using secure_mux::SecureMuxSession;
using secure_mux::wrap_stream_error;

template <class T, class Operation>
TransportResult<T> TcpTransport::operate(ConnectionId conn, Operation operation) {
  Connection* connection = find_value(connections_, conn);
  if (!connection) return fail(TransportError::ConnectionNotFound{conn});
  secure_mux::SessionResult<T> result = operation(connection->session());
  Health health = pump(*connection);
  if (health && !result && result.error().is_fatal()) {
    health = fail(Teardown::Error{to_string(result.error())});
  }
  carry_on(*connection, health);

  if (!health) return fail(TransportError::ClosedConnection{conn, to_string(health.error())});
  if (!result) return fail(secure_mux::to_transport_error(conn, std::move(result.error())));
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return *result;
  }
}

TransportResult<StreamId> TcpTransport::open_stream(ConnectionId conn) {
  return operate<StreamId>(conn, [](SecureMuxSession& session) { return session.open_stream(); });
}

TransportResult<> TcpTransport::send_stream(ConnectionId conn, StreamId stream, Bytes data) {
  if (data.empty() && connections_.contains(conn)) return {};
  auto sent = operate<void>(
      conn, [&](SecureMuxSession& session) { return session.send(stream, std::move(data)); });
  return wrap_stream_error<TransportError::StreamSendFailed>(conn, stream, std::move(sent));
}

TransportResult<> TcpTransport::close_stream_write(ConnectionId conn, StreamId stream) {
  auto closed = operate<void>(
      conn, [&](SecureMuxSession& session) { return session.close_stream_write(stream); });
  events_.drop_writable(conn, stream);
  return wrap_stream_error<TransportError::StreamCloseWriteFailed>(conn, stream, std::move(closed));
}

TransportResult<> TcpTransport::reset_stream(ConnectionId conn, StreamId stream) {
  if (unsettled_.abandon(conn, stream)) return {};
  auto reset =
      operate<void>(conn, [&](SecureMuxSession& session) { return session.reset_stream(stream); });
  events_.drop_writable(conn, stream);
  return wrap_stream_error<TransportError::StreamResetFailed>(conn, stream, std::move(reset));
}

TransportResult<> TcpTransport::ack_stream(ConnectionId conn, StreamId stream,
                                           std::uint64_t count) {
  if (connections_.contains(conn)) {
    return operate<void>(
        conn, [&](SecureMuxSession& session) { return session.ack_stream(stream, count); });
  }
  if (auto late = unsettled_.ack(conn, stream, count); !late) return fail(std::move(late.error()));
  return {};
}

void TcpTransport::set_control_stream(ConnectionId conn, StreamId stream, bool is_control) {
  Connection* connection = find_value(connections_, conn);
  if (!connection) return;
  connection->session().set_control_stream(stream, is_control);
  carry_on(*connection, pump(*connection));
}

TransportResult<> TcpTransport::close(ConnectionId conn) {
  Connection* connection = find_value(connections_, conn);
  if (!connection) return fail(TransportError::ConnectionNotFound{conn});
  if (say_goodbye(*connection)) {
    half_closed_.insert(connection->socket());
  } else {
    provider_->abort(connection->socket());
  }
  events_.drop_writable(conn);
  remove(*connection, Teardown::Local{});
  return {};
}

// Sends a go-away and half-closes the socket. False when it must be dropped instead.
bool TcpTransport::say_goodbye(Connection& connection) {
  // What the seal pool still seals goes out as if it had been sealed when it was queued.
  if (connection.session().is_sealing()) {
    connection.session().finish_sealing();
    if (!pump(connection)) return false;
  }
  const bool had_backlog = connection.has_backlog();
  const bool had_unsent = connection.session().has_unsent_writes();
  if (!connection.session().go_away(yamux::kGoAwayNormal) || !pump(connection)) return false;
  if (had_unsent || (had_backlog && connection.has_backlog())) return false;
  return provider_->close_write(connection.socket()).has_value();
}

}  // namespace corvane::tcp
