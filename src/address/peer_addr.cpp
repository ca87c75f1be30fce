/*
 * Pairs a transport address with a peer identity. Text is parsed to a Multiaddr, split before its
 * last component and passed to `create`, which refuses a transport that is empty or names a peer.
 */
#include "address/peer_addr.h"

namespace corvane {

Result<PeerAddr, PeerAddrError> PeerAddr::create(Multiaddr transport_addr, const PeerId& peer_id) {
  if (transport_addr.contains<Protocol::P2p>()) {
    return fail(PeerAddrErrorKind::TransportHasPeerId,
                "transport address must not already contain /p2p");
  }
  if (transport_addr.empty()) {
    return fail(PeerAddrErrorKind::EmptyTransport,
                "transport address must contain at least one protocol before /p2p/<peer-id>");
  }
  return PeerAddr(std::move(transport_addr), peer_id);
}

Result<PeerAddr, PeerAddrError> PeerAddr::from_multiaddr(const Multiaddr& address) {
  if (!address.contains<Protocol::P2p>()) {
    return fail(PeerAddrErrorKind::MissingPeerId, "peer address must end with /p2p/<peer-id>");
  }
  const auto components = address.components();
  // The check above ensures at least one component, so the subtraction cannot wrap.
  Multiaddr transport(components.first(components.size() - 1));
  const auto* last = components.back().as<Protocol::P2p>();
  // `last` is null when p2p stands only earlier, and the second test catches an additional one,
  // such as a relay's.
  if (last == nullptr || transport.contains<Protocol::P2p>()) {
    return fail(PeerAddrErrorKind::PeerIdNotTerminal, "peer id protocol must be terminal");
  }
  // An address of p2p alone fails in `create` as an empty transport. `last` points into `address`,
  // so moving `transport` leaves it valid.
  return create(std::move(transport), last->peer_id);
}

Result<PeerAddr, PeerAddrError> PeerAddr::from_str(std::string_view text) {
  const auto address = Multiaddr::from_str(text);
  if (!address)
    return fail(PeerAddrErrorKind::Multiaddr, "multiaddr parse error: {}", address.error());
  return from_multiaddr(*address);
}

std::string to_string(const PeerAddr& address) {
  return fmt::format("{}/p2p/{}", address.transport_addr(), address.peer_id());
}

}  // namespace corvane
