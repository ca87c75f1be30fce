// What the mDNS agent asks of the network and tells its owner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "address/multiaddr.h"
#include "core/bytes.h"
#include "core/one_of.h"
#include "core/time.h"
#include "os/socket_address.h"
#include "services/mdns/error.h"

namespace corvane::mdns {

inline constexpr std::uint16_t kMdnsPort = 5353;

/// One datagram to send.
struct MdnsAction {
  ByteVec packet;
  std::optional<os::SocketAddress> destination;  // absent for the multicast group
  InterfaceId interface;
};

struct MdnsEventKinds {
  /// Anyone on the link can claim this.
  struct Discovered {
    PeerId peer;
    std::vector<std::pair<Multiaddr, Millis>> addrs;  // with their lifetimes; 0 withdraws one
  };
  /// A malformed or inconsistent message about this service.
  struct Violation {
    std::optional<PeerId> peer;
    std::string reason;
  };
  struct MdnsFailed {
    MdnsError error;
  };
  struct MdnsRecovered {};

  using Variant = std::variant<Discovered, Violation, MdnsFailed, MdnsRecovered>;
};
using MdnsEvent = OneOf<MdnsEventKinds>;

}  // namespace corvane::mdns
