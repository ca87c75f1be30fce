// Who gets established with whom, over real QUIC handshakes.

#include <ctime>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "crypto/p256.h"
#include "transport/quic/tls/peer_certificate.h"
#include "unit/transport/quic/linked_connection.h"

namespace corvane::quic {
namespace {

using test::ed25519_key;
using test::hybrid_key;
using test::LinkedConnection;
using test::QuicLink;
using test::QuicLinkEnd;
using testing::HasSubstr;
using Established = TransportEvent::ConnectionEstablished;

struct Party {
  bool hybrid;
  PqKexPolicy kex = PqKexPolicy::Prefer;
  PqAuthPolicy auth = PqAuthPolicy::Prefer;
};

/// What one end's finished handshake used.
struct Negotiated {
  std::string group;
  std::string peer_certificate;
};

void observe(QuicLinkEnd& end, Negotiated& negotiated) {
  end.service = [&, service = end.service] {
    const TlsSession* const tls = end.connection->tls();
    if (tls != nullptr && SSL_is_init_finished(tls->ssl())) {
      negotiated = {
          SSL_get0_group_name(const_cast<SSL*>(tls->ssl())),
          EVP_PKEY_get0_type_name(X509_get0_pubkey(SSL_get0_peer_certificate(tls->ssl())))};
    }
    service();
  };
}

TEST(QuicHandshake, IdentitiesAndPolicies) {
  constexpr Party kPlain{false};
  constexpr Party kHybrid{true};
  constexpr Party kClassicalKex{false, PqKexPolicy::Classical};
  constexpr Party kRequiresKex{false, PqKexPolicy::Require};
  constexpr Party kRequiresAuth{true, PqKexPolicy::Require, PqAuthPolicy::Require};
  const struct {
    Party a, b;
    std::string group;  // empty when they must not connect
  } pairs[] = {
      {kPlain, kPlain, "X25519MLKEM768"},
      {kPlain, kHybrid, "X25519MLKEM768"},
      {kHybrid, kHybrid, "X25519MLKEM768"},
      {kPlain, kClassicalKex, "x25519"},
      {kHybrid, kClassicalKex, "x25519"},
      {kClassicalKex, kClassicalKex, "x25519"},
      {kPlain, kRequiresKex, "X25519MLKEM768"},
      {kHybrid, kRequiresAuth, "X25519MLKEM768"},
      {kRequiresAuth, kRequiresAuth, "X25519MLKEM768"},
      {kClassicalKex, kRequiresKex, ""},
      {kPlain, kRequiresAuth, ""},
  };
  for (const auto& pair : pairs) {
    for (const auto& [dials, listens] : {std::pair(pair.a, pair.b), std::pair(pair.b, pair.a)}) {
      SCOPED_TRACE(&pair - pairs);
      QuicLink link;
      link.client.set_identity(dials.hybrid ? hybrid_key(1) : ed25519_key(1), dials.kex,
                               dials.auth);
      link.server.set_identity(listens.hybrid ? hybrid_key(2) : ed25519_key(2), listens.kex,
                               listens.auth);
      LinkedConnection client(link, link.client);
      LinkedConnection server(link, link.server);
      Negotiated at_client;
      Negotiated at_server;
      observe(link.client, at_client);
      observe(link.server, at_server);
      link.dial();
      link.run_for(500);

      if (pair.group.empty()) {
        // A dialler can be done before the listener has judged its certificate.
        EXPECT_TRUE(listens.auth == PqAuthPolicy::Require || !client.saw<Established>());
        EXPECT_FALSE(server.saw<Established>());
        EXPECT_TRUE(client->engine().is_drained());
        continue;
      }
      const ConnectionEndpoint dialed = client.seen<Established>().at(0).endpoint;
      const ConnectionEndpoint accepted = server.seen<Established>().at(0).endpoint;
      EXPECT_EQ(dialed.remote_peer, link.server.peer_id);
      EXPECT_EQ(accepted.remote_peer, link.client.peer_id);
      EXPECT_EQ(dialed.connection_token.value(), accepted.connection_token.value());
      EXPECT_EQ(at_client.group, pair.group);
      EXPECT_EQ(at_server.group, pair.group);
      EXPECT_EQ(at_client.peer_certificate, listens.hybrid ? "ML-DSA-65" : "EC");
      EXPECT_EQ(at_server.peer_certificate, dials.hybrid ? "ML-DSA-65" : "EC");
    }
  }
}

TEST(QuicHandshake, TheTokenIsTheExporterUnderItsLabel) {
  QuicLink link;
  LinkedConnection server(link, link.server);
  link.connect();
  ConnectionToken token;
  ASSERT_EQ(SSL_export_keying_material(const_cast<SSL*>(link.client.connection->tls()->ssl()),
                                       token.data(), token.size(), "corvane quic connection token",
                                       29, reinterpret_cast<const std::uint8_t*>(""), 0, 1),
            1);
  EXPECT_EQ(server.seen<Established>().at(0).endpoint.connection_token, token);
}

/// Makes `session` present `certificate` in place of its own, `copies` times over.
void present(SSL* session, const GeneratedCertificate& certificate, int copies = 1) {
  SSL_set_cert_cb(session, nullptr, nullptr);
  EXPECT_TRUE(CertifiedKey::load(certificate).value().install(session));
  while (--copies > 0) SSL_add1_chain_cert(session, SSL_get_certificate(session));
}

std::uint64_t now_secs() { return static_cast<std::uint64_t>(std::time(nullptr)); }

/// A certificate of `identity` whose fields `change` has altered.
template <class Change>
GeneratedCertificate altered(const Keypair& identity, Change change) {
  const auto key = crypto::P256Key::generate();
  x509::Template fields =
      peer_certificate_template(identity, x509::oid::kEcdsaWithSha256,
                                x509::p256_key_info(key.public_key()), now_secs())
          .value();
  change(fields);
  return {x509::build_certificate(fields, [&](ByteSpan bytes) { return key.sign(bytes); }).value(),
          key.handle()};
}

TEST(QuicHandshake, ImpostorsAreNeverEstablishedOnEitherSide) {
  const Keypair claimed = ed25519_key(9);
  const auto genuine = generate_certificate(claimed, now_secs()).value();
  const auto copied = altered(claimed, [&](x509::Template& fields) {
    const ByteVec other_key = x509::p256_key_info(crypto::P256Key::generate().public_key());
    fields.extensions =
        peer_certificate_template(claimed, x509::oid::kEcdsaWithSha256, other_key, now_secs())
            ->extensions;
  });
  const auto expired =
      altered(claimed, [](x509::Template& fields) { fields.validity = {0, 1000}; });
  const struct {
    std::function<void(SSL*)> trick;
    std::string_view reason;  // empty for the one that is honest
  } impostors[] = {
      {[&](SSL* session) { present(session, genuine); }, ""},
      {[&](SSL* session) { present(session, genuine, 2); }, "peer presented 2 certificates"},
      {[&](SSL* session) { present(session, copied); }, "verification failed"},
      {[&](SSL* session) { present(session, expired); }, "valid from 0 to 1000"},
      {[](SSL* session) {
         SSL_set_alpn_protos(session, nullptr, 0);
         SSL_CTX_set_alpn_select_cb(SSL_get_SSL_CTX(session), nullptr, nullptr);
       },
       "no application protocol|code 376"},  // the client is the first to notice
  };
  for (const auto& [trick, reason] : impostors) {
    for (const bool impostor_dials : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, {}", reason, impostor_dials ? "dialling" : "listening"));
      QuicLink link;
      QuicLinkEnd& impostor = impostor_dials ? link.client : link.server;
      impostor.set_identity(claimed);
      impostor.tamper = [&](SslPtr& session) { trick(session.get()); };
      LinkedConnection victim(link, impostor_dials ? link.server : link.client);
      link.dial();
      link.run_for(500);
      EXPECT_EQ(victim.saw<Established>(), reason.empty());
      EXPECT_EQ(victim->engine().is_drained(), !reason.empty());
      if (reason.empty()) continue;
      EXPECT_THAT(to_string(victim->close_reason()), testing::ContainsRegex(std::string(reason)));
    }
  }
}

TEST(QuicHandshake, AClientWithoutACertificateIsRefusedEvenWhereBrowsersNeedNone) {
  const auto browser_certificate =
      CertifiedKey::load(generate_certificate(ed25519_key(2), now_secs()));
  for (const bool serves_browsers : {false, true}) {
    QuicLink link;
    link.client.tamper = [](SslPtr& session) { SSL_set_cert_cb(session.get(), nullptr, nullptr); };
    link.server.tamper = [&](SslPtr& session) {
      if (!serves_browsers) return;
      session = link.server.tls->webtransport_server_session(*browser_certificate, true);
    };
    LinkedConnection server(link, link.server);
    link.dial();
    link.run_for(500);
    EXPECT_TRUE(server.events.empty());
    EXPECT_THAT(to_string(server->close_reason()),
                HasSubstr(serves_browsers ? "peer identity unavailable after the handshake"
                                          : "did not return a certificate"));
    EXPECT_EQ(link.client.loss().value().code, serves_browsers ? 1U : 0x174U);
  }
}

ngtcp2_conn* engine_of(const SSL* session) {
  auto* const reference = static_cast<ngtcp2_crypto_conn_ref*>(SSL_get_app_data(session));
  return reference->get_conn(reference);
}

/// Shows `observer`, which it keeps, each message that a client writes after its hello.
void watch_second_flight(SSL* session, std::function<void(ByteSpan)>& observer) {
  SSL_set_msg_callback_arg(session, &observer);
  SSL_set_msg_callback(session, [](int is_sent, int, int type, const void* message,
                                   std::size_t length, SSL*, void* argument) {
    const ByteSpan bytes(static_cast<const std::uint8_t*>(message), length);
    if (is_sent && type == SSL3_RT_HANDSHAKE && bytes[0] != SSL3_MT_CLIENT_HELLO) {
      (*static_cast<std::function<void(ByteSpan)>*>(argument))(bytes);
    }
  });
}

void send_as_initial(const SSL* session, ByteSpan message) {
  EXPECT_EQ(ngtcp2_conn_submit_crypto_data(engine_of(session), NGTCP2_ENCRYPTION_LEVEL_INITIAL,
                                           message.data(), message.size()),
            0);
}

TEST(QuicHandshake, AClientHelloWithoutTransportParametersIsRefused) {
  QuicLink link;
  const SslPtr plain_tls = link.client.tls->client_session(link.server.peer_id);
  SSL_clear_options(plain_tls.get(), SSL_OP_ENABLE_MIDDLEBOX_COMPAT);
  SSL_set_bio(plain_tls.get(), BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
  SSL_connect(plain_tls.get());
  const std::uint8_t* record = nullptr;
  const long length = BIO_get_mem_data(SSL_get_wbio(plain_tls.get()), &record);
  const ByteSpan hello = ByteSpan(record, length).subspan(SSL3_RT_HEADER_LENGTH);

  LinkedConnection server(link, link.server);
  SSL* silenced = nullptr;
  link.client.tamper = [&](SslPtr& session) { silenced = session.get(); };
  link.dial();
  SSL_set_accept_state(silenced);  // so that it sends no hello of its own
  send_as_initial(silenced, hello);
  link.run_for(500);

  EXPECT_TRUE(server.events.empty());
  EXPECT_EQ(link.client.loss().value().code, NGTCP2_TRANSPORT_PARAMETER_ERROR);
}

// Were it accepted, ngtcp2 would crash over the server's Initial packet, which is still in flight.
TEST(QuicHandshake, AClientCannotFinishInInitialPackets) {
  QuicLink link;
  link.validate_addresses = false;
  LinkedConnection server(link, link.server);
  std::function<void(ByteSpan)> repeat = [&](ByteSpan message) {
    send_as_initial(link.client.connection->tls()->ssl(), message);
  };
  link.client.tamper = [&](SslPtr& session) { watch_second_flight(session.get(), repeat); };
  ByteVec finish;
  link.filter = [&](const QuicLinkEnd& sender, ByteSpan datagram) {
    if (&sender == &link.server || !link.client.connected()) return true;
    if (finish.empty()) finish = to_vec(datagram);
    return false;
  };
  link.dial();
  link.run_for(1500);  // the server repeats its Initial packet

  ngtcp2_pkt_hd header;
  const auto header_length = ngtcp2_pkt_decode_hd_long(&header, finish.data(), finish.size());
  ASSERT_EQ(header.type, NGTCP2_PKT_INITIAL);
  std::fill(finish.begin() + header_length + header.len, finish.end(), 0);  // its Handshake packet
  link.server.endpoint.receive({{link.server.address, link.client.address}, 0, finish}, link.now);
  link.run_for(60'000);

  EXPECT_TRUE(server.events.empty());
  EXPECT_THAT(to_string(server->close_reason()), testing::ContainsRegex("unexpected.message"));
}

// A hostile server needs no help to send HANDSHAKE_DONE early; ours has to be shown the client's
// Finished before that is sent. Unpatched, ngtcp2 drops the keys that it is about to use.
TEST(QuicHandshake, AServerCannotConfirmBeforeTheClientHasFinished) {
  QuicLink link;
  link.server.set_identity(hybrid_key(2));  // for a flight of many datagrams
  LinkedConnection client(link, link.client);
  ByteVec flight;
  std::function<void(ByteSpan)> record = [&](ByteSpan message) { append(flight, message); };
  link.client.tamper = [&](SslPtr& session) { watch_second_flight(session.get(), record); };
  std::vector<ByteVec> from_server;
  ByteVec from_client;
  link.filter = [&](const QuicLinkEnd& sender, ByteSpan datagram) {
    if (&sender == &link.client) {
      from_client = to_vec(datagram);
      return true;
    }
    from_server.push_back(to_vec(datagram));
    return from_server.size() <= 5;
  };
  link.dial();
  link.run_for(100);

  // The client gets the rest of the flight, and what follows, with no turn to send in between.
  const os::UdpPath to_client{link.client.address, link.server.address};
  for (const ByteVec& datagram : from_server) {
    link.client.endpoint.receive({to_client, 0, datagram}, link.now);
  }
  ngtcp2_crypto_read_write_crypto_data(engine_of(link.server.connection->tls()->ssl()),
                                       NGTCP2_ENCRYPTION_LEVEL_HANDSHAKE, flight.data(),
                                       flight.size());
  link.server.endpoint.receive({{to_client.remote, to_client.local}, 0, from_client}, link.now);
  ByteVec buffer(kMaxUdpPayload);
  while (const auto sent = link.server.connection->poll_transmit(link.now, buffer, 1)) {
    link.client.endpoint.receive({to_client, 0, sent->contents}, link.now);
  }
  link.run_for(100);
  EXPECT_THAT(to_string(client->close_reason()), HasSubstr("QUIC transport error 0xa"));
}

TEST(QuicHandshake, ADialThatReachesAnotherPeerNamesBoth) {
  QuicLink link;
  LinkedConnection client(link, link.client);
  LinkedConnection server(link, link.server);
  const PeerId expected = ed25519_key(9).peer_id();
  link.dial(expected);
  link.run_for(100);
  EXPECT_TRUE(client.events.empty() && server.events.empty());
  EXPECT_TRUE(client->engine().is_drained() && server->engine().is_drained());
  EXPECT_THAT(to_string(client->close_reason()),
              HasSubstr(fmt::format("peer id mismatch: dialed {} but the certificate proves {}",
                                    expected, link.server.peer_id)));
}

}  // namespace
}  // namespace corvane::quic
