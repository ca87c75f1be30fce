#include "services/mdns/mdns_sockets.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/containers.h"
#include "os/socket.h"

namespace corvane::mdns {

MdnsResult<std::unique_ptr<MdnsSockets>> MdnsSockets::create(const MdnsConfig& config) {
  std::unique_ptr<MdnsSockets> sockets(new MdnsSockets(config.enable_ipv6));
  if (const auto opened = sockets->refresh(); !opened) return fail(opened.error());
  return sockets;
}

MdnsResult<std::vector<InterfaceSnapshot>> MdnsSockets::enumerate() const {
  const auto addresses = os::interface_addresses();
  if (!addresses) {
    return fail(MdnsError::Io{MdnsIoOperation::EnumerateInterfaces, {}, addresses.error()});
  }
  std::map<std::pair<std::uint32_t, os::IpFamily>, std::set<os::Subnet>> groups;
  for (const os::InterfaceAddress& address : *addresses) {
    const bool is_v6 = std::holds_alternative<Ipv6Address>(address.subnet.address);
    // Nothing can be sent on an interface that is down, nor to ff02::fb on loopback.
    if (!address.is_up || (is_v6 && (!enable_ipv6_ || address.is_loopback))) continue;
    groups[{address.index, is_v6 ? os::IpFamily::V6 : os::IpFamily::V4}].insert(address.subnet);
  }

  std::vector<InterfaceSnapshot> found;
  std::uint32_t last_id = last_id_.value;
  for (const auto& [key, subnets] : groups) {
    const auto known = std::ranges::find(
        interfaces_, key, [](const auto& old) { return std::pair(old.os_index, old.family); });
    if (known == interfaces_.end() && last_id == std::numeric_limits<std::uint32_t>::max()) {
      return fail(MdnsError::InterfaceIdsExhausted{});
    }
    const InterfaceId id = known == interfaces_.end() ? InterfaceId{++last_id} : known->id;
    found.push_back({id, key.first, key.second, {subnets.begin(), subnets.end()}});
  }
  return found;
}

MdnsResult<bool> MdnsSockets::refresh() {
  auto found = enumerate();
  if (!found) return fail(found.error());
  if (*found == interfaces_) return false;

  Pairs pairs;
  for (const InterfaceSnapshot& interface : *found) {
    if (contains(interfaces_, interface)) continue;
    auto pair = SocketPair::open(interface);
    if (!pair) return fail(pair.error());
    pairs.emplace(interface.id, std::move(*pair));
  }
  if (registration_) {
    if (auto added = registration_->register_all(pairs); !added) return fail(added.error());
  }

  // Nothing fails from here on. Closing a socket takes it out of the poll.
  for (const InterfaceSnapshot& interface : *found) {
    if (!pairs.contains(interface.id)) pairs.insert(pairs_.extract(interface.id));
    last_id_ = std::max(last_id_, interface.id);
  }
  pairs_ = std::move(pairs);
  interfaces_ = std::move(*found);
  receive_cursor_ = 0;
  return true;
}

MdnsResult<> MdnsSockets::send(const MdnsAction& action) {
  const SocketPair* pair = find_value(pairs_, action.interface);
  if (!pair) return fail(MdnsError::UnknownInterface{action.interface});
  const auto sent =
      os::send_to(pair->send, action.packet, action.destination.value_or(pair->group));
  if (sent) return {};
  if (sent.error().would_block()) return fail(MdnsError::Congested{action.interface});
  return fail(MdnsError::Io{MdnsIoOperation::Send, action.interface, sent.error()});
}

MdnsResult<std::optional<ReceivedDatagram>> MdnsSockets::receive(MutableByteSpan buffer) {
  const std::size_t sockets = 2 * interfaces_.size();
  for (std::size_t tried = 0; tried < sockets; ++tried) {
    const std::size_t index = (receive_cursor_ + tried) % sockets;
    const InterfaceSnapshot& interface = interfaces_[index / 2];
    const SocketPair& pair = pairs_.at(interface.id);
    const auto received = os::receive_from(index % 2 == 0 ? pair.receive : pair.send, buffer);
    if (!received && received.error().would_block()) continue;
    if (!received) {
      return fail(MdnsError::Io{MdnsIoOperation::Receive, interface.id, received.error()});
    }
    receive_cursor_ = index + 1;
    return ReceivedDatagram{received->source, received->len,
                            owner(interface, pair, received->arrival)};
  }
  return std::nullopt;
}

/// A datagram that came in on another interface is that interface's, unless it was sent to the
/// group: then that interface's own socket has a copy. Where the kernel cannot be told to leave
/// them out, other groups' datagrams arrive too.
InterfaceId MdnsSockets::owner(const InterfaceSnapshot& reader, const SocketPair& pair,
                               const std::optional<os::Arrival>& arrival) const {
  if (!arrival) return reader.id;
  const bool own_interface = arrival->interface == reader.os_index;
  if (std::visit([](const auto& ip) { return ip.is_multicast(); }, arrival->destination)) {
    return own_interface && arrival->destination == pair.group.ip() ? reader.id : InterfaceId{};
  }
  if (own_interface) return reader.id;
  const auto found = std::ranges::find_if(interfaces_, [&](const InterfaceSnapshot& interface) {
    return interface.os_index == arrival->interface && interface.family == reader.family;
  });
  return found == interfaces_.end() ? InterfaceId{} : found->id;
}

Result<void, IoError> MdnsSockets::attach(os::Registry registry, os::TokenSpace space,
                                          os::WakeHandle) {
  Registration registration{std::move(registry), space};
  if (const auto added = registration.register_all(pairs_); !added) {
    const IoErrorKind kind = std::get<MdnsError::Io>(added.error()).error.kind();
    return fail(IoError(kind, to_string(added.error())));
  }
  registration_ = std::move(registration);
  return {};
}

MdnsResult<> MdnsSockets::Registration::register_all(const Pairs& pairs) const {
  for (auto next = pairs.begin(); next != pairs.end(); ++next) {
    const auto& [id, pair] = *next;
    const os::Token token = space.token(id.value);
    auto added =
        space.index_of(token) == id.value
            ? registry.add(pair.receive, token, os::Interest::Readable)
            : fail(IoError(IoErrorKind::OutOfMemory, "no readiness token left for an mDNS socket"));
    if (added) {
      added = registry.add(pair.send, token, os::Interest::Readable);
      if (added) continue;
      (void)registry.remove(pair.receive);
    }
    for (auto done = pairs.begin(); done != next; ++done) {
      (void)registry.remove(done->second.receive);
      (void)registry.remove(done->second.send);
    }
    return fail(MdnsError::Io{MdnsIoOperation::Register, id, added.error()});
  }
  return {};
}

}  // namespace corvane::mdns
