/*
 * Checks how a libp2p certificate is judged, building each one in memory instead of loading stored
 * samples. The fixture makes a host identity, a separate P-256 certificate key and a template. Its
 * tests alter one part of the template, sign the result again and pass it to
 * verify_libp2p_certificate. The verdict comes back as one string, either the peer id or the error
 * text, so accepted and refused cases can share a table. A last test covers the policy that
 * demands post-quantum keys.
 */
#include "transport/quic/tls/verify.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "crypto/mldsa65.h"
#include "crypto/p256.h"
#include "support/hex.h"
#include "support/identities.h"
#include "transport/quic/tls/peer_certificate.h"

namespace corvane::quic {
namespace {

using test::from_hex;
using testing::HasSubstr;
namespace oid = x509::oid;

// This is 2027-01-15 08:00:00 UTC, which fixes the dates spelt out in the validity test.
constexpr std::uint64_t kNow = 1'800'000'000;
// DER packs the first two arcs as 40 * 1 + 2 = 0x2a, so these two bytes are 1.2.3, the text the
// error messages show.
constexpr der::Oid kOtherOid{"\x2a\x03"};

// Folds success and failure into one string. A test that expects a peer id therefore fails with
// the verifier's own error text in view.
std::string verdict(ByteSpan der, std::uint64_t now = kNow) {
  const auto verified = verify_libp2p_certificate(der, now);
  return verified ? to_string(verified->peer_id) : verified.error().text;
}

// Does not check that the signature fits the key, so tests can pass a wrong or empty one and still
// get a well-formed SEQUENCE.
ByteVec binding(const PublicKey& key, ByteSpan signature) {
  return der::sequence({der::octet_string(key.encode_protobuf()), der::octet_string(signature)});
}

ByteVec libp2p_extension(ByteSpan value, bool critical = false) {
  return x509::encode_extension({oid::kLibp2pPublicKey, critical, value});
}

// Members are initialised in the order declared, and each later one reads earlier ones: the
// template needs both keys, the message needs the template's key info, and the binding signs that
// message. Reordering them would read unconstructed objects.
class VerifyTest : public testing::Test {
 protected:
  // Signs afresh with the certificate key after swapping the extensions, so an extension error is
  // not masked by a broken self-signature. The change stays in fields_ for the rest of the test.
  ByteVec signed_with(const ByteVec& extensions) {
    fields_.extensions = extensions;
    return *x509::build_certificate(fields_, [&](ByteSpan bytes) { return key_.sign(bytes); });
  }

