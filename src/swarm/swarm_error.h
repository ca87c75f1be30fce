// How the connection manager refuses a call, and how an operation or step of its driver fails.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "identity/peer_id.h"
#include "transport/error.h"

namespace corvane::swarm {

struct SwarmErrorKinds {
  struct PeerNotConnected {
    PeerId peer;
  };
  struct ProtocolNotRegistered {
    std::string protocol;
  };
  struct ReservedProtocol {
    std::string protocol;
  };
  /// No peer could agree to it, since a negotiation line would not hold it.
  struct ProtocolTooLong {
    std::size_t len;
  };
  struct ZeroDeadline {
    std::string_view name;  // a literal
  };
  struct ProtocolNotSupported {
    PeerId peer;
    std::string protocol;
  };
  struct StreamNotActive {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
  };
  struct StreamNegotiating {
    ConnectionId connection;
    StreamId stream;
  };
  struct Ping {
    std::string text;
  };
  struct StreamClosing {
    ConnectionId connection;
    StreamId stream;
  };
  /// Earlier bytes are still held. `StreamWritable` follows when they are out.
  struct StreamFull {
    ConnectionId connection;
    StreamId stream;
    Bytes unsent;
  };

  using Variant = std::variant<PeerNotConnected, ProtocolNotRegistered, ReservedProtocol,
                               ProtocolTooLong, ZeroDeadline, ProtocolNotSupported, StreamNotActive,
                               StreamNegotiating, Ping, StreamClosing, StreamFull>;
};

/// A refusal by the connection manager itself.
using SwarmError = OneOf<SwarmErrorKinds>;

std::string to_string(const SwarmError& error);

struct DriverErrorKinds {
  /// What came before `unsent` was taken. Write the rest after `StreamWritable`.
  struct SendFull {
    ConnectionId connection;
    StreamId stream;
    Bytes unsent;
  };
  struct Transport {
    TransportError error;
  };
  struct Swarm {
    SwarmError error;
  };
  struct Invariant {
    std::string_view detail;  // a literal
  };
  struct Entropy {};

  using Variant = std::variant<SendFull, Transport, Swarm, Invariant, Entropy>;
};

/// The failure of an operation or a step of the driver.
using DriverError = OneOf<DriverErrorKinds>;

std::string to_string(const DriverError& error);

}  // namespace corvane::swarm
