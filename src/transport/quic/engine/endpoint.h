// The QUIC engine's front door: routes each datagram to its connection, and answers those that have
// none without keeping any state. Speaks QUIC version 1 only and does no I/O. For one thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/one_of.h"
#include "core/result.h"
#include "crypto/secret.h"
#include "os/udp_socket.h"
#include "transport/quic/engine/connection.h"
#include "transport/quic/engine/router.h"

namespace corvane::quic {

/// A datagram that could start a connection: `accept` it, `retry` it or drop it. Borrows its bytes.
struct Incoming {
  os::Datagrams datagram;
  FirstPacket packet;

  bool is_address_validated() const { return packet.original_cid.has_value(); }
};

struct ArrivalKinds {
  struct Ignored {};
  /// Its connection has taken it and wants to be polled.
  struct Delivered {
    ConnectionId conn;
  };
  /// A stateless answer for a listener to send.
  struct Response {
    os::Datagrams datagram;
  };
  using Variant = std::variant<Ignored, Delivered, Incoming, Response>;
};

/// What became of a received datagram.
using Arrival = OneOf<ArrivalKinds>;

/// An answer that it returns is valid until its next call.
class Endpoint {
 public:
  explicit Endpoint(bool discover_mtu);

  /// `path.local` is the address that the socket is bound to.
  Result<std::unique_ptr<Connection>, std::string> connect(ConnectionId id, const os::UdpPath& path,
                                                           const TransportSettings& settings,
                                                           SslPtr tls, Nanos now);

  /// Takes a single datagram, of any length.
  Arrival receive(const os::Datagrams& datagram, Nanos now);

  /// Asks the client to prove its address.
  std::optional<os::Datagrams> retry(const Incoming& incoming, Nanos now);

  /// Fails, perhaps with an answer, when the first packet already rules a connection out.
  Result<std::unique_ptr<Connection>, std::optional<os::Datagrams>> accept(
      const Incoming& incoming, ConnectionId id, const TransportSettings& settings, SslPtr tls,
      Nanos now);

 private:
  Arrival receive_first(const os::Datagrams& datagram, Nanos now);
  /// Marks the address as validated if the token is good. Returns ngtcp2's verdict.
  int check_token(Incoming& incoming, Nanos now) const;
  Arrival receive_stray(const os::Datagrams& datagram, ByteSpan cid, Nanos now);
  Arrival negotiate_version(const os::Datagrams& datagram, const ngtcp2_version_cid& header);
  /// The first `length` bytes of `response_`, if there are any, as the answer to `datagram`.
  std::optional<os::Datagrams> answer(const os::Datagrams& datagram, ngtcp2_ssize length) const;

  bool discover_mtu_;
  Router router_;
  crypto::Secret<32> retry_secret_ = crypto::Secret<32>::random();
  Nanos next_stateless_reset_ = 0;
  std::array<std::uint8_t, NGTCP2_MAX_UDP_PAYLOAD_SIZE> response_;
};

}  // namespace corvane::quic
