/*
 * Decides which peer a self-signed certificate stands for, or why it is refused.
 * verify_libp2p_certificate runs its checks in a fixed order (structure, self-signature, validity
 * period, extension, host key signature), and the first failure ends it. Libp2pVerifier adds what
 * one handshake demands: the chain length, the post-quantum policy and the dialled peer; it also
 * turns errors into text. No state is kept between calls. The parsed spans point into the caller's
 * DER bytes, which must stay alive until the call returns.
 */
#include "transport/quic/tls/verify.h"

#include "crypto/mldsa65.h"
#include "crypto/p256.h"
#include "identity/public_key.h"
#include "transport/quic/tls/peer_certificate.h"
#include "transport/quic/tls/x509.h"

namespace corvane::quic {
namespace {

using Kind = TlsErrorKind;
using Checked = Result<void, TlsError>;
using crypto::P256Verdict;

auto bad_self_signature() {
  return fail(Kind::SelfSignature, "certificate self-signature verification failed");
}

auto unsupported_algorithm(const auto& detail) {
  return fail(Kind::UnsupportedSignatureAlgorithm,
              "unsupported certificate signature algorithm: {}", detail);
}

auto invalid_public_key(const auto& detail) {
  return fail(Kind::InvalidPublicKey, "invalid public key in certificate extension: {}", detail);
}

auto unsupported_host_key(const auto& detail) {
  return fail(Kind::UnsupportedHostKey,
              "unsupported host key type: {} (corvane verifies Ed25519 and ECDSA P-256 host keys)",
              detail);
}

auto bad_extension_signature(const auto& detail) {
  return fail(Kind::ExtensionSignature, "extension signature verification failed: {}", detail);
}

/// The bytes of a key or a signature, which have no spare bits; otherwise none, which never verify.
ByteSpan whole_bytes(const der::BitString& bits) {
  return bits.unused_bits == 0 ? bits.bytes : ByteSpan();
}

// Runs only after check_self_signature has found the inner and outer algorithms equal, so refusing
// parameters on the outer one refuses them on both.
Checked check_mldsa65_self_signature(const x509::Certificate& certificate) {
  if (!certificate.algorithm.parameters.empty()) {
    return unsupported_algorithm("id-ml-dsa-65 with parameters");
  }
  // The key names its own algorithm, apart from the one that signed the certificate. Both must be
  // ML-DSA-65, or bytes of some other kind of key would be handed to the verifier.
  const x509::Algorithm& key_algorithm = certificate.key_info.algorithm;
  if (key_algorithm.oid != x509::oid::kMlDsa65 || !key_algorithm.parameters.empty()) {
    return invalid_public_key(fmt::format(
        "expected an id-ml-dsa-65 key with absent parameters, got {}", key_algorithm.oid));
  }
  // One length test covers two faults: a BIT STRING with unused bits comes back from whole_bytes
  // as an empty span, and 0 is not 1,952 either.
  const ByteSpan key = whole_bytes(certificate.key_info.key);
  if (key.size() != crypto::kMlDsa65PublicKeyLen) {
    return invalid_public_key("an ML-DSA-65 key is an octet-aligned 1,952-byte BIT STRING");
  }
  if (!crypto::mldsa65_verify(key, certificate.signed_bytes, {},
                              whole_bytes(certificate.signature))) {
    return bad_self_signature();
  }
  return {};
}

// An algorithm that is neither of the two known ones is refused first, so that the error can name
// it; only then are the two copies of the algorithm compared and the signature itself checked.
Checked check_self_signature(const x509::Certificate& certificate) {
  const x509::Algorithm& algorithm = certificate.algorithm;
  if (algorithm.oid != x509::oid::kMlDsa65 && algorithm.oid != x509::oid::kEcdsaWithSha256) {
    return unsupported_algorithm(algorithm.oid);
  }
  // The outer algorithm lies outside the signed bytes and the inner one within them, so only their
  // equality ties the algorithm used here to what was signed. Parameters are compared as raw
  // bytes: absent ones and an explicit NULL do not match.
  if (algorithm.oid != certificate.inner_algorithm.oid ||
      !equal_bytes(algorithm.parameters, certificate.inner_algorithm.parameters)) {
    return bad_self_signature();
  }
  if (algorithm.oid == x509::oid::kMlDsa65) return check_mldsa65_self_signature(certificate);
  if (crypto::p256_verify(whole_bytes(certificate.key_info.key), certificate.signed_bytes,
                          whole_bytes(certificate.signature)) != P256Verdict::Valid) {
    return bad_self_signature();
  }
  return {};
}

// Walks the whole list even after a hit, so that a repeated libp2p extension or an unknown
// critical one is refused wherever it stands. Unknown extensions that are not critical are passed
// over. The libp2p extension itself is taken whether or not it is marked critical.
Result<ByteSpan, TlsError> find_libp2p_extension(const x509::Certificate& certificate) {
  std::optional<ByteSpan> found;
  for (const x509::Extension& extension : certificate.extensions) {
    if (extension.oid != x509::oid::kLibp2pPublicKey) {
      if (!extension.critical) continue;
      return fail(Kind::UnsupportedCriticalExtension,
                  "unsupported critical certificate extension: {}", extension.oid);
    }
    if (found) {
      return fail(Kind::DuplicateExtension,
                  "certificate repeats the libp2p TLS extension (OID 1.3.6.1.4.1.53594.1.1)");
    }
    // Presence is held by the optional, not by the span's length: an extension with an empty value
    // still counts as found, and is left for the DER reader to judge.
    found = extension.value;
  }
  if (found) return *found;
  return fail(Kind::MissingExtension, "missing libp2p TLS extension (OID 1.3.6.1.4.1.53594.1.1)");
}

/// An identity key, and its signature over the certificate key.
struct KeyBinding {
  PublicKey host_key;
  ByteSpan signature;
};

// Unwraps a SEQUENCE of two OCTET STRINGs: the protobuf-encoded host key, then its signature. Both
// readers report into one fault, which is tested once, before the key is decoded. The signature in
// the result still borrows from the certificate's bytes.
Result<KeyBinding, TlsError> read_key_binding(const x509::Certificate& certificate) {
  const auto extension = find_libp2p_extension(certificate);
  if (!extension) return fail(extension.error());
  der::Fault fault;
  der::Reader input(*extension, fault);
  der::Reader fields = input.enter();
  const ByteSpan encoded_key = fields.read(der::Tag::OctetString);
  const ByteSpan signature = fields.read(der::Tag::OctetString);
  fields.finish();
  input.finish();
  if (fault) return fail(Kind::InvalidExtension, "invalid libp2p TLS extension: {}", *fault);

  auto host_key = PublicKey::decode_protobuf(encoded_key);
  if (!host_key) return invalid_public_key(host_key.error());
  return KeyBinding{*std::move(host_key), signature};
}

/// An ECDSA identity key is a DER SubjectPublicKeyInfo.
Checked verify_ecdsa_p256(ByteSpan host_key, ByteSpan message, ByteSpan signature) {
  der::Fault fault;
  der::Reader input(host_key, fault);
  const x509::KeyInfo info = x509::read_key_info(input);
  input.finish();
  if (fault) return invalid_public_key(fmt::format("ECDSA key: {}", *fault));
  // The algorithm has to be settled before the parameters are read, because they name a curve only
  // for an id-ecPublicKey key.
  if (info.algorithm.oid != x509::oid::kEcPublicKey) {
    return invalid_public_key(
        fmt::format("ECDSA key has algorithm {}, expected id-ecPublicKey", info.algorithm.oid));
  }
  // The same fault can be used again because it was found clear above; if it is set now, the curve
  // is to blame.
  const der::Oid curve = der::Reader(info.algorithm.parameters, fault).read_oid();
  if (fault) return invalid_public_key(fmt::format("ECDSA curve: {}", *fault));
  // Another curve, such as P-384, is reported as unsupported, not as invalid: the key may be
  // sound, but it cannot be checked here.
  if (curve != x509::oid::kPrime256v1) {
    return unsupported_host_key(fmt::format("ECDSA on curve {}", curve));
  }
  switch (crypto::p256_verify(whole_bytes(info.key), message, signature)) {
    case P256Verdict::Valid: return {};
    case P256Verdict::InvalidKey:
      return invalid_public_key("ECDSA P-256 key: not a point of the curve");
    case P256Verdict::MalformedSignature:
      return bad_extension_signature("ECDSA signature: malformed DER");
    case P256Verdict::WrongSignature: break;
  }
  return bad_extension_signature("signature verification failed");
}

// ECDSA keys go their own way because their key_data is a DER structure that must be unpacked
// first; the other types are left to PublicKey::verify. A type that it cannot verify is reported
// apart from a signature that is wrong.
Checked verify_host_signature(const PublicKey& host_key, ByteSpan message, ByteSpan signature) {
  if (host_key.key_type == KeyType::Ecdsa) {
    return verify_ecdsa_p256(host_key.key_data, message, signature);
  }
  const auto verified = host_key.verify(message, signature);
  if (verified) return {};
  if (verified.error().kind == VerifyErrorKind::UnsupportedKeyType) {
    return unsupported_host_key(host_key.key_type);
  }
  return bad_extension_signature(verified.error());
}

}  // namespace

Result<VerifiedCertificate, TlsError> verify_libp2p_certificate(ByteSpan der,
                                                                std::uint64_t now_secs) {
  const auto certificate = x509::parse_certificate(der);
  if (!certificate) return fail(certificate.error());
  if (const auto checked = check_self_signature(*certificate); !checked) {
    return fail(checked.error());
  }
  const auto [not_before, not_after] = certificate->validity;
  // Both ends count as valid: for a period of 100 to 200, the times 100 and 200 pass, while 99 and
  // 201 are refused.
  if (now_secs < not_before || now_secs > not_after) {
    return fail(Kind::NotValid,
                "certificate is not valid at {}: valid from {} to {} (Unix seconds); check the "
                "local clock",
                now_secs, not_before, not_after);
  }
  const auto binding = read_key_binding(*certificate);
  if (!binding) return fail(binding.error());
  // Without this step a certificate could name any host key. The message is built from the key
  // info exactly as received, since encoding it anew might give other bytes than those the host
  // signed.
  const auto vouched = verify_host_signature(
      binding->host_key, key_binding_message(certificate->key_info.encoding), binding->signature);
  if (!vouched) return fail(vouched.error());
  // The peer id comes from the host key, not from the certificate's key, so an identity keeps its
  // id when it presents a new certificate.
  return VerifiedCertificate{
      .peer_id = PeerId::from_public_key(binding->host_key),
      .mldsa_certificate = certificate->algorithm.oid == x509::oid::kMlDsa65,
      .hybrid_host_key = binding->host_key.key_type == KeyType::HybridEd25519MlDsa65,
  };
}

Result<PeerId, std::string> Libp2pVerifier::verify_certificate(ByteSpan leaf, std::size_t chain_len,
                                                               std::uint64_t now_secs) const {
  // Comes before the leaf is looked at, so a chain of length 0 is refused without parsing
  // anything.
  if (chain_len != 1) {
    return fail(
        fmt::format("peer presented {} certificates; libp2p TLS requires exactly one", chain_len));
  }
  const auto verified = verify_libp2p_certificate(leaf, now_secs);
  if (!verified) {
    return fail(fmt::format("peer TLS certificate verification failed: {}", verified.error()));
  }
  const auto& [peer, mldsa_certificate, hybrid_host_key] = *verified;
  // Require needs both halves: an ML-DSA-65 certificate over a classical host key is refused, and
  // so is an ECDSA certificate over a hybrid one. Under any other policy the two flags play no
  // part.
  if (pq_auth == PqAuthPolicy::Require && !(mldsa_certificate && hybrid_host_key)) {
    return fail(fmt::format(
        "PqAuthPolicy::Require: peer {} has a {} certificate key and a {} host key; both must be "
        "post-quantum",
        peer, mldsa_certificate ? "ML-DSA-65" : "classical",
        hybrid_host_key ? "post-quantum" : "classical"));
  }
  // With no expected peer, any identity that passed the checks above is accepted, and the caller
  // learns from the result who it is.
  if (expected && *expected != peer) {
    return fail(
        fmt::format("peer id mismatch: dialed {} but the certificate proves {}", *expected, peer));
  }
  return peer;
}

}  // namespace corvane::quic
