/*
 * Builds one TLS 1.3 context per identity and makes sessions whose callbacks pick the protocol and
 * certificate and judge the peer. Each session owns a Handshake, stored in its ex data, where the
 * callbacks find their state. On a server on_client_hello settles which protocol is spoken,
 * choose_certificate and select_protocol act on that, and verify_peer records the verdict.
 * verified_peer and rejection read that verdict afterwards. The sessions share the identity's
 * Material, which they keep alive.
 */
#include "transport/quic/tls/tls_identity.h"

#include <exception>

#include <openssl/x509.h>

#include "os/std_clock.h"
#include "transport/quic/tls/peer_certificate.h"
#include "transport/quic/tls/verify.h"

namespace corvane::quic {

struct TlsIdentity::Material {
  crypto::Owned<SSL_CTX, SSL_CTX_free> context;
  // Present only if the identity is hybrid.
  std::optional<CertifiedKey> mldsa;
  // Absent if the policy requires post-quantum authentication.
  std::optional<CertifiedKey> ecdsa;
  PqAuthPolicy pq_auth = PqAuthPolicy::Prefer;
  // Stands in for the system clock when peer certificates are checked, if set.
  std::optional<std::uint64_t> unix_secs;
};

namespace {

using Material = TlsIdentity::Material;

constexpr const char* kCipherSuites =
    "TLS_AES_128_GCM_SHA256:TLS_AES_256_GCM_SHA384:TLS_CHACHA20_POLY1305_SHA256";
constexpr const char* kServerName = "l";  // sent as other peers do; nobody reads it
constexpr std::uint16_t kMlDsa65Scheme = 0x0905;

/// A star marks a group whose share is sent at once, so that a classical server needs no retry.
const char* kx_groups(PqKexPolicy policy) {
  if (policy == PqKexPolicy::Require) return "*X25519MLKEM768";
  if (policy == PqKexPolicy::Classical) return "*X25519:secp256r1:secp384r1";
  // The slash separates tuples in order of preference, so the hybrid group ranks above the
  // classical ones although both shares are sent.
  return "*X25519MLKEM768/*X25519:secp256r1:secp384r1";
}

/// Those after the first two serve only certificates that a user provides for WebTransport.
const char* signature_schemes(PqAuthPolicy policy) {
  if (policy == PqAuthPolicy::Require) return "mldsa65";
  return "mldsa65:ecdsa_secp256r1_sha256:ecdsa_secp384r1_sha384:ed25519:rsa_pss_rsae_sha256:"
         "rsa_pss_rsae_sha384:rsa_pss_rsae_sha512";
}

/// What OpenSSL's callbacks know of one handshake. Its session owns it.
struct Handshake {
  std::shared_ptr<const Material> material;
  Libp2pVerifier verifier;
  // Set only on WebTransport server sessions; without it the ClientHello is not examined.
  std::optional<CertifiedKey> webtransport;
  bool serves_libp2p = true;

