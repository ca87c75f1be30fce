// One component of a multiaddress, with its text and binary forms.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "address/certhash.h"
#include "address/ip_address.h"
#include "core/bytes.h"
#include "core/one_of.h"
#include "core/result.h"
#include "identity/peer_id.h"

namespace corvane {

enum class MultiaddrErrorKind : std::uint8_t {
  MissingLeadingSlash,
  EmptySegment,
  MissingValue,
  UnknownProtocol,
  InvalidIp4,
  InvalidIp6,
  InvalidPort,
  InvalidDns,
  InvalidPeerId,
  InvalidCerthash,
  UnknownCode,
  Truncated,
  InvalidBinaryValue,
  Varint,
};
using MultiaddrError = Error<MultiaddrErrorKind>;

struct ProtocolKinds {
  struct Ip4 {
    Ipv4Address address;
    auto operator<=>(const Ip4&) const = default;
  };
  struct Ip6 {
    Ipv6Address address;
    auto operator<=>(const Ip6&) const = default;
  };
  struct Dns {
    std::string name;
    auto operator<=>(const Dns&) const = default;
  };
  struct Dns4 {
    std::string name;
    auto operator<=>(const Dns4&) const = default;
  };
  struct Dns6 {
    std::string name;
    auto operator<=>(const Dns6&) const = default;
  };
  struct Tcp {
    std::uint16_t port;
    auto operator<=>(const Tcp&) const = default;
  };
  struct Udp {
    std::uint16_t port;
    auto operator<=>(const Udp&) const = default;
  };
  struct QuicV1 {
    auto operator<=>(const QuicV1&) const = default;
  };
  struct WebTransport {
    auto operator<=>(const WebTransport&) const = default;
  };
  struct Certhash {
    corvane::Certhash hash;
    auto operator<=>(const Certhash&) const = default;
  };
  struct P2p {
    PeerId peer_id;
    auto operator<=>(const P2p&) const = default;
  };
  struct P2pCircuit {
    auto operator<=>(const P2pCircuit&) const = default;
  };

  using Variant = std::variant<Ip4, Ip6, Dns, Dns4, Dns6, Tcp, Udp, QuicV1, WebTransport, Certhash,
                               P2p, P2pCircuit>;
};

/// Components order by kind, as listed above, then by value.
struct Protocol : OneOf<ProtocolKinds> {
  using OneOf::OneOf;

  /// Takes "/name" or "/name/value" from the front of `text`, which must begin with '/'.
  static Result<Protocol, MultiaddrError> read_text(std::string_view& text);

  /// Takes one component from the front of `bytes`.
  static Result<Protocol, MultiaddrError> read_binary(ByteSpan& bytes);
  void write_binary(ByteVec& out) const;

  bool is_ip() const { return is<Ip4, Ip6>(); }
  bool is_dns() const { return is<Dns, Dns4, Dns6>(); }
  bool is_host() const { return is_ip() || is_dns(); }

  /// Whether it is the address 0.0.0.0 or `::`.
  bool is_unspecified() const;
};

/// "/name" or "/name/value".
std::string to_string(const Protocol& protocol);

/// Whether the name is not empty and has no '/', white space or control character.
bool is_valid_dns(std::string_view name);

}  // namespace corvane