  const Keypair identity_ = test::ed25519_key(1);
  const crypto::P256Key key_ = crypto::P256Key::generate();
  x509::Template fields_ = *peer_certificate_template(identity_, oid::kEcdsaWithSha256,
                                                      x509::p256_key_info(key_.public_key()), kNow);
  // Computed once from the P-256 key info. A test that later replaces fields_.key_info leaves this
  // message and its signature tied to the old key.
  const ByteVec message_ = key_binding_message(fields_.key_info);
  const ByteVec binding_ = binding(identity_.public_key(), *identity_.sign(message_));
};

// The life is 36,500 days, or 3,153,600,000 seconds, counted from kNow, and the start is set 3,600
// seconds before it. Both end points are accepted, and one second beyond either is refused.
TEST_F(VerifyTest, IsValidFromAnHourAgoForACenturyInclusive) {
  const ByteVec der = generate_certificate(identity_, kNow)->der;
  // The start is a UTCTime of 13 bytes and the end a GeneralizedTime of 15, because X.509 changes
  // format in 2050. The literals are split so that the digits after a hex escape are not read as
  // part of it.
  EXPECT_THAT(as_text(der), HasSubstr("\x17\x0d"
                                      "270115070000Z\x18\x0f"
                                      "21261222080000Z"));
  EXPECT_EQ(verdict(der, kNow - 3600), to_string(identity_.peer_id()));
  EXPECT_EQ(verdict(der, kNow + 3'153'600'000), to_string(identity_.peer_id()));
  EXPECT_THAT(verdict(der, kNow + 3'153'600'001), HasSubstr("not valid"));
  EXPECT_EQ(verdict(der, kNow - 3601),
            "certificate is not valid at 1799996399: valid from 1799996400 to 4953600000 (Unix "
            "seconds); check the local clock");
}

// An unknown extension is ignored unless it is critical, while the libp2p one is accepted with
// either flag. Two copies are refused even though each is valid alone.
TEST_F(VerifyTest, NeedsExactlyOneWellFormedBinding) {
  const ByteVec good = libp2p_extension(binding_);
  ByteVec trailing = binding_;
  trailing.push_back(0);
  ByteVec padded_length = binding_;
  // The binding's length fits in one byte, 0x68. Inserting 0x81 turns `30 68` into `30 81 68`, the
  // long form of the same length, which DER forbids.
  padded_length.insert(padded_length.begin() + 1, 0x81);
  const std::string peer = to_string(identity_.peer_id());
  const std::pair<ByteVec, std::string> cases[] = {
      {der::sequence({x509::encode_extension({kOtherOid, false, {}}), good}), peer},
      {der::sequence({libp2p_extension(binding_, true)}), peer},
      {der::sequence({}), "missing libp2p TLS extension (OID 1.3.6.1.4.1.53594.1.1)"},
      {der::sequence({good, good}),
       "certificate repeats the libp2p TLS extension (OID 1.3.6.1.4.1.53594.1.1)"},
      {der::sequence({good, x509::encode_extension({kOtherOid, true, {}})}),
       "unsupported critical certificate extension: 1.2.3"},
      {der::sequence({libp2p_extension(trailing)}), "invalid libp2p TLS extension: trailing data"},
      {der::sequence({libp2p_extension(padded_length)}),
       "invalid libp2p TLS extension: length is not minimal"},
      {der::sequence({libp2p_extension(from_hex("3004 0400 0400"))}),
       "invalid public key in certificate extension: public key protobuf input is empty"},
  };
  // Each row is signed again, so the outcome depends on the extensions alone.
  for (const auto& [extensions, outcome] : cases) {
    EXPECT_EQ(verdict(signed_with(extensions)), outcome);
  }
  // The identifier and the prefix, spelt out, since both ends of every other test share them.
  EXPECT_THAT(test::to_hex(good), HasSubstr("060a2b0601040183a25a0101046a3068042408011220"));
  // The signed message is the prefix followed by the DER key info; 0x30 0x59 opens a SEQUENCE of
  // 89 bytes, the size for an uncompressed P-256 key.
  EXPECT_TRUE(as_text(message_).starts_with("libp2p-tls-handshake:\x30\x59"));
}

// The host key signs message_, which names the certificate's key, so the two keys stay distinct. A
// signature over other bytes and an empty signature give different errors: the first parses but
// does not verify, the second does not parse.
TEST_F(VerifyTest, ChecksEachKindOfHostKey) {
  const auto host = crypto::P256Key::generate();
  const PublicKey ecdsa{KeyType::Ecdsa, x509::p256_key_info(host.public_key())};
  // The key info is well formed up to the curve, which is named 1.2.3, so the refusal can quote
  // the curve.
  const ByteVec other_curve =
      der::sequence({der::sequence({der::encode(oid::kEcPublicKey), der::encode(kOtherOid)}),
                     der::bit_string({})});
  const std::pair<ByteVec, std::string> cases[] = {
      {binding(ecdsa, host.sign(message_)), to_string(PeerId::from_public_key(ecdsa))},
      {binding(ecdsa, host.sign({})), "extension signature verification failed: signature"},
      {binding(ecdsa, {}), "extension signature verification failed: ECDSA signature: "},
      {binding({KeyType::Ecdsa, {}}, {}), "certificate extension: ECDSA key: "},
      {binding({KeyType::Ecdsa, x509::p256_key_info({})}, {}), "extension: ECDSA P-256 key: "},
      {binding({KeyType::Ecdsa, other_curve}, {}), "host key type: ECDSA on curve 1.2.3 ("},
      {binding({KeyType::Secp256k1, {}}, {}),
       "unsupported host key type: Secp256k1 (corvane verifies Ed25519 and ECDSA P-256 host keys)"},
  };
  for (const auto& [value, outcome] : cases) {
    EXPECT_THAT(verdict(signed_with(der::sequence({libp2p_extension(value)}))), HasSubstr(outcome));
  }
}

// Changes to fields_ build up through this test, so the order of the steps matters.
TEST_F(VerifyTest, KnowsTwoSignatureAlgorithms) {
  const auto with_algorithm = [&](const ByteVec& algorithm) {
    fields_.algorithm = algorithm;
    return verdict(signed_with(fields_.extensions));
  };
  // This is ECDSA with SHA-384, refused although the key is a P-256 one.
  EXPECT_EQ(with_algorithm(from_hex("300a 06082a8648ce3d040303")),
            "unsupported certificate signature algorithm: 1.2.840.10045.4.3.3");
  // 0500 is a DER NULL. ML-DSA identifiers must leave parameters out, so even a NULL counts as
  // present.
  EXPECT_EQ(with_algorithm(der::sequence({der::encode(oid::kMlDsa65), from_hex("0500")})),
            "unsupported certificate signature algorithm: id-ml-dsa-65 with parameters");
  EXPECT_THAT(
      with_algorithm(x509::encode_algorithm(oid::kMlDsa65)),
      HasSubstr("expected an id-ml-dsa-65 key with absent parameters, got 1.2.840.10045.2.1"));
  // One byte short of the 1,952 that an ML-DSA-65 public key takes. The algorithm is still the
  // ML-DSA one left by the previous call.
  fields_.key_info = x509::mldsa65_key_info(ByteVec(1951));
  EXPECT_THAT(with_algorithm(fields_.algorithm), HasSubstr("1,952-byte BIT STRING"));
  // The key is now valid, but signed_with still signs with the P-256 key, so the self-signature is
  // what fails.
  fields_.key_info = x509::mldsa65_key_info(crypto::MlDsa65Key::generate().public_key());
  EXPECT_EQ(with_algorithm(fields_.algorithm), "certificate self-signature verification failed");
}

TEST_F(VerifyTest, NoByteCanBeChangedCutOrAdded) {
  ByteVec der = signed_with(fields_.extensions);
  // Without this, the loop below would also pass for a certificate that was refused from the
  // start.
  ASSERT_TRUE(verify_libp2p_certificate(der, kNow));
  for (std::size_t i = 0; i < der.size(); ++i) {
    EXPECT_FALSE(verify_libp2p_certificate(to_vec(ByteSpan(der).first(i)), kNow)) << i;
    // Flips the lowest and the highest bit of each byte in turn, on a fresh copy so that changes
    // do not add up.
    for (const std::uint8_t bit : from_hex("01 80")) {
      ByteVec changed = der;
      changed[i] ^= bit;
      EXPECT_FALSE(verify_libp2p_certificate(changed, kNow)) << i;
    }
  }
  der.push_back(0);
  EXPECT_EQ(verdict(der), "DER encoding/decoding error: trailing data");
}

// One key is not enough: a post-quantum host key with a classical certificate key is refused, and
// so is the reverse.
TEST(Libp2pVerifier, RequiredPostQuantumAuthenticationNeedsBothKeys) {
  const Libp2pVerifier verifier{std::nullopt, PqAuthPolicy::Require};
  const auto judge = [&](const Result<GeneratedCertificate, TlsError>& certificate) {
    const auto peer = verifier.verify_certificate(certificate->der, 1, kNow);
    return peer ? "accepted" : peer.error();
  };
  const Keypair classical = test::ed25519_key(1);
  const Keypair hybrid = test::hybrid_key(1);
  EXPECT_EQ(judge(generate_mldsa65_certificate(hybrid, kNow)), "accepted");
  EXPECT_EQ(judge(generate_certificate(hybrid, kNow)),
            fmt::format("PqAuthPolicy::Require: peer {} has a classical certificate key and a "
                        "post-quantum host key; both must be post-quantum",
                        hybrid.peer_id()));
  EXPECT_THAT(judge(generate_mldsa65_certificate(classical, kNow)),
              HasSubstr("a ML-DSA-65 certificate key and a classical host key"));
}

}  // namespace
}  // namespace corvane::quic
