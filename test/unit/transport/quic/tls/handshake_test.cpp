// Whole TLS 1.3 handshakes between two sessions, over a pair of memory buffers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/err.h>

#include "crypto/p256.h"
#include "support/identities.h"
#include "transport/quic/tls/peer_certificate.h"
#include "transport/quic/tls/tls_identity.h"

namespace corvane::quic {
namespace {

using testing::HasSubstr;
using testing::Optional;
using Kex = PqKexPolicy;
using Auth = PqAuthPolicy;

// Checks which key exchange group, certificate and protocol two TLS sessions settle on, and why a
// peer is refused. Each test takes sessions from TlsIdentity objects, sometimes swaps the
// certificate, signature schemes or protocols of one, and runs both ends in a single thread. The
// outcome is then read back from the sessions, so they must outlive the handshake. Tests that
// forge certificates pin the judging side to the fixed time below, which keeps validity checks
// independent of the real clock.
constexpr std::uint64_t kNow = 1'800'000'000;

/// Whether both sides completed.
bool handshake(const SslPtr& client, const SslPtr& server) {
  BIO* near = nullptr;
  BIO* far = nullptr;
  // Each direction buffers 64 KiB, so a whole flight with large ML-DSA certificates fits without
  // the other end reading meanwhile.
  BIO_new_bio_pair(&near, 1 << 16, &far, 1 << 16);
  // The session takes ownership of its BIO. Passing the same one for reading and writing uses up a
  // single reference.
  SSL_set_bio(client.get(), near, near);
  SSL_set_bio(server.get(), far, far);
  bool complete = false;
  for (int flight = 0; flight < 2; ++flight) {  // a HelloRetryRequest would need a third
    // The & is deliberate: && would skip SSL_accept whenever SSL_connect is still waiting, and the
    // server would not get to answer.
    complete = (SSL_connect(client.get()) == 1) & (SSL_accept(server.get()) == 1);
    // OpenSSL keeps errors in a queue per thread. Entries left by an expected refusal could be
    // taken for errors of a later call.
    ERR_clear_error();
  }
  return complete;
}

// Needs a session that has received a certificate. The certificate and its key stay the session's,
// so nothing is freed here.
std::string peer_key_kind(const SslPtr& session) {
  return EVP_PKEY_get0_type_name(X509_get0_pubkey(SSL_get0_peer_certificate(session.get())));
}

// The view points into the session's memory and is valid only as long as the session. It is empty
// if no protocol was agreed.
std::string_view protocol(const SslPtr& session) {
  const std::uint8_t* name = nullptr;
  unsigned len = 0;
  SSL_get0_alpn_selected(session.get(), &name, &len);
  return as_text({name, len});
}

// Takes the ALPN wire form, in which a length byte precedes each name: "\2h3\6libp2p" offers h3
// and then libp2p.
void offer(const SslPtr& client, std::string_view protocols) {
  SSL_set_alpn_protos(client.get(), as_bytes(protocols).data(),
                      static_cast<unsigned>(protocols.size()));
}

// The order of the fields matters: tls is made from the three before it. Contradictory policies
// make value() fail, so a Node exists only with a usable identity.
struct Node {
  Keypair key;
  Kex kex = Kex::Prefer;
  Auth auth = Auth::Prefer;
  TlsIdentity tls = TlsIdentity::create(key, kex, auth).value();
};

TEST(TlsHandshake, IdentitiesAndPoliciesDecideTheGroupAndTheCertificates) {
  const Node plain{test::ed25519_key(1)};
  const Node classical_kex{test::ed25519_key(2), Kex::Classical};
  const Node hybrid_kex{test::ed25519_key(3), Kex::Require};
  const Node hybrid{test::hybrid_key(4)};
  const Node strict{test::hybrid_key(5), Kex::Require, Auth::Require};
  // The tuples refer to the nodes above instead of copying them. A refusal comes from having no
  // group in common (classical against required hybrid) or from a certificate that a strict node
  // does not accept.
  const std::tuple<const Node&, const Node&, std::string_view> cases[] = {
      {plain, plain, "X25519MLKEM768"},
      {plain, classical_kex, "x25519"},
      {plain, hybrid_kex, "X25519MLKEM768"},
      {classical_kex, hybrid_kex, "refused"},
      {plain, hybrid, "X25519MLKEM768"},
      {hybrid, classical_kex, "x25519"},
      {hybrid, strict, "X25519MLKEM768"},
      {strict, strict, "X25519MLKEM768"},
      {plain, strict, "refused"},
  };
  for (const auto& [one, other, group] : cases) {
    // Each pair runs in both directions, as the outcome must not depend on who dials.
    for (const auto& [dialer, listener] : {std::tie(one, other), std::tie(other, one)}) {
      SCOPED_TRACE(fmt::format("{} to {}", dialer.key.peer_id(), listener.key.peer_id()));
      const SslPtr client = dialer.tls.client_session(listener.key.peer_id());
      const SslPtr server = listener.tls.server_session();
      ASSERT_EQ(handshake(client, server), group != "refused");
      if (group == "refused") continue;
      EXPECT_EQ(SSL_get0_group_name(client.get()), group);
      EXPECT_EQ(protocol(client), "libp2p");
      EXPECT_EQ(verified_peer(client.get()), listener.key.peer_id());
      EXPECT_EQ(verified_peer(server.get()), dialer.key.peer_id());
      // The key in the certificate is not the identity key: a node with an Ed25519 identity shows
      // a P-256 one, reported as EC.
      EXPECT_EQ(peer_key_kind(client), listener.key.is_hybrid() ? "ML-DSA-65" : "EC");
      EXPECT_EQ(peer_key_kind(server), dialer.key.is_hybrid() ? "ML-DSA-65" : "EC");
    }
  }
}

TEST(TlsHandshake, PresentsMlDsaWheneverItIsOfferedAndOtherwiseFallsBack) {
  const Node dialer{test::ed25519_key(1)};
  const Node hybrid{test::hybrid_key(2)};
  const Node strict{test::hybrid_key(3), Kex::Require, Auth::Require};
  const auto presented = [&](const Node& listener, const char* schemes) {
    const SslPtr client = dialer.tls.client_session(listener.key.peer_id());
    // Narrows what the client accepts as the server's signature, and with it which certificates
    // the server may present.
    SSL_set1_sigalgs_list(client.get(), schemes);
    return handshake(client, listener.tls.server_session()) ? peer_key_kind(client) : "nothing";
  };
  // ECDSA is listed first, yet ML-DSA is presented: the listener's preference decides, not the
  // client's order.
  EXPECT_EQ(presented(hybrid, "ecdsa_secp256r1_sha256:mldsa65"), "ML-DSA-65");
  EXPECT_EQ(presented(hybrid, "ecdsa_secp256r1_sha256"), "EC");
  EXPECT_EQ(presented(strict, "ecdsa_secp256r1_sha256"), "nothing");
}

TEST(TlsIdentity, RefusesContradictoryPolicies) {
  EXPECT_EQ(TlsIdentity::create(test::hybrid_key(1), Kex::Prefer, Auth::Require).error().text,
            "QUIC post-quantum policy: PqAuthPolicy::Require needs PqKexPolicy::Require");
  // The policies agree here, but an Ed25519 identity cannot meet a required post-quantum
  // authentication.
  EXPECT_FALSE(TlsIdentity::create(test::ed25519_key(1), Kex::Require, Auth::Require));
}

// The judge is an honest node whose verdict is tested. The victim is the node whose identity a
// certificate claims, and its sessions carry the certificates under test.
class ImpostorTest : public testing::Test {
 protected:
  ImpostorTest() { judge_.tls.set_time(kNow); }