  bool speaks_libp2p = true;                           // settled by the ClientHello
  std::optional<Result<PeerId, std::string>> verdict;  // once the peer's certificate has come
};

// The index is registered once, on first use. The callback runs when a session is freed, and the
// pointer is null if none was stored, which delete accepts.
int handshake_index() {
  static const int kIndex = SSL_get_ex_new_index(
      0, nullptr, nullptr, nullptr, [](void*, void* handshake, CRYPTO_EX_DATA*, int, long, void*) {
        delete static_cast<Handshake*>(handshake);
      });
  return kIndex;
}

// The session must come from new_session, since a missing Handshake is not checked for.
Handshake& handshake_of(const SSL* session) {
  return *static_cast<Handshake*>(SSL_get_ex_data(session, handshake_index()));
}

/// The entry of an ALPN list that equals `protocol`, or an empty span.
ByteSpan find_protocol(ByteSpan list, std::string_view protocol) {
  // Each entry is a length octet and a name. In 02 68 33 the length 2 is below the size 3, so the
  // entry is h3; a length that runs past the list ends the search.
  while (!list.empty() && list[0] < list.size()) {
    const ByteSpan entry = list.subspan(1, list[0]);
    if (as_text(entry) == protocol) return entry;
    list = list.subspan(1 + entry.size());
  }
  return {};
}

// OpenSSL asks for the certificate before it selects the protocol, so the offer is read early.
int on_client_hello(SSL* session, int* /*alert*/, void* /*argument*/) {
  Handshake& handshake = handshake_of(session);
  if (!handshake.webtransport) return SSL_CLIENT_HELLO_SUCCESS;
  const std::uint8_t* offer = nullptr;
  std::size_t len = 0;
  // If the client sent no ALPN extension, len stays 0 and the test below chooses WebTransport.
  SSL_client_hello_get0_ext(session, TLSEXT_TYPE_application_layer_protocol_negotiation, &offer,
                            &len);
  // The extension starts with two octets for the length of the list, which are skipped. A client
  // that offers both protocols gets libp2p, if this session serves it.
  handshake.speaks_libp2p = handshake.serves_libp2p && len > 2 &&
                            !find_protocol(ByteSpan(offer, len).subspan(2), kLibp2pAlpn).empty();
  return SSL_CLIENT_HELLO_SUCCESS;
}

int select_protocol(SSL* session, const std::uint8_t** selected, std::uint8_t* selected_len,
                    const std::uint8_t* offer, unsigned offer_len, void* /*argument*/) {
  // The result points into the client's offer, so nothing has to be kept alive for OpenSSL.
  const ByteSpan protocol = find_protocol(
      {offer, offer_len}, handshake_of(session).speaks_libp2p ? kLibp2pAlpn : kHttp3Alpn);
  if (protocol.empty()) return SSL_TLSEXT_ERR_ALERT_FATAL;
  *selected = protocol.data();
  *selected_len = static_cast<std::uint8_t>(protocol.size());
  return SSL_TLSEXT_ERR_OK;
}

bool peer_offers_mldsa65(SSL* session) {
  // Index -1 asks only for the number of schemes that the peer sent.
  const int count = SSL_get_sigalgs(session, -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < count; ++i) {
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    SSL_get_sigalgs(session, i, nullptr, nullptr, nullptr, &low, &high);
    if ((high << 8 | low) == kMlDsa65Scheme) return true;
  }
  return false;
}

// Given both certificates, OpenSSL would follow the peer's order of preference.
int choose_certificate(SSL* session, void* /*argument*/) {
  const Handshake& handshake = handshake_of(session);
  const Material& material = *handshake.material;
  // Clearing first leaves the session with just the certificate installed below, so OpenSSL has no
  // choice to make.
  SSL_certs_clear(session);
  if (!handshake.speaks_libp2p) return handshake.webtransport->install(session);
  if (material.mldsa && peer_offers_mldsa65(session)) return material.mldsa->install(session);
  // With no ECDSA certificate this still succeeds, and the handshake goes on with none to present.
  return !material.ecdsa || material.ecdsa->install(session);
}

/// OpenSSL keeps the signed part of a certificate as it was received, and writes that out again.
ByteVec encode(const X509* certificate) {
  const int len = i2d_X509(certificate, nullptr);
  crypto::require(len, "encoding a certificate");
  ByteVec der(static_cast<std::size_t>(len));
  // i2d_X509 moves the pointer it is given past what it wrote, so it gets a copy and not the
  // vector's own.
  std::uint8_t* next = der.data();
  crypto::require(i2d_X509(certificate, &next), "encoding a certificate");
  return der;
}

std::uint64_t current_time(const Material& material) {
  return material.unix_secs ? *material.unix_secs : os::StdClock().now().unix_secs.value_or(0);
}

// Takes the place of OpenSSL's chain building, which would look for a trusted issuer that a
// self-signed certificate lacks. The verdict is stored before returning, so that its text outlasts
// the failed handshake.
int verify_peer(X509_STORE_CTX* store, void* /*argument*/) {
  Handshake& handshake = handshake_of(
      static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx())));
  const int chain_len = sk_X509_num(X509_STORE_CTX_get0_untrusted(store));  // the leaf included
  try {
    handshake.verdict = handshake.verifier.verify_certificate(
        encode(X509_STORE_CTX_get0_cert(store)), static_cast<std::size_t>(chain_len),
        current_time(*handshake.material));
  } catch (const std::exception&) {
    // An exception must not pass through OpenSSL's C frames. The verdict stays empty here, so
    // rejection() has no text to give.
    X509_STORE_CTX_set_error(store, X509_V_ERR_OUT_OF_MEM);
    return 0;
  }
  if (handshake.verdict->has_value()) return 1;
  X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
  return 0;
}

bool configure(SSL_CTX* context, PqKexPolicy pq_kex, PqAuthPolicy pq_auth) {
  // Together with the session cache turned off below, this rules out resumption, which would skip
  // the peer's certificate and so verify_peer.
  SSL_CTX_set_options(context, SSL_OP_NO_TICKET);
  // QUIC forbids the compatibility mode of TLS 1.3.
  SSL_CTX_clear_options(context, SSL_OP_ENABLE_MIDDLEBOX_COMPAT);
  // OpenSSL would otherwise add issuers from its trust store to a certificate without a chain.
  SSL_CTX_set_mode(context, SSL_MODE_NO_AUTO_CHAIN);
  SSL_CTX_set_session_cache_mode(context, SSL_SESS_CACHE_OFF);
  SSL_CTX_set_client_hello_cb(context, on_client_hello, nullptr);
  SSL_CTX_set_alpn_select_cb(context, select_protocol, nullptr);
  SSL_CTX_set_cert_cb(context, choose_certificate, nullptr);
  SSL_CTX_set_cert_verify_callback(context, verify_peer, nullptr);
  return SSL_CTX_set_min_proto_version(context, TLS1_3_VERSION) == 1 &&
         SSL_CTX_set_num_tickets(context, 0) == 1 &&
         SSL_CTX_set_ciphersuites(context, kCipherSuites) == 1 &&
         SSL_CTX_set1_groups_list(context, kx_groups(pq_kex)) == 1 &&
         SSL_CTX_set1_sigalgs_list(context, signature_schemes(pq_auth)) == 1;
}

