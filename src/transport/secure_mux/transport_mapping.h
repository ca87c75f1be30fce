// How a transport that runs one session per connection speaks of it.
#pragma once

#include <utility>

#include "address/multiaddr.h"
#include "core/ids.h"
#include "transport/secure_mux/error.h"
#include "transport/secure_mux/output.h"
#include "transport/transport.h"

namespace corvane::secure_mux {

/// `Authenticated` becomes `ConnectionEstablished`, at `remote_addr` and with the token.
TransportEvent to_transport_event(ConnectionId conn, SessionOutput output,
                                  const Multiaddr& remote_addr);

/// A fatal error becomes `ClosedConnection`: the owner closes the connection with its text.
TransportError to_transport_error(ConnectionId conn, SessionError error);

/// Turns an error that callers do not act on into `Failure`, such as `StreamSendFailed`.
template <class Failure>
TransportResult<> wrap_stream_error(ConnectionId conn, StreamId stream, TransportResult<> result) {
  using E = TransportError;
  if (result || result.error()
                    .is<E::ConnectionNotFound, E::ClosedConnection, E::WrongConnectionState,
                        E::StreamNotFound, E::StreamFull>()) {
    return result;
  }
  return fail(Failure{conn, stream, to_string(result.error())});
}

}  // namespace corvane::secure_mux
