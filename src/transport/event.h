// What a transport reports. For one connection the order is `IncomingConnection` (inbound only),
// `ConnectionEstablished`, `PeerIdentityChanged` where it applies, stream events, and last
// `ConnectionClosed`. A stream starts with `OutboundStreamOpened` or `IncomingStream` and ends with
// `StreamClosed` or with its connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "transport/close_reason.h"
#include "transport/connection_endpoint.h"
#include "transport/error.h"

namespace corvane {

struct TransportEventKinds {
  /// The handshake finished and authenticated `endpoint.remote_peer`.
  struct ConnectionEstablished {
    ConnectionId conn;
    ConnectionEndpoint endpoint;
    bool operator==(const ConnectionEstablished&) const = default;
  };
  /// A stream that `open_stream` announced is open on the wire.
  struct OutboundStreamOpened {
    ConnectionId conn;
    StreamId stream;
    bool operator==(const OutboundStreamOpened&) const = default;
  };
  struct IncomingStream {
    ConnectionId conn;
    StreamId stream;
    bool operator==(const IncomingStream&) const = default;
  };
  /// The bytes stay charged to the stream's receive window until `ack_stream`.
  struct StreamData {
    ConnectionId conn;
    StreamId stream;
    Bytes data;
    bool operator==(const StreamData&) const = default;
  };
  /// A stream that answered `StreamFull` takes data again.
  struct StreamWritable {
    ConnectionId conn;
    StreamId stream;
    bool operator==(const StreamWritable&) const = default;
  };
  struct StreamRemoteWriteClosed {
    ConnectionId conn;
    StreamId stream;
    bool operator==(const StreamRemoteWriteClosed&) const = default;
  };
  /// The peer asked this side to stop sending (QUIC only).
  struct StreamWriteStopped {
    ConnectionId conn;
    StreamId stream;
    std::uint64_t code;
    bool operator==(const StreamWriteStopped&) const = default;
  };
  /// Gone in both directions, finished or reset.
  struct StreamClosed {
    ConnectionId conn;
    StreamId stream;
    bool operator==(const StreamClosed&) const = default;
  };
  /// Ends the connection's streams too. A dial that fails ends this way.
  struct ConnectionClosed {
    ConnectionId conn;
    ConnectionCloseReason reason;
    bool operator==(const ConnectionClosed&) const = default;
  };
  struct ConnectionError {
    ConnectionId conn;
    std::string message;
    bool operator==(const ConnectionError&) const = default;
  };
  /// Accepted; its handshake has started.
  struct IncomingConnection {
    ConnectionId conn;
    ConnectionEndpoint endpoint;
    bool operator==(const IncomingConnection&) const = default;
  };
  /// The authenticated peer is not `previous`, the one that was expected (QUIC only).
  struct PeerIdentityChanged {
    ConnectionId conn;
    ConnectionEndpoint endpoint;
    std::optional<PeerId> previous;
    bool operator==(const PeerIdentityChanged&) const = default;
  };
  /// A listen address is active, or has changed.
  struct NewListenAddr {
    Multiaddr addr;
    bool operator==(const NewListenAddr&) const = default;
  };
  /// Each distinct error of a listener is reported once.
  struct ListenerError {
    Multiaddr addr;
    TransportError error;
    bool operator==(const ListenerError&) const = default;
  };
  struct ListenerRecovered {
    Multiaddr addr;
    bool operator==(const ListenerRecovered&) const = default;
  };

  using Variant =
      std::variant<ConnectionEstablished, OutboundStreamOpened, IncomingStream, StreamData,
                   StreamWritable, StreamRemoteWriteClosed, StreamWriteStopped, StreamClosed,
                   ConnectionClosed, ConnectionError, IncomingConnection, PeerIdentityChanged,
                   NewListenAddr, ListenerError, ListenerRecovered>;
};
using TransportEvent = OneOf<TransportEventKinds>;

/// The connection that an event is about; nothing for the events of listeners.
std::optional<ConnectionId> connection_of(const TransportEvent& event);

}  // namespace corvane
