// Who a peer's certificate proves it to be. That the peer holds the certificate's key is proved
// apart from this, by the signature in the TLS handshake.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"
#include "core/pq_policy.h"
#include "core/result.h"
#include "identity/peer_id.h"
#include "transport/quic/tls/tls_error.h"

namespace corvane::quic {

struct VerifiedCertificate {
  PeerId peer_id;
  bool mldsa_certificate = false;  // the certificate key is ML-DSA-65, not ECDSA P-256
  bool hybrid_host_key = false;
};

/// Checks the self-signature, the validity period, the extensions and the identity's signature.
Result<VerifiedCertificate, TlsError> verify_libp2p_certificate(ByteSpan der,
                                                                std::uint64_t now_secs);

/// What one handshake demands of its peer.
struct Libp2pVerifier {
  std::optional<PeerId> expected;  // the peer that was dialled
  PqAuthPolicy pq_auth = PqAuthPolicy::Prefer;

  /// Judges a chain of `chain_len` certificates that starts with `leaf`; the error is the reason
  /// for rejecting it.
  Result<PeerId, std::string> verify_certificate(ByteSpan leaf, std::size_t chain_len,
                                                 std::uint64_t now_secs) const;
};

}  // namespace corvane::quic
