// The system's multicast sockets for mDNS, opened and closed as interfaces come and go. Memory: two
// sockets for each address family of each interface that is up. Used by one thread at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "os/poll.h"
#include "os/socket.h"
#include "services/mdns/config.h"
#include "services/mdns/mdns_io.h"
#include "services/mdns/socket_pair.h"

namespace corvane::mdns {

/// A pair of sockets for each address family of each interface that is up. Their readiness only
/// wakes the endpoint: the driver reads them all on every tick. A datagram is given to the
/// interface where it came in, whichever socket heard it.
class MdnsSockets final : public MdnsIo, public os::PollSource {
 public:
  static MdnsResult<std::unique_ptr<MdnsSockets>> create(const MdnsConfig& config);

  MdnsResult<> send(const MdnsAction& action) override;
  MdnsResult<std::optional<ReceivedDatagram>> receive(MutableByteSpan buffer) override;
  MdnsResult<bool> refresh() override;
  const std::vector<InterfaceSnapshot>& interfaces() const override { return interfaces_; }

  Result<void, IoError> attach(os::Registry registry, os::TokenSpace space,
                               os::WakeHandle waker) override;
  void dispatch(const os::ReadinessEvent&) override {}

 private:
  using Pairs = std::map<InterfaceId, SocketPair>;

  struct Registration {
    os::Registry registry;
    os::TokenSpace space;

    MdnsResult<> register_all(const Pairs& pairs) const;
  };

  explicit MdnsSockets(bool enable_ipv6) : enable_ipv6_(enable_ipv6) {}

  MdnsResult<std::vector<InterfaceSnapshot>> enumerate() const;
  /// Whose datagram a socket of `reader` heard: zero when no interface should take it.
  InterfaceId owner(const InterfaceSnapshot& reader, const SocketPair& pair,
                    const std::optional<os::Arrival>& arrival) const;

  bool enable_ipv6_;
  std::vector<InterfaceSnapshot> interfaces_;  // ascending by index and family
  Pairs pairs_;                                // one for each of `interfaces_`
  std::optional<Registration> registration_;
  InterfaceId last_id_;
  std::size_t receive_cursor_ = 0;  // the socket to read first; each interface has two
};

}  // namespace corvane::mdns
