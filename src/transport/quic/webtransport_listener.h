// What the sockets of a transport that serve WebTransport share.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/result.h"
#include "core/time.h"
#include "os/std_entropy.h"
#include "transport/quic/config.h"
#include "transport/quic/engine/settings.h"
#include "transport/quic/webtransport/certificates.h"

namespace corvane::quic {

struct WebTransportListener {
  /// Takes the transport's settings for plain QUIC.
  static Result<std::unique_ptr<WebTransportListener>, QuicBindError> create(
      const QuicNodeConfig& config, TransportSettings settings);

  /// Whether the certificate was rotated. Without a time, the system clock is read.
  bool advance(std::optional<std::uint64_t> unix_secs);

  Certificates certificates;
  /// For every connection of such a socket: they are sent before its protocol is known.
  TransportSettings settings;
  Millis handshake_timeout_ms;
  std::uint64_t max_streams;
  os::StdEntropy entropy = {};
};

}  // namespace corvane::quic