  /// Makes a session present `certificate`, with its copy as an intermediate if `twice`.
  static void present(const SslPtr& session, const GeneratedCertificate& certificate, bool twice) {
    // The callback would supply the session's own certificate during the handshake, so it has to
    // go before another is installed.
    SSL_set_cert_cb(session.get(), nullptr, nullptr);
    ASSERT_TRUE(CertifiedKey::load(certificate)->install(session.get()));
    if (twice) SSL_add1_chain_cert(session.get(), SSL_get_certificate(session.get()));
  }

  /// Why the judge refuses `certificate`, which must be the same as a dialer and as a listener.
  std::string refusal(const GeneratedCertificate& certificate, bool twice = false) const {
    // The judge dials the victim's own id, so a refusal is due to the certificate and not to a
    // mismatch of names.
    const SslPtr client = judge_.tls.client_session(victim_.key.peer_id());
    const SslPtr false_server = victim_.tls.server_session();
    present(false_server, certificate, twice);
    const bool dialled = handshake(client, false_server);

    const SslPtr false_client = victim_.tls.client_session(judge_.key.peer_id());
    const SslPtr server = judge_.tls.server_session();
    present(false_client, certificate, twice);
    EXPECT_EQ(handshake(false_client, server), dialled);
    // Both roles must also agree on the reason, so a check made in only one of them fails the
    // test.
    EXPECT_EQ(rejection(client.get()), rejection(server.get()));
    return dialled ? "accepted" : rejection(client.get()).value_or("no reason");
  }

