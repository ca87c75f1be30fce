// The listen addresses of an endpoint's options, checked as they are added and handed out to the
// transports by kind.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "address/multiaddr.h"
#include "core/result.h"
#include "engine/bind_error.h"

namespace corvane::engine {

/// The addresses that an endpoint is to listen on: an IP host with TCP, QUIC or WebTransport. QUIC
/// has one socket for each IP family, which a WebTransport address of that family shares.
class ListenAddrs {
 public:
  /// A refusal changes nothing.
  Result<void, EndpointOptionsError> add(Multiaddr address);

  std::span<const Multiaddr> all() const { return addrs_; }

  /// In the order in which they were added. WebTransport counts as QUIC.
  std::vector<Multiaddr> of_kind(TransportKind kind) const;

  /// Null when there is none.
  const Multiaddr* first_webtransport() const;

 private:
  std::vector<Multiaddr> addrs_;
};

}  // namespace corvane::engine
