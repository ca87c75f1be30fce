#include "core/ids.h"

#include "core/format.h"

namespace corvane {

std::string to_string(ConnectionNamespace ns) {
  using enum ConnectionNamespace;
  switch (ns) {
    case Unspecified: return "unspecified";
    case QuicIp4: return "quic/ip4";
    case QuicIp6: return "quic/ip6";
    case TcpIp4: return "tcp/ip4";
    case TcpIp6: return "tcp/ip6";
    case WebTransport: return "webtransport";
    case MeshIp4: return "mesh/ip4";
    case MeshIp6: return "mesh/ip6";
    case Circuit: return "circuit";
  }
  return fmt::format("ns({})", static_cast<unsigned>(ns));
}

std::string to_string(ConnectionId id) {
  if (id.ns() == ConnectionNamespace::Unspecified) return std::to_string(id.counter());
  return fmt::format("{}#{}", id.ns(), id.counter());
}

std::string to_string(StreamId id) { return std::to_string(id.value); }

std::string to_string(ConnectId id) { return std::to_string(id.value); }

}  // namespace corvane
