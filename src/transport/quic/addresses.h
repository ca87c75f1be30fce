// Between QUIC multiaddresses and socket addresses.
#pragma once

#include <string_view>

#include "address/multiaddr.h"
#include "core/result.h"
#include "os/socket_address.h"
#include "transport/error.h"

namespace corvane::quic {

using AddressResult = Result<os::SocketAddress, TransportError::InvalidAddress>;

/// The socket that a plain QUIC or a WebTransport address listens on. `op` is a literal that names
/// the operation in an error.
AddressResult extract_listen_socket_addr(const Multiaddr& addr, std::string_view op);

/// Where a plain QUIC address is reached.
AddressResult extract_target_socket_addr(const Multiaddr& addr, std::string_view op);

/// host/udp/port/quic-v1
Multiaddr quic_multiaddr(const os::SocketAddress& address);

}  // namespace corvane::quic
