#include "services/mdns/error.h"

#include "core/result.h"

namespace corvane::mdns {
namespace {

std::string_view describe(MdnsIoOperation operation) {
  using enum MdnsIoOperation;
  switch (operation) {
    case EnumerateInterfaces: return "enumerating network interfaces";
    case OpenSocket: return "opening an mDNS socket";
    case ConfigureSocket: return "configuring an mDNS socket";
    case Bind: return "binding the mDNS port";
    case JoinGroup: return "joining the mDNS multicast group";
    case Register: return "registering an mDNS socket for readiness";
    case Send: return "sending an mDNS datagram";
    case Receive: return "receiving an mDNS datagram";
  }
  broken_invariant("unknown mDNS operation");
}

}  // namespace

std::string to_string(const MdnsError& error) {
  using E = MdnsError;
  return match(
      error,
      [](E::Unsupported) -> std::string { return "mDNS sockets are unsupported on this target"; },
      [](E::NoInterfaceAddress e) {
        return fmt::format("mDNS interface {} has no usable address", e.interface);
      },
      [](E::UnknownInterface e) {
        return fmt::format("mDNS interface {} is no longer active", e.interface);
      },
      [](E::Congested e) {
        return fmt::format("mDNS interface {} cannot take another datagram yet", e.interface);
      },
      [](E::Oversized e) {
        return fmt::format("mDNS interface {} cannot carry {} bytes; its send buffer holds {}",
                           e.interface, e.len, e.capacity);
      },
      [](E::InterfaceIdsExhausted) -> std::string {
        return "mDNS interface id space is exhausted";
      },
      [](const E::Io& e) {
        const auto where = e.interface ? fmt::format(" on mDNS interface {}", *e.interface) : "";
        return fmt::format("{} failed{}: {}: {}", describe(e.operation), where, e.error.kind(),
                           e.error);
      });
}

bool same_failure(const MdnsError& a, const MdnsError& b) {
  const auto* first = a.as<MdnsError::Io>();
  const auto* second = b.as<MdnsError::Io>();
  if (!first || !second) return a == b;
  return first->operation == second->operation && first->interface == second->interface;
}

}  // namespace corvane::mdns
