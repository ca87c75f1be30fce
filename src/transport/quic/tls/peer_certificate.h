// The certificates of the libp2p TLS handshake: self-signed with a throw-away key, which an
// extension ties to the peer's identity key.
#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "core/result.h"
#include "identity/keypair.h"
#include "transport/quic/tls/certified_key.h"
#include "transport/quic/tls/tls_error.h"
#include "transport/quic/tls/x509.h"

namespace corvane::quic {

/// What the identity key signs to vouch for the certificate key in `key_info`.
ByteVec key_binding_message(ByteSpan key_info);

/// The fields of a certificate for the key in `key_info`, which signs with `algorithm`. It is valid
/// from an hour before `now_secs` for about a century.
Result<x509::Template, TlsError> peer_certificate_template(const Keypair& identity,
                                                           der::Oid algorithm, ByteVec key_info,
                                                           std::uint64_t now_secs);

/// With a fresh ECDSA P-256 key.
Result<GeneratedCertificate, TlsError> generate_certificate(const Keypair& identity,
                                                            std::uint64_t now_secs);

/// With a fresh ML-DSA-65 key.
Result<GeneratedCertificate, TlsError> generate_mldsa65_certificate(const Keypair& identity,
                                                                    std::uint64_t now_secs);

}  // namespace corvane::quic
