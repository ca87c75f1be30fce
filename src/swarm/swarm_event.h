// What the connection manager tells its owner.
//
// The end of a connection is reported at most once: `ConnectionClosed` when it was the peer's
// current one, `DialFailed` when it was our dial and never became that, an `EndpointError` when it
// came in and failed before it was established. A replaced connection ends with
// `ConnectionReplaced`. Either end of a current connection ends its streams without `StreamClosed`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "protocol/identify/identify_message.h"
#include "swarm/path_kind.h"
#include "transport/close_reason.h"
#include "transport/error.h"

namespace corvane::swarm {

enum class EndpointErrorKind : std::uint8_t {
  Transport = 0,
  Multistream = 1,
  Identify = 2,
  Ping = 3,
  IdentifyStreamRejected = 4,
  OpenStreamFailed = 5,
  UnsupportedProtocol = 6,
};

/// Why the first identify of a connection failed.
enum class IdentifyFailure : std::uint8_t {
  TimedOut = 0,
  OpenFailed = 1,
  Rejected = 2,
  ClosedEarly = 3,
  Malformed = 4,
};

std::string_view to_string(IdentifyFailure failure);

enum class PingFailureCause : std::uint8_t {
  TimedOut = 0,
  OpenFailed = 1,
  Rejected = 2,
  StreamClosed = 3,
};

struct SwarmEventKinds {
  /// A peer that had no connection has one.
  struct ConnectionEstablished {
    PeerId peer;
    ConnectionId connection;
    bool dialed_by_local;
  };
  /// The peer is no longer connected.
  struct ConnectionClosed {
    PeerId peer;
    ConnectionId connection;
    ConnectionCloseReason reason;
  };
  /// The peer stays connected, over the new connection, and is identified afresh.
  struct ConnectionReplaced {
    PeerId peer;
    ConnectionId old_connection;
    ConnectionId new_connection;
    PathKind old_path;
    PathKind new_path;
    bool dialed_by_local;
  };
  struct IdentifyReceived {
    PeerId peer;
    ConnectionId connection;
    identify::IdentifyMessage message;
  };
  /// The peer's first record on this connection has arrived.
  struct PeerReady {
    PeerId peer;
    ConnectionId connection;
    std::vector<std::string> protocols;
  };
  /// The connection closes next.
  struct IdentifyFailed {
    PeerId peer;
    ConnectionId connection;
    IdentifyFailure failure;
  };
  struct PingRttMeasured {
    PeerId peer;
    ConnectionId connection;
    Millis rtt_ms;
  };
  struct PingFailed {
    PeerId peer;
    ConnectionId connection;
    PingFailureCause cause;
  };
  /// A user stream has agreed on its protocol and may be used.
  struct StreamReady {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
    std::string protocol;
    bool initiated_locally;
  };
  /// The bytes stay charged to the receive window until `Transport::ack_stream` returns them.
  struct StreamData {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
    Bytes data;
  };
  /// A stream that was full takes writes again.
  struct StreamWritable {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
  };
  struct StreamRemoteWriteClosed {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
  };
  /// The peer has stopped reading.
  struct StreamWriteStopped {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
    std::uint64_t code;
  };
  struct StreamClosed {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
  };
  /// A failure that is not the result of a call.
  struct EndpointError {
    std::optional<PeerId> peer;
    std::optional<ConnectionId> connection;
    std::optional<StreamId> stream;
    EndpointErrorKind kind;
    std::string detail;
  };
  /// Also the fate of a dial that lost a connection race.
  struct DialFailed {
    PeerAddr target;
    ConnectionId connection;
    std::string reason;
  };
  /// A listen address has new certificate hashes. Carries every listen address.
  struct ListenAddressesChanged {
    std::vector<PeerAddr> addrs;
  };
  struct ListenerError {
    Multiaddr addr;
    TransportError error;
  };
  struct ListenerRecovered {
    Multiaddr addr;
  };

  using Variant =
      std::variant<ConnectionEstablished, ConnectionClosed, ConnectionReplaced, IdentifyReceived,
                   PeerReady, IdentifyFailed, PingRttMeasured, PingFailed, StreamReady, StreamData,
                   StreamWritable, StreamRemoteWriteClosed, StreamWriteStopped, StreamClosed,
                   EndpointError, DialFailed, ListenAddressesChanged, ListenerError,
                   ListenerRecovered>;
};
using SwarmEvent = OneOf<SwarmEventKinds>;

/// The peer that the event is about, or null. The target of a failed dial does not count.
const PeerId* peer_of(const SwarmEvent& event);

/// The stream of one of the six `Stream...` events; nothing for the others, errors included.
std::optional<StreamKey> stream_of(const SwarmEvent& event);

bool matches_stream(const SwarmEvent& event, const PeerId& peer, ConnectionId connection,
                    StreamId stream);

/// Makes an event about `from` one about `to`.
void rename_peer(SwarmEvent& event, const PeerId& from, const PeerId& to);

}  // namespace corvane::swarm
