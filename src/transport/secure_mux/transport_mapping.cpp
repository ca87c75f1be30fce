/*
 * Translates what one session reports into the terms of the transport, adding the connection's id
 * to events and errors alike. Neither function keeps state, and both take their input by value, so
 * stream data and unsent bytes are moved through.
 */
#include "transport/secure_mux/transport_mapping.h"

namespace corvane::secure_mux {

TransportEvent to_transport_event(ConnectionId conn, SessionOutput output,
                                  const Multiaddr& remote_addr) {
  using In = SessionOutput;
  using Out = TransportEvent;
  return match(
      output,
      [&](In::Authenticated& e) -> Out {
        return Out::ConnectionEstablished{conn, {remote_addr, e.peer, e.connection_token}};
      },
      [&](In::IncomingStream& e) -> Out { return Out::IncomingStream{conn, e.stream}; },
      [&](In::OutboundStreamOpened& e) -> Out { return Out::OutboundStreamOpened{conn, e.stream}; },
      [&](In::StreamData& e) -> Out { return Out::StreamData{conn, e.stream, std::move(e.data)}; },
      [&](In::StreamWritable& e) -> Out { return Out::StreamWritable{conn, e.stream}; },
      [&](In::StreamRemoteWriteClosed& e) -> Out {
        return Out::StreamRemoteWriteClosed{conn, e.stream};
      },
      [&](In::StreamClosed& e) -> Out { return Out::StreamClosed{conn, e.stream}; });
}

TransportError to_transport_error(ConnectionId conn, SessionError error) {
  using yamux::YamuxError;
  // Tested first, so the branches below see only errors that leave the connection open.
  if (error.is_fatal()) return TransportError::ClosedConnection{conn, to_string(error)};
  if (error.is<SessionError::Negotiating>()) {
    return TransportError::WrongConnectionState{conn, ConnectionState::Connecting,
                                                ConnectionState::Connected};
  }
  if (const auto* unknown = error.as<SessionError::UnknownSubstream>()) {
    return TransportError::StreamNotFound{conn, unknown->stream};
  }
  // Throws `std::bad_variant_access` for another alternative, so a new kind of error that is not
  // fatal needs a branch above.
  YamuxError& refusal = std::get<SessionError::Yamux>(error).error;
  if (auto* full = refusal.as<YamuxError::Full>()) {
    // Hands the data that did not fit back to the caller, who can send it later.
    return TransportError::StreamFull{conn, {full->stream}, std::move(full->unsent)};
  }
  if (const auto* ack = refusal.as<YamuxError::AckExceedsDelivered>()) {
    return TransportError::AckExceedsUnacknowledged{conn, {ack->stream}, ack->acked, ack->unacked};
  }
  // Other refusals keep only their text, so callers cannot tell them apart by type.
  return TransportError::Poll{to_string(refusal)};
}

}  // namespace corvane::secure_mux
