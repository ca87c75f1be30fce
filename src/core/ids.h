// Identifiers of connections, streams and connect attempts. Each is its own type.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace corvane {

/// Names the transport that issued a connection identifier. No two transports share one.
enum class ConnectionNamespace : std::uint8_t {
  Unspecified = 0,
  QuicIp4 = 1,
  QuicIp6 = 2,
  TcpIp4 = 3,
  TcpIp6 = 4,
  WebTransport = 5,
  MeshIp4 = 6,
  MeshIp6 = 7,
  Circuit = 128,
};

/// A namespace byte over a 56-bit counter.
struct ConnectionId {
  static constexpr unsigned kCounterBits = 56;
  static constexpr std::uint64_t kMaxCounter = (std::uint64_t{1} << kCounterBits) - 1;

  static constexpr ConnectionId in(ConnectionNamespace ns, std::uint64_t counter) {
    return {static_cast<std::uint64_t>(ns) << kCounterBits | (counter & kMaxCounter)};
  }

  constexpr ConnectionNamespace ns() const {
    return static_cast<ConnectionNamespace>(value >> kCounterBits);
  }
  constexpr std::uint64_t counter() const { return value & kMaxCounter; }
  constexpr bool is_circuit() const { return ns() == ConnectionNamespace::Circuit; }

  auto operator<=>(const ConnectionId&) const = default;

  std::uint64_t value = 0;
};

/// The multiplexer's or QUIC's own number of a stream within one connection.
struct StreamId {
  std::uint64_t value = 0;

  auto operator<=>(const StreamId&) const = default;
};

struct StreamKey {
  ConnectionId conn;
  StreamId stream;

  auto operator<=>(const StreamKey&) const = default;
};

/// One connect attempt of the engine.
struct ConnectId {
  std::uint64_t value = 0;

  auto operator<=>(const ConnectId&) const = default;
};

std::string to_string(ConnectionNamespace ns);
std::string to_string(ConnectionId id);
std::string to_string(StreamId id);
std::string to_string(ConnectId id);

}  // namespace corvane

/// Connection identifiers are ours, so a peer cannot make them collide. Stream identifiers are the
/// peer's to choose and have no hash: keep them in ordered maps.
template <>
struct std::hash<corvane::ConnectionId> {
  std::size_t operator()(corvane::ConnectionId id) const noexcept { return id.value; }
};
