// The addresses worth punching towards. A remote peer names them, so the filters and bounds here
// are what keeps it from aiming this node's datagrams at its local network or at a victim.
#pragma once

#include <span>
#include <vector>

#include "address/ip_address.h"
#include "address/multiaddr.h"
#include "identity/peer_id.h"

namespace corvane::nat {

bool is_global_unicast_v4(const Ipv4Address& address);
bool is_global_unicast_v6(const Ipv6Address& address);

/// Whether it is exactly host/udp/quic-v1.
bool is_plain_quic(const Multiaddr& address);

/// The first 8 IP and UDP addresses with a port of 1024 or more: at most 4 of one family and 2 of
/// one host.
std::vector<Multiaddr> bound_punch_candidates(std::span<const Multiaddr> addresses);

/// The bounded, globally routable QUIC addresses among those that `remote` announced. With
/// `allow_private` any unicast address will do.
std::vector<Multiaddr> select_punch_candidates(std::span<const Multiaddr> addresses,
                                               const PeerId& remote, bool allow_private);

}  // namespace corvane::nat
