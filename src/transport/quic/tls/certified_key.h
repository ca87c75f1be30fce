// A certificate chain and its private key, in the form that OpenSSL presents them.
#pragma once

#include <memory>
#include <span>
#include <string>

#include <openssl/types.h>

#include "core/bytes.h"
#include "core/result.h"
#include "transport/quic/tls/bind_error.h"
#include "transport/quic/tls/tls_error.h"

namespace corvane::quic {

/// A certificate of our own making.
struct GeneratedCertificate {
  ByteVec der;
  std::shared_ptr<EVP_PKEY> key;
};

/// The bind error for a certificate that could not be made.
inline auto certificate_failed(const TlsError& error) {
  return fail(QuicBindErrorKind::TlsCertificate, "QUIC TLS certificate: {}", error);
}

/// Immutable: copies share the OpenSSL objects, and so do the sessions that present it.
class CertifiedKey {
 public:
  /// Passes a failure to generate on as a bind error.
  static Result<CertifiedKey, QuicBindError> load(
      const Result<GeneratedCertificate, TlsError>& generated);

  /// A user's DER chain, leaf first and not empty, and DER key (PKCS#8, SEC1 or PKCS#1).
  static Result<CertifiedKey, std::string> provided(std::span<const ByteVec> chain, ByteSpan key);

  /// Makes this what `session` presents.
  [[nodiscard]] bool install(SSL* session) const;

 private:
  struct Objects;

  explicit CertifiedKey(std::shared_ptr<const Objects> objects) : objects_(std::move(objects)) {}

  std::shared_ptr<const Objects> objects_;
};

}  // namespace corvane::quic
