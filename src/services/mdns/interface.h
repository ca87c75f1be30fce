// The network interfaces as mDNS serves them: one entry for each address family of an interface,
// with the subnets that decide whether a sender is on its link.
#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "os/interfaces.h"

namespace corvane::mdns {

/// Names one address family of one interface for as long as that exists. Starts at 1.
struct InterfaceId {
  std::uint32_t value = 0;

  auto operator<=>(const InterfaceId&) const = default;
};

std::string to_string(InterfaceId id);

struct InterfaceSnapshot {
  InterfaceId id;
  std::uint32_t os_index = 0;
  os::IpFamily family = os::IpFamily::V4;
  std::vector<os::Subnet> addrs;  // ascending and distinct

  bool operator==(const InterfaceSnapshot&) const = default;
};

/// Null when `id` is not listed.
const InterfaceSnapshot* find_interface(std::span<const InterfaceSnapshot> interfaces,
                                        InterfaceId id);

/// Whether `source` lies in one of the interface's subnets.
bool source_is_on_link(const InterfaceSnapshot& interface, const IpAddress& source);

}  // namespace corvane::mdns
