// The contract between the connection manager and the network.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/time.h"
#include "os/poll.h"
#include "transport/error.h"
#include "transport/event.h"

namespace corvane {

template <class T = void>
using TransportResult = Result<T, TransportError>;

/// No operation blocks, and all are called by one thread at a time; a transport may leave its last
/// sends of a `poll` to the driver's `DeferredSends`, which run beside the next call. Time arrives
/// only through `poll`.
///
/// Callers tell a race with closing from a real failure by the error: `ConnectionNotFound` for an
/// unknown connection, `ClosedConnection` for a closing or closed one, `StreamNotFound` for an
/// unknown stream of a live one.
class Transport {
 public:
  virtual ~Transport() = default;

  /// Starts a connection. `ConnectionEstablished` or `ConnectionClosed` follows for the result.
  virtual TransportResult<ConnectionId> dial(const PeerAddr& addr) = 0;

  /// Starts a listener, unless it runs already, and returns the bound address.
  virtual TransportResult<Multiaddr> listen(const Multiaddr& addr) = 0;

  /// The stream may be written to at once; `OutboundStreamOpened` follows.
  virtual TransportResult<StreamId> open_stream(ConnectionId conn) = 0;

  /// Queues what fits and hands the rest back in `StreamFull`, to be sent after `StreamWritable`.
  virtual TransportResult<> send_stream(ConnectionId conn, StreamId stream, Bytes data) = 0;

  /// Finishes the write side after the bytes already queued.
  virtual TransportResult<> close_stream_write(ConnectionId conn, StreamId stream) = 0;

  /// Aborts both directions and forgets the received bytes that were not acknowledged.
  virtual TransportResult<> reset_stream(ConnectionId conn, StreamId stream) = 0;

  /// Returns receive credit for delivered bytes. Still succeeds after the connection has closed.
  virtual TransportResult<> ack_stream(ConnectionId conn, StreamId stream, std::uint64_t count) = 0;

  /// A control stream may use the connection's reserve of send room.
  virtual void set_control_stream(ConnectionId conn, StreamId stream, bool is_control) = 0;

  /// Whether any connection still has outgoing bytes.
  virtual bool has_pending_writes() const = 0;

  /// `ConnectionClosed` follows from a later `poll`.
  virtual TransportResult<> close(ConnectionId conn) = 0;

  /// Runs timers and ready sockets and returns what happened, in order. An error is a failure of
  /// the transport itself; those of single connections are events.
  virtual TransportResult<std::vector<TransportEvent>> poll(Timestamp now) = 0;

  /// When `poll` must run again even if no socket becomes ready.
  virtual Deadline next_deadline() const = 0;

  virtual std::vector<Multiaddr> local_addresses() const = 0;

  /// Changes whenever `local_addresses` does. Without one, callers read the list every time.
  virtual std::optional<std::uint64_t> local_addresses_revision() const = 0;

  /// The remote addresses of the live inbound connections.
  virtual std::vector<Multiaddr> active_inbound_connection_sources() const = 0;

  /// Sends one datagram from the listening socket, to punch a hole.
  virtual TransportResult<> send_datagram(const Multiaddr& /*target*/, ByteSpan /*payload*/) {
    return fail(TransportError::Unsupported{"send_datagram"});
  }
};

/// A transport that owns sockets.
class BlockingTransport : public Transport, public os::PollSource {};

}  // namespace corvane
