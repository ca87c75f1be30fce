// What a transport reports of a connection's far end, including the token that settles a race
// between two connections to one peer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "identity/peer_id.h"

namespace corvane {

/// Both ends derive the same value from their handshake, so both settle a race alike.
using ConnectionToken = std::array<std::uint8_t, 32>;

/// What is known of a connection's far end.
struct ConnectionEndpoint {
  Multiaddr remote_addr;
  std::optional<PeerId> remote_peer;  // absent until an inbound connection is authenticated
  std::optional<ConnectionToken> connection_token;

  static ConnectionEndpoint from_peer_addr(const PeerAddr& addr) {
    return {addr.transport_addr(), addr.peer_id(), std::nullopt};
  }

  bool operator==(const ConnectionEndpoint&) const = default;
};

}  // namespace corvane
