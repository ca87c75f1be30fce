/*
 * Turns an identity and an epoch number into a self-signed P-256 certificate, without reading a
 * clock. webtransport_certificate checks the epoch, works out the validity, gets the key from
 * derive_key and fills a template that this same key signs. Labels, names and extensions all end
 * up in the bytes that certhash covers, so the constants here are part of the result.
 */
#include "transport/quic/webtransport/derived_certificate.h"

#include "core/endian.h"
#include "core/saturating.h"
#include "crypto/hash.h"
#include "crypto/p256.h"
#include "transport/quic/tls/x509.h"

namespace corvane::quic {
namespace {

namespace oid = x509::oid;

constexpr std::uint64_t kBackdateSecs = 3600;
constexpr std::uint64_t kLifetimeSecs = 14 * 86'400;

// The epoch is the HKDF salt and the label its info. When from_scalar turns a scalar down, the
// attempt number joins the info, since the same input would give the same scalar for ever.
crypto::P256Key derive_key(const Keypair& identity, std::uint64_t epoch) {
  ByteVec salt;
  append_be(epoch, salt);
  for (std::uint32_t attempt = 0;; ++attempt) {  // one in 2^32 needs a second
    ByteVec info = to_vec(as_bytes("corvane webtransport certificate"));
    if (attempt > 0) append_be(attempt, info);
    crypto::Secret<32> scalar;
    crypto::hkdf_sha256(salt, identity.webtransport_hkdf_ikm(), info, scalar);
    if (auto key = crypto::P256Key::from_scalar(scalar.span())) return *std::move(key);
  }
}

// The leading 0x01 keeps the DER integer positive and in its shortest form whatever the digest
// holds; with 15 digest bytes the serial is 16 long.
ByteVec serial_number(const crypto::P256Key& key) {
  const crypto::Sha256Digest digest = crypto::sha256(key.public_key());
  return der::encode(der::Tag::Integer, {as_bytes("\x01"), ByteSpan(digest).first(15)});
}

ByteVec extensions() {
  // An empty sequence means "not a CA", since DER leaves out a default value.
  const ByteVec not_an_authority = der::sequence({});
  const ByteVec digital_signature = der::bit_string(as_bytes("\x80"), 7);
  const ByteVec purposes =
      der::sequence({der::encode(oid::kServerAuth), der::encode(oid::kClientAuth)});
  return der::sequence({
      x509::encode_extension({oid::kBasicConstraints, true, not_an_authority}),
      x509::encode_extension({oid::kKeyUsage, true, digital_signature}),
      x509::encode_extension({oid::kExtendedKeyUsage, false, purposes}),
  });
}

}  // namespace

Result<GeneratedCertificate, TlsError> webtransport_certificate(const Keypair& identity,
                                                                std::uint64_t epoch) {
  // Keeps the product and the later sum with kLifetimeSecs from wrapping.
  if (epoch > (kMaxU64 - kLifetimeSecs) / kCertificateEpochSecs) {
    return generation_failed("certificate period is out of range");
  }
  // Epoch 1 runs from 1,123,200 to 2,246,400, and its certificate from 1,119,600 to 2,329,200.
  // Epoch 0 has no earlier hour to take, so it starts at 0.
  const std::uint64_t not_before = saturating_sub(epoch * kCertificateEpochSecs, kBackdateSecs);
  const crypto::P256Key key = derive_key(identity, epoch);
  const x509::Template fields{
      .serial = serial_number(key),
      .algorithm = x509::encode_algorithm(oid::kEcdsaWithSha256),
      .name = der::sequence({
          x509::encode_attribute(oid::kCommonName, der::Tag::Utf8String, "webtransport"),
          x509::encode_attribute(oid::kOrganization, der::Tag::Utf8String, "corvane"),
      }),
      .validity = {not_before, not_before + kLifetimeSecs},
      .key_info = x509::p256_key_info(key.public_key()),
      .extensions = extensions(),
  };
  auto der = x509::build_certificate(fields, [&](ByteSpan bytes) { return key.sign(bytes); });
  if (!der) return fail(der.error());
  return GeneratedCertificate{*std::move(der), key.handle()};
}

Certhash certhash(ByteSpan certificate) { return {crypto::sha256(certificate)}; }

}  // namespace corvane::quic
