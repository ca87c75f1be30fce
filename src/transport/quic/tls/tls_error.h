// How making, reading or checking a TLS certificate fails.
#pragma once

#include <cstdint>

#include "core/result.h"

namespace corvane::quic {

enum class TlsErrorKind : std::uint8_t {
  MissingExtension,
  DuplicateExtension,
  UnsupportedCriticalExtension,
  InvalidExtension,
  ExtensionSignature,
  InvalidPublicKey,
  UnsupportedHostKey,
  SelfSignature,
  UnsupportedSignatureAlgorithm,
  NotValid,
  Der,
  Generation,
};

/// Why a certificate could not be made or was refused.
using TlsError = Error<TlsErrorKind>;

inline auto generation_failed(const auto& detail) {
  return fail(TlsErrorKind::Generation, "certificate generation failed: {}", detail);
}

}  // namespace corvane::quic
