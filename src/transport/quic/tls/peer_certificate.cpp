/*
 * Makes self-signed certificates that a libp2p identity vouches for. The identity key signs a
 * message about the certificate's key, and that signature travels in an extension beside the
 * identity's public key. Each generator makes a fresh key, has peer_certificate_template fill in
 * the fields, and passes them to self_sign, which signs with the fresh key and returns it with the
 * certificate.
 */
#include "transport/quic/tls/peer_certificate.h"

#include "core/saturating.h"
#include "crypto/mldsa65.h"
#include "crypto/p256.h"

namespace corvane::quic {
namespace {

constexpr std::uint64_t kBackdateSecs = 3600;
// This is 3,153,600,000 seconds, more than a signed 32-bit int holds, so the product has to be
// computed in 64 bits.
constexpr std::uint64_t kLifetimeSecs = 36'500ULL * 86'400;
// DER integers are signed: a first octet of 0x80 or more would make the serial negative.
constexpr std::string_view kSerial = "\x49\x96\x02\xd2";

Result<GeneratedCertificate, TlsError> self_sign(const Result<x509::Template, TlsError>& fields,
                                                 std::shared_ptr<EVP_PKEY> key,
                                                 const x509::Signer& sign) {
  // A failed template arrives here unopened, so the generators need no check of their own.
  if (!fields) return fail(fields.error());
  auto der = x509::build_certificate(*fields, sign);
  if (!der) return fail(der.error());
  return GeneratedCertificate{*std::move(der), std::move(key)};
}

}  // namespace

// The prefix keeps the signature from passing for one that the identity key made for another
// purpose. A verifier must rebuild these exact bytes.
ByteVec key_binding_message(ByteSpan key_info) {
  ByteVec message = to_vec(as_bytes("libp2p-tls-handshake:"));
  append(message, key_info);
  return message;
}

Result<x509::Template, TlsError> peer_certificate_template(const Keypair& identity,
                                                           der::Oid algorithm, ByteVec key_info,
                                                           std::uint64_t now_secs) {
  // Signing has to come before the template below, which moves key_info away.
  const auto signature = identity.sign(key_binding_message(key_info));
  if (!signature) return generation_failed(signature.error());
  const ByteVec binding = der::sequence(
      {der::octet_string(identity.public_key().encode_protobuf()), der::octet_string(*signature)});
  // Saturating arithmetic keeps the range from wrapping: with now_secs at 1000 the validity starts
  // at 0, not at a huge number.
  return x509::Template{
      .serial = der::encode(der::Tag::Integer, {as_bytes(kSerial)}),
      .algorithm = x509::encode_algorithm(algorithm),
      .name = der::sequence({
          x509::encode_attribute(x509::oid::kOrganization, der::Tag::Utf8String, "corvane.invalid"),
          x509::encode_attribute(x509::oid::kSerialNumber, der::Tag::PrintableString, "1"),
      }),
      .validity = {saturating_sub(now_secs, kBackdateSecs),
                   saturating_add(now_secs, kLifetimeSecs)},
      .key_info = std::move(key_info),
      .extensions =
          der::sequence({x509::encode_extension({x509::oid::kLibp2pPublicKey, false, binding})}),
  };
}

Result<GeneratedCertificate, TlsError> generate_certificate(const Keypair& identity,
                                                            std::uint64_t now_secs) {
  const auto key = crypto::P256Key::generate();
  const auto fields = peer_certificate_template(identity, x509::oid::kEcdsaWithSha256,
                                                x509::p256_key_info(key.public_key()), now_secs);
  // The lambda borrows key, which lives until self_sign has returned.
  return self_sign(fields, key.handle(), [&](ByteSpan bytes) { return key.sign(bytes); });
}

Result<GeneratedCertificate, TlsError> generate_mldsa65_certificate(const Keypair& identity,
                                                                    std::uint64_t now_secs) {
  const auto key = crypto::MlDsa65Key::generate();
  const auto fields = peer_certificate_template(identity, x509::oid::kMlDsa65,
                                                x509::mldsa65_key_info(key.public_key()), now_secs);
  return self_sign(fields, key.handle(), [&](ByteSpan bytes) {
    // Hedged signing mixes fresh randomness into the signature.
    return key.sign(bytes, {}, crypto::MlDsa65Key::Mode::Hedged);
  });
}

}  // namespace corvane::quic
