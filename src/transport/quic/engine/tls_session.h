// The TLS handshake of one QUIC connection: an OpenSSL session joined to its ngtcp2 connection.
#pragma once

#include <memory>
#include <string_view>

#include <ngtcp2/ngtcp2_crypto.h>
#include <ngtcp2/ngtcp2_crypto_ossl.h>
#include <openssl/ssl.h>

#include "core/bytes.h"
#include "crypto/openssl.h"

namespace corvane::quic {

using SslPtr = crypto::Owned<SSL, SSL_free>;

/// An OpenSSL session that speaks through one ngtcp2 connection. It takes over the session's
/// application data; certificates, verification and ALPN are as its creator configured them.
class TlsSession {
 public:
  TlsSession(SslPtr ssl, ngtcp2_conn* conn);
  TlsSession(const TlsSession&) = delete;
  TlsSession& operator=(const TlsSession&) = delete;
  ~TlsSession();

  const SSL* ssl() const { return ssl_.get(); }

  /// Empty when none was agreed.
  std::string_view alpn() const;

  /// RFC 8446's exporter, with an empty context.
  [[nodiscard]] bool export_keying_material(std::string_view label, MutableByteSpan out) const;

 private:
  ngtcp2_crypto_conn_ref conn_ref_;
  crypto::Owned<ngtcp2_crypto_ossl_ctx, ngtcp2_crypto_ossl_ctx_del> bridge_;
  SslPtr ssl_;  // goes first: it points into the bridge's buffers
};

}  // namespace corvane::quic
