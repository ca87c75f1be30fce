// How setting up the QUIC transport, its certificates or its sockets fails.
#pragma once

#include <cstdint>

#include "core/result.h"

namespace corvane::quic {

enum class QuicBindErrorKind : std::uint8_t {
  Policy,
  Limits,
  InvalidAddress,
  AddressCount,
  TlsCertificate,
  WebTransportCertificate,
  TlsSetup,
  Socket,
};

/// Why the QUIC transport could not be bound.
using QuicBindError = Error<QuicBindErrorKind>;

}  // namespace corvane::quic