  Node judge_{test::ed25519_key(1)};
  const Node victim_{test::ed25519_key(2)};
};

TEST_F(ImpostorTest, ForgedCertificatesAreRefusedInBothRoles) {
  const GeneratedCertificate genuine = *generate_certificate(victim_.key, kNow);
  EXPECT_EQ(refusal(genuine), "accepted");
  EXPECT_EQ(refusal(genuine, true),
            "peer presented 2 certificates; libp2p TLS requires exactly one");

  const auto own_key = crypto::P256Key::generate();
  // The victim's identity vouches for vouched_key, but the certificate carries and is signed by
  // own_key. If the two differ, the vouching does not cover the key in use; if they are the same,
  // only not_after can be wrong.
  const auto forge = [&](ByteSpan vouched_key, std::uint64_t not_after) {
    auto fields = *peer_certificate_template(victim_.key, x509::oid::kEcdsaWithSha256,
                                             x509::p256_key_info(vouched_key), kNow);
    fields.key_info = x509::p256_key_info(own_key.public_key());
    fields.validity.not_after = not_after;
    const auto sign = [&](ByteSpan bytes) { return own_key.sign(bytes); };
    return GeneratedCertificate{*x509::build_certificate(fields, sign), own_key.handle()};
  };
  EXPECT_EQ(refusal(forge(crypto::P256Key::generate().public_key(), kNow)),
            "peer TLS certificate verification failed: extension signature verification failed: "
            "signature verification failed");
  EXPECT_THAT(refusal(forge(own_key.public_key(), kNow - 1)),
              HasSubstr("certificate is not valid at 1800000000"));
}

TEST_F(ImpostorTest, ADialAcceptsOnlyThePeerItNamed) {
  const PeerId wanted = test::ed25519_key(3).peer_id();
  // The judge answers with its genuine certificate, so the only thing wrong is that another peer
  // was dialled.
  const SslPtr client = victim_.tls.client_session(wanted);
  EXPECT_FALSE(handshake(client, judge_.tls.server_session()));
  EXPECT_EQ(verified_peer(client.get()), std::nullopt);
  EXPECT_THAT(rejection(client.get()),
              Optional(fmt::format("peer id mismatch: dialed {} but the certificate proves {}",
                                   wanted, judge_.key.peer_id())));
}

TEST_F(ImpostorTest, AListenerNeedsACertificateAndItsOwnProtocol) {
  const SslPtr anonymous = victim_.tls.client_session(judge_.key.peer_id());
  // Without the callback the client has no certificate to send.
  SSL_set_cert_cb(anonymous.get(), nullptr, nullptr);
  EXPECT_FALSE(handshake(anonymous, judge_.tls.server_session()));

  const SslPtr browser = victim_.tls.client_session(judge_.key.peer_id());
  // The certificate is in order here, but h3 is not a protocol that this listener speaks.
  offer(browser, "\2h3");
  EXPECT_FALSE(handshake(browser, judge_.tls.server_session()));
}

TEST(TlsHandshake, AWebTransportSocketChoosesItsCertificateByProtocol) {
  const Node node{test::hybrid_key(1)};
  // Made from an Ed25519 identity, so it shows an EC key, while the node's own certificate is
  // ML-DSA-65. The key kind thus tells which one was served.
  const auto web = *CertifiedKey::load(generate_certificate(test::ed25519_key(9), kNow));
  const std::tuple<bool, std::string_view, std::string_view> cases[] = {
      {true, "\2h3", "h3 EC"},
      {true, "\2h3\6libp2p", "libp2p ML-DSA-65"},
      {false, "\6libp2p\2h3", "h3 EC"},
      {false, "\6libp2p", "refused"},
  };
  for (const auto& [serves_libp2p, protocols, outcome] : cases) {
    const SslPtr client = node.tls.client_session(PeerId());
    // The client acts like a browser: it does not check for a libp2p identity and presents no
    // certificate.
    SSL_set_verify(client.get(), SSL_VERIFY_NONE, nullptr);
    SSL_set_cert_cb(client.get(), nullptr, nullptr);
    offer(client, protocols);
    const SslPtr server = node.tls.webtransport_server_session(web, serves_libp2p);
    EXPECT_EQ(handshake(client, server)
                  ? fmt::format("{} {}", protocol(client), peer_key_kind(client))
                  : "refused",
              outcome);
    // A completed handshake does not imply a known peer: without a client certificate there is
    // none, even where libp2p was chosen.
    EXPECT_EQ(verified_peer(server.get()), std::nullopt);
  }
}

}  // namespace
}  // namespace corvane::quic
