// What a dial takes: a transport's address and the peer expected behind it.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "address/multiaddr.h"
#include "core/result.h"
#include "identity/peer_id.h"

namespace corvane {

enum class PeerAddrErrorKind : std::uint8_t {
  Multiaddr,
  MissingPeerId,
  PeerIdNotTerminal,
  TransportHasPeerId,
  EmptyTransport,
};
using PeerAddrError = Error<PeerAddrErrorKind>;

/// The transport address is never empty and has no p2p component, so a relayed address, which names
/// its relay, is not a `PeerAddr`.
class PeerAddr {
 public:
  static Result<PeerAddr, PeerAddrError> create(Multiaddr transport_addr, const PeerId& peer_id);

  /// Splits an address whose last component, and no other, is p2p.
  static Result<PeerAddr, PeerAddrError> from_multiaddr(const Multiaddr& address);
  static Result<PeerAddr, PeerAddrError> from_str(std::string_view text);

  const Multiaddr& transport_addr() const { return transport_addr_; }
  const PeerId& peer_id() const { return peer_id_; }

  Multiaddr to_multiaddr() const { return transport_addr_.with(Protocol::P2p{peer_id_}); }

  auto operator<=>(const PeerAddr&) const = default;

 private:
  PeerAddr(Multiaddr transport_addr, const PeerId& peer_id)
      : transport_addr_(std::move(transport_addr)), peer_id_(peer_id) {}

  Multiaddr transport_addr_;
  PeerId peer_id_;
};

std::string to_string(const PeerAddr& address);

}  // namespace corvane
