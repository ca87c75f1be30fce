// An endpoint's TLS 1.3 material, and the OpenSSL sessions made from it for QUIC handshakes. One
// thread at a time may use an identity and its sessions; a session may outlive its identity.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <openssl/ssl.h>

#include "core/pq_policy.h"
#include "core/result.h"
#include "crypto/openssl.h"
#include "identity/keypair.h"
#include "identity/peer_id.h"
#include "transport/quic/tls/bind_error.h"
#include "transport/quic/tls/certified_key.h"

namespace corvane::quic {

inline constexpr std::string_view kLibp2pAlpn = "libp2p";
inline constexpr std::string_view kHttp3Alpn = "h3";

using SslPtr = crypto::Owned<SSL, SSL_free>;

class TlsIdentity {
 public:
  /// Makes fresh certificates: ML-DSA-65 for a hybrid identity, and ECDSA unless post-quantum
  /// authentication is required.
  static Result<TlsIdentity, QuicBindError> create(const Keypair& identity, PqKexPolicy pq_kex,
                                                   PqAuthPolicy pq_auth);

  /// The time at which certificates must be valid. While there is none, the system clock is read.
  void set_time(std::optional<std::uint64_t> unix_secs);

  // Each of these gives a session with everything set but its role and its transport, or null when
  // memory runs out. A peer that offers or selects no ALPN at all is left for the caller to refuse.

  /// Accepts only `expected`.
  SslPtr client_session(const PeerId& expected) const;

  /// Demands a certificate of the client.
  SslPtr server_session() const;

  /// Presents `certificate` to browsers, which have none of their own. With `serves_libp2p`, a
  /// client that offers that protocol gets it and a peer certificate; it may then finish the
  /// handshake without an identity, and the caller must refuse it.
  SslPtr webtransport_server_session(const CertifiedKey& certificate, bool serves_libp2p) const;

  struct Material;

 private:
  explicit TlsIdentity(std::shared_ptr<Material> material) : material_(std::move(material)) {}

  std::shared_ptr<Material> material_;
};

/// The peer that the session's certificate names. It is authenticated only once the handshake is
/// complete.
std::optional<PeerId> verified_peer(const SSL* session);

/// Why the session refused its peer's certificate, if it did.
std::optional<std::string> rejection(const SSL* session);

}  // namespace corvane::quic
