// A bridge is a stream to a relay that, after a successful relay exchange, carries one circuit.
#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/result.h"
#include "identity/peer_id.h"

namespace corvane::circuit {

/// Fixes this node's side of the circuit's secure session.
enum class BridgeRole : std::uint8_t {
  Dialer,    ///< this node asked the relay to connect
  Listener,  ///< this node accepted the relay's request
};

struct BridgeAdoption {
  StreamKey bridge;  // the connection to the relay and the stream on it
  PeerId relay_peer;
  PeerId remote_peer;  // the handshake fails for any other
  BridgeRole role = BridgeRole::Dialer;
  Bytes received;  // arrived behind the relay's last message, and is already acknowledged
  Bytes unsent;    // written to the stream but not yet taken; goes out first
  bool remote_write_closed = false;
};

enum class AdoptErrorKind : std::uint8_t {
  ConflictingBridge,
  DirectConnectionExists,
  BridgeWriteClosed,
  UnknownRelayConnection,
  Entropy,
  IdsExhausted,
  PrefixTooLong,
  SessionConfig,
};
using AdoptError = Error<AdoptErrorKind>;

}  // namespace corvane::circuit
