// The network as the mDNS driver sees it, so that tests can run it without sockets.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "services/mdns/events.h"

namespace corvane::mdns {

template <class T = void>
using MdnsResult = Result<T, MdnsError>;

struct ReceivedDatagram {
  os::SocketAddress source;
  std::size_t len;        // one that is longer than the buffer arrives cut
  InterfaceId interface;  // zero, which names none, when no interface should take it
};

/// How the mDNS driver reaches the network. No operation waits.
class MdnsIo {
 public:
  virtual ~MdnsIo() = default;

  virtual MdnsResult<> send(const MdnsAction& action) = 0;

  /// One datagram, from the interfaces in turn; nothing when none has any.
  virtual MdnsResult<std::optional<ReceivedDatagram>> receive(MutableByteSpan buffer) = 0;

  /// Enumerates the interfaces again and says whether they changed. A failure leaves the earlier
  /// ones in service.
  virtual MdnsResult<bool> refresh() = 0;

  virtual const std::vector<InterfaceSnapshot>& interfaces() const = 0;
};

}  // namespace corvane::mdns
