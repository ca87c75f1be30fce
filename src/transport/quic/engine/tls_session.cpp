#include "transport/quic/engine/tls_session.h"

#include <new>
#include <utility>

namespace corvane::quic {
namespace {

ngtcp2_conn* conn_of(ngtcp2_crypto_conn_ref* ref) {
  return static_cast<ngtcp2_conn*>(ref->user_data);
}

}  // namespace

TlsSession::TlsSession(SslPtr ssl, ngtcp2_conn* conn)
    : conn_ref_{conn_of, conn}, ssl_(std::move(ssl)) {
  ngtcp2_crypto_ossl_ctx* bridge = nullptr;
  if (ngtcp2_crypto_ossl_ctx_new(&bridge, ssl_.get()) != 0) throw std::bad_alloc();
  bridge_.reset(bridge);

  int status = 0;
  if (ngtcp2_conn_is_server(conn) != 0) {
    SSL_set_accept_state(ssl_.get());
    status = ngtcp2_crypto_ossl_configure_server_session(ssl_.get());
  } else {
    SSL_set_connect_state(ssl_.get());
    status = ngtcp2_crypto_ossl_configure_client_session(ssl_.get());
  }
  if (status != 0) crypto::throw_failure("preparing a TLS session for QUIC");
  crypto::require(SSL_set_app_data(ssl_.get(), &conn_ref_), "preparing a TLS session for QUIC");
  ngtcp2_conn_set_tls_native_handle(conn, bridge);
}

// `SSL_free` calls back for as long as the application data is set, and ngtcp2 may be gone.
TlsSession::~TlsSession() { SSL_set_app_data(ssl_.get(), nullptr); }

std::string_view TlsSession::alpn() const {
  const std::uint8_t* name = nullptr;
  unsigned length = 0;
  SSL_get0_alpn_selected(ssl_.get(), &name, &length);
  return as_text({name, length});
}

bool TlsSession::export_keying_material(std::string_view label, MutableByteSpan out) const {
  return crypto::succeeded(SSL_export_keying_material(ssl_.get(), out.data(), out.size(),
                                                      label.data(), label.size(), nullptr, 0, 0));
}

}  // namespace corvane::quic
