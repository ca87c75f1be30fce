// A network address as a list of protocol components, such as /ip4/127.0.0.1/udp/4001/quic-v1.
#pragma once

#include <compare>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "address/protocol.h"
#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

/// WebTransport counts as QUIC.
enum class TransportKind : std::uint8_t { Tcp, Quic };

std::string_view to_string(TransportKind kind);

/// Any sequence of components is an address, the empty one included; the shape tests below say
/// whether a transport can use it. Addresses order lexicographically by component.
class Multiaddr {
 public:
  Multiaddr() = default;
  Multiaddr(std::initializer_list<Protocol> components) : components_(components) {}
  explicit Multiaddr(std::span<const Protocol> components)
      : components_(components.begin(), components.end()) {}

  static Result<Multiaddr, MultiaddrError> from_str(std::string_view text);
  static Result<Multiaddr, MultiaddrError> from_bytes(ByteSpan bytes);
  ByteVec to_bytes() const;

  std::span<const Protocol> components() const { return components_; }
  bool empty() const { return components_.empty(); }

  /// Whether any component is a `Kind`.
  template <class Kind>
  bool contains() const {
    for (const Protocol& component : components_) {
      if (component.is<Kind>()) return true;
    }
    return false;
  }

  void push(Protocol component) { components_.push_back(std::move(component)); }

  /// A copy with one more component.
  Multiaddr with(Protocol component) const;
  Multiaddr without_certhashes() const;

  /// The transport for exactly host/tcp, host/udp/quic-v1 or a WebTransport address.
  std::optional<TransportKind> transport_kind() const;

  /// Whether it is host/udp/quic-v1/webtransport followed by nothing but certificate hashes.
  bool is_webtransport() const;

  /// Whether it is a transport's address followed by exactly p2p and p2p-circuit.
  bool is_relay_circuit_transport() const;

  bool operator==(const Multiaddr& other) const;
  std::strong_ordering operator<=>(const Multiaddr& other) const;

 private:
  std::vector<Protocol> components_;
};

std::string to_string(const Multiaddr& address);

/// The addresses among `encoded` that parse, in their order. A peer's lists may hold any bytes.
std::vector<Multiaddr> parse_each(std::span<const ByteVec> encoded);

}  // namespace corvane