/// `verify_mode` must include `SSL_VERIFY_PEER`, without which a rejection is ignored.
SslPtr new_session(const std::shared_ptr<Material>& material, int verify_mode) {
  auto handshake = std::make_unique<Handshake>();
  handshake->material = material;
  handshake->verifier.pq_auth = material->pq_auth;
  SslPtr session(SSL_new(material->context.get()));
  if (!crypto::succeeded(session &&
                         SSL_set_ex_data(session.get(), handshake_index(), handshake.get()) == 1)) {
    return nullptr;
  }
  // Ownership passes only once the pointer is stored; before that, the early return frees it
  // through the unique_ptr.
  static_cast<void>(handshake.release());  // the session frees it
  SSL_set_verify(session.get(), verify_mode, nullptr);
  return session;
}

}  // namespace

Result<TlsIdentity, QuicBindError> TlsIdentity::create(const Keypair& identity, PqKexPolicy pq_kex,
                                                       PqAuthPolicy pq_auth) {
  // The policies are checked before any key is generated.
  if (const auto allowed = check_pq_policies(pq_kex, pq_auth, identity.is_hybrid()); !allowed) {
    return fail(QuicBindErrorKind::Policy, "QUIC post-quantum policy: {}", allowed.error());
  }
  const std::optional<std::uint64_t> now_secs = os::StdClock().now().unix_secs;
  // The validity dates of the certificates need a time to start from.
  if (!now_secs) {
    return certificate_failed(generation_failed("system clock: it reads before 1970").error());
  }

  auto material = std::make_shared<Material>();
  material->pq_auth = pq_auth;
  if (pq_auth != PqAuthPolicy::Require) {
    const auto key = CertifiedKey::load(generate_certificate(identity, *now_secs));
    if (!key) return fail(key.error());
    material->ecdsa = *key;
  }
  if (identity.is_hybrid()) {
    const auto key = CertifiedKey::load(generate_mldsa65_certificate(identity, *now_secs));
    if (!key) return fail(key.error());
    material->mldsa = *key;
  }
  material->context.reset(SSL_CTX_new(TLS_method()));
  if (!material->context || !configure(material->context.get(), pq_kex, pq_auth)) {
    return fail(QuicBindErrorKind::TlsSetup,
                "QUIC TLS setup failed while building the server configuration: {}",
                crypto::take_error_text());
  }
  return TlsIdentity(std::move(material));
}

void TlsIdentity::set_time(std::optional<std::uint64_t> unix_secs) {
  // Sessions hold the same Material, so this reaches those already made. An empty value goes back
  // to the system clock.
  material_->unix_secs = unix_secs;
}

SslPtr TlsIdentity::client_session(const PeerId& expected) const {
  SslPtr session = new_session(material_, SSL_VERIFY_PEER);
  if (!session) return nullptr;
  handshake_of(session.get()).verifier.expected = expected;
  // Braces make a vector of one octet that holds the length; parentheses would make that many zero
  // octets. The name follows it, as ALPN lists are written.
  ByteVec offer{kLibp2pAlpn.size()};
  append(offer, as_bytes(kLibp2pAlpn));
  // SSL_set_alpn_protos returns 0 on success, unlike its neighbour, which returns 1.
  const bool ready =
      SSL_set_alpn_protos(session.get(), offer.data(), static_cast<unsigned>(offer.size())) == 0 &&
      SSL_set_tlsext_host_name(session.get(), kServerName) == 1;
  return crypto::succeeded(ready) ? std::move(session) : nullptr;
}

SslPtr TlsIdentity::server_session() const {
  // The second flag fails the handshake if the client sends no certificate, so a peer cannot stay
  // anonymous.
  return new_session(material_, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT);
}

SslPtr TlsIdentity::webtransport_server_session(const CertifiedKey& certificate,
                                                bool serves_libp2p) const {
  // A client may come without a certificate here, as browsers do, and the handshake can then
  // finish with no verdict. One that is sent is still checked.
  SslPtr session = new_session(material_, SSL_VERIFY_PEER);
  if (!session) return nullptr;
  Handshake& handshake = handshake_of(session.get());
  // Both fields must be set before the handshake starts, because on_client_hello reads them.
  handshake.webtransport = certificate;
  handshake.serves_libp2p = serves_libp2p;
  return session;
}

std::optional<PeerId> verified_peer(const SSL* session) {
  const auto& verdict = handshake_of(session).verdict;
  // Empty both when no certificate has been judged and when one was refused; rejection() tells the
  // two apart.
  if (!verdict || !verdict->has_value()) return std::nullopt;
  return verdict->value();
}

std::optional<std::string> rejection(const SSL* session) {
  const auto& verdict = handshake_of(session).verdict;
  if (!verdict || verdict->has_value()) return std::nullopt;
  return verdict->error();
}

}  // namespace corvane::quic
