/*
 * Converts between QUIC multiaddresses and socket addresses, for listening, for dialling and back
 * again. Both extractors check the transport before the host, so that a wrong transport and an
 * unresolved name give different errors, each carrying `op`.
 */
#include "transport/quic/addresses.h"

namespace corvane::quic {

using InvalidAddress = TransportError::InvalidAddress;

AddressResult extract_listen_socket_addr(const Multiaddr& addr, std::string_view op) {
  if (addr.transport_kind() != TransportKind::Quic) {
    return fail(
        InvalidAddress{op, "expected /<host>/udp/<port>/quic-v1 or …/quic-v1/webtransport"});
  }
  if (const auto address = os::SocketAddress::from_multiaddr(addr)) return *address;
  return fail(InvalidAddress{op, "listen requires /ip4 or /ip6 host (dns names are dial-only)"});
}

AddressResult extract_target_socket_addr(const Multiaddr& addr, std::string_view op) {
  // A WebTransport address is of the Quic kind too, so it has to be turned away by itself; the
  // listening counterpart lets it through.
  if (addr.transport_kind() != TransportKind::Quic || addr.is_webtransport()) {
    return fail(InvalidAddress{op, "expected /<host>/udp/<port>/quic-v1"});
  }
  if (const auto address = os::SocketAddress::from_multiaddr(addr)) return *address;
  return fail(
      InvalidAddress{op, fmt::format("{} names a host; resolve it to /ip4 or /ip6 first (the "
                                     "QUIC transport does not resolve names)",
                                     addr)});
}

Multiaddr quic_multiaddr(const os::SocketAddress& address) {
  // Gives the plain form even for a socket that also serves WebTransport.
  return {address.host(), Protocol::Udp{address.port()}, Protocol::QuicV1{}};
}

}  // namespace corvane::quic
