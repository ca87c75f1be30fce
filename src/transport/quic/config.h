// The settings of a QUIC transport: its identity, limits, policies and the certificate that it
// serves to browsers.
#pragma once

#include <array>
#include <variant>
#include <vector>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/pq_policy.h"
#include "crypto/secret.h"
#include "identity/keypair.h"
#include "transport/quic/limits.h"

namespace corvane::quic {

struct WebTransportCertificatesKinds {
  /// Derived from the identity and rotated; listen addresses carry the certificates' hashes.
  struct Derived {};
  /// The user's own, served as it is.
  struct Provided {
    crypto::SecretBytes key;     ///< DER
    std::vector<ByteVec> chain;  ///< DER, leaf first
  };
  using Variant = std::variant<Derived, Provided>;
};

/// Where the certificate that browsers see comes from.
using WebTransportCertificates = OneOf<WebTransportCertificatesKinds>;

struct QuicNodeConfig {
  Keypair identity;
  QuicLimits limits;
  /// For the connections of the IPv4 socket, then for those of the IPv6 socket.
  std::array<ConnectionNamespace, 2> namespaces = {ConnectionNamespace::QuicIp4,
                                                   ConnectionNamespace::QuicIp6};
  PqAuthPolicy pq_auth = PqAuthPolicy::Prefer;
  PqKexPolicy pq_kex = PqKexPolicy::Prefer;
  WebTransportCertificates webtransport_certificates;
};

}  // namespace corvane::quic
