#include "services/mdns/interface.h"

#include <algorithm>

#include "core/format.h"

namespace corvane::mdns {

std::string to_string(InterfaceId id) { return fmt::format("InterfaceId({})", id.value); }

const InterfaceSnapshot* find_interface(std::span<const InterfaceSnapshot> interfaces,
                                        InterfaceId id) {
  const auto found = std::ranges::find(interfaces, id, &InterfaceSnapshot::id);
  return found == interfaces.end() ? nullptr : &*found;
}

bool source_is_on_link(const InterfaceSnapshot& interface, const IpAddress& source) {
  return std::ranges::any_of(interface.addrs,
                             [&](const os::Subnet& subnet) { return subnet.contains(source); });
}

}  // namespace corvane::mdns
