/*
 * Decodes DER certificates and private keys into OpenSSL objects, checks that the key belongs to
 * the leaf, and hands both to TLS sessions. The two factories fill one block of objects, load from
 * a generated certificate and provided from a user's chain, and nothing changes that block
 * afterwards. install gives it to a session, and provided also calls it on a trial session as its
 * last test.
 */
#include "transport/quic/tls/certified_key.h"

#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "crypto/openssl.h"

namespace corvane::quic {
namespace {

void free_chain(STACK_OF(X509) * chain) { OSSL_STACK_OF_X509_free(chain); }

using X509Ptr = crypto::Owned<X509, X509_free>;
using ChainPtr = crypto::Owned<STACK_OF(X509), free_chain>;

X509Ptr decode_certificate(ByteSpan der) {
  const std::uint8_t* next = der.data();
  return X509Ptr(d2i_X509(nullptr, &next, static_cast<long>(der.size())));
}

crypto::PkeyPtr decode_private_key(ByteSpan der) {
  const std::uint8_t* next = der.data();
  return crypto::PkeyPtr(d2i_AutoPrivateKey(nullptr, &next, static_cast<long>(der.size())));
}

}  // namespace

struct CertifiedKey::Objects {
  X509Ptr leaf;
  ChainPtr intermediates;  // may be null
  std::shared_ptr<EVP_PKEY> key;
};

Result<CertifiedKey, QuicBindError> CertifiedKey::load(
    const Result<GeneratedCertificate, TlsError>& generated) {
  if (!generated) return certificate_failed(generated.error());
  X509Ptr leaf = decode_certificate(generated->der);
  if (!leaf || X509_check_private_key(leaf.get(), generated->key.get()) != 1) {
    return fail(QuicBindErrorKind::TlsSetup,
                "QUIC TLS setup failed while loading the certificate: {}",
                crypto::take_error_text());
  }
  return CertifiedKey(std::make_shared<Objects>(std::move(leaf), nullptr, generated->key));
}

Result<CertifiedKey, std::string> CertifiedKey::provided(std::span<const ByteVec> chain,
                                                         ByteSpan key) {
  const auto unusable = [] {
    return fail("loading the chain and key: " + crypto::take_error_text());
  };
  auto objects = std::make_shared<Objects>(decode_certificate(chain.front()),
                                           ChainPtr(sk_X509_new_null()), decode_private_key(key));
  if (!objects->leaf || !objects->intermediates || !objects->key) return unusable();
  // Entry 0 is the leaf, so a chain of three adds entries 1 and 2, in the order given, and a chain
  // of one leaves the list empty.
  for (const ByteVec& der : chain.subspan(1)) {
    const X509Ptr certificate = decode_certificate(der);
    // The flag makes the list take a reference of its own; certificate drops its one at the end of
    // each pass, which would otherwise leave the list with a dangling pointer.
    if (!certificate ||
        X509_add_cert(objects->intermediates.get(), certificate.get(), X509_ADD_FLAG_UP_REF) != 1) {
      return unusable();
    }
  }
  if (!crypto::succeeded(X509_check_private_key(objects->leaf.get(), objects->key.get()))) {
    return fail(std::string("the private key does not match the leaf certificate"));
  }

  // A key that TLS cannot sign with is refused now, not at every handshake.
  const CertifiedKey certified(std::move(objects));
  const crypto::Owned<SSL_CTX, SSL_CTX_free> context(SSL_CTX_new(TLS_method()));
  const crypto::Owned<SSL, SSL_free> trial(context ? SSL_new(context.get()) : nullptr);
  if (!trial || !certified.install(trial.get())) return unusable();
  return certified;
}

bool CertifiedKey::install(SSL* session) const {
  // Override replaces a certificate already set for this key type, which OpenSSL would otherwise
  // refuse to do. The session takes its own references, so it may outlive this object.
  return SSL_use_cert_and_key(session, objects_->leaf.get(), objects_->key.get(),
                              objects_->intermediates.get(), /*override=*/1) == 1;
}

}  // namespace corvane::quic
