/*
 * Checks the two sources of WebTransport certificates: those derived from the host identity, which
 * rotate with time, and one provided from outside, which stays fixed. The fixture derives the
 * certificate for any epoch on demand, so a test can state expected hashes by epoch number. Time
 * is passed in as plain Unix seconds, and a Certificates object moves on when advance is called
 * with a later time.
 */
#include "transport/quic/webtransport/certificates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/x509.h>

#include "support/hex.h"
#include "support/identities.h"
#include "transport/quic/webtransport/derived_certificate.h"

namespace corvane::quic {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

// Thirteen days in seconds. A derived certificate lives fourteen, so it outlasts its epoch by one
// day.
constexpr std::uint64_t kEpoch = 1'123'200;

class CertificatesTest : public testing::Test {
 protected:
  GeneratedCertificate of(std::uint64_t epoch) const {
    return webtransport_certificate(identity_, epoch).value();
  }
  Certhash hash(std::uint64_t epoch) const { return certhash(of(epoch).der); }

  // The first i2d_PrivateKey call, given null, returns just the length. The second writes the DER
  // and moves the pointer it is given past the end, hence the separate `next`.
  ByteVec private_key(std::uint64_t epoch) const {
    const GeneratedCertificate certificate = of(epoch);
    ByteVec der(static_cast<std::size_t>(i2d_PrivateKey(certificate.key.get(), nullptr)));
    std::uint8_t* next = der.data();
    i2d_PrivateKey(certificate.key.get(), &next);
    return der;
  }

  const Keypair identity_ = test::ed25519_key(1);
};

// Published addresses depend on these bytes. The hashes are those of the same certificates built
// with Python's `cryptography` package; the last one spans the change of time format in 2050.
TEST_F(CertificatesTest, DerivedCertificatesNeverChange) {
  EXPECT_EQ(test::to_hex(hash(0).digest),
            "e2d72c5a0c99961478243adcca8e1e70dd167adbdfee146e14efc06608741d53");
  EXPECT_EQ(test::to_hex(hash(1600).digest),
            "7434ce94ef43dd0b024d7076d7508d6755dd24fa41ec34563344c20e9f0304ed");
  // Epoch 2247 begins at 2247 * 1,123,200 = 2,523,830,400, which is 23 December 2049, so its
  // certificate ends in January 2050.
  EXPECT_EQ(test::to_hex(hash(2247).digest),
            "fab89f1c2cb8a01d40515b56f224bd5a20537487c1e7e747ffbe527d585e6c6a");
}

// Announces the current epoch's hash and the next one, so a client can learn a hash before it
// comes into use.
TEST_F(CertificatesTest, RotatesOncePerEpoch) {
  Certificates certificates = Certificates::derived(identity_, kEpoch - 2).value();
  EXPECT_FALSE(certificates.advance(kEpoch - 1));
  // The count is one, not two, so an advance that reports no rotation still moves the clock.
  EXPECT_EQ(certificates.secs_until_rotation(), 1U);
  EXPECT_THAT(certificates.announced(), ElementsAre(hash(0), hash(1)));
  const auto earlier_context = certificates.context();

  EXPECT_TRUE(certificates.advance(kEpoch));
  EXPECT_FALSE(certificates.advance(kEpoch + 5));
  EXPECT_EQ(certificates.revision(), 1U);
  EXPECT_THAT(certificates.announced(), ElementsAre(hash(1), hash(2)));
  // The context keeps the previous epoch's hash after it stops being announced, for clients that
  // still hold an older address.
  EXPECT_THAT(certificates.context()->certhashes, ElementsAre(hash(0), hash(1), hash(2)));
  // Rotation installs a new context and leaves one already handed out unchanged.
  EXPECT_THAT(earlier_context->certhashes, ElementsAre(hash(0), hash(1)));

  // No certificate can hold such a date.
  EXPECT_FALSE(certificates.advance(std::uint64_t{1} << 63));
  // A failed advance keeps the certificates already in use.
  EXPECT_THAT(certificates.announced(), ElementsAre(hash(1), hash(2)));
}

TEST_F(CertificatesTest, AProvidedCertificateIsCheckedAndThenLeftAlone) {
  // Fourteen days, the moment the epoch 0 certificate ends. Loading at exactly this second
  // succeeds; one second later is refused in the table below.
  constexpr std::uint64_t kExpiry = 1'209'600;
  const std::vector<ByteVec> chain{of(0).der, of(1).der};
  Certificates certificates =
      Certificates::provided(identity_, chain, private_key(0), kExpiry).value();
  EXPECT_FALSE(certificates.advance(5 * kEpoch));
  EXPECT_EQ(certificates.secs_until_rotation(), std::nullopt);
  EXPECT_THAT(certificates.announced(), ElementsAre());
  // Just the leaf's hash is listed, not that of the second chain entry.
  EXPECT_THAT(certificates.context()->certhashes, ElementsAre(hash(0)));

  // A leaf that does not parse has its own error, while a bad later entry or a bad key is reported
  // by the loading step.
  const std::tuple<std::vector<ByteVec>, ByteVec, std::uint64_t, std::string> cases[] = {
      {{}, private_key(0), 0, "the chain is empty"},
      {{{0x30}}, private_key(0), 0, "the leaf certificate does not parse: DER "},
      {chain, private_key(0), kExpiry + 1,
       "the leaf certificate expired at 1970-01-15T00:00:00Z (the host clock reads 1209601 Unix "
       "seconds); renew it"},
      {chain, private_key(1), 0, "the private key does not match the leaf certificate"},
      {chain, {0x30}, 0, "loading the chain and key: "},
      {{chain[0], {0x30}}, private_key(0), 0, "loading the chain and key: "},
  };
  for (const auto& [given_chain, key, now, text] : cases) {
    const auto refused = Certificates::provided(identity_, given_chain, key, now);
    ASSERT_FALSE(refused) << text;
    EXPECT_THAT(refused.error().text, StartsWith("WebTransport certificate: " + text));
  }
}

}  // namespace
}  // namespace corvane::quic
