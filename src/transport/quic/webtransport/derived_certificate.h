// The certificates that browsers accept by their hash. Each is a pure function of the identity and
// an epoch, so a restart keeps the published addresses and a hash can be announced ahead of its
// time. Any change to these bytes breaks every address that has been handed out.
#pragma once

#include <cstdint>

#include "address/certhash.h"
#include "core/bytes.h"
#include "core/result.h"
#include "identity/keypair.h"
#include "transport/quic/tls/certified_key.h"
#include "transport/quic/tls/tls_error.h"

namespace corvane::quic {

/// 13 days. A browser takes a certificate that is valid for 14 at most.
inline constexpr std::uint64_t kCertificateEpochSecs = 1'123'200;

/// Valid from an hour before the epoch until 23 hours after it.
Result<GeneratedCertificate, TlsError> webtransport_certificate(const Keypair& identity,
                                                                std::uint64_t epoch);

Certhash certhash(ByteSpan certificate);

}  // namespace corvane::quic
