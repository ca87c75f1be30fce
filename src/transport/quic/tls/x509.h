// The X.509 structures (RFC 5280) of self-signed certificates: reading them and writing them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/bytes.h"
#include "core/result.h"
#include "transport/quic/tls/der.h"
#include "transport/quic/tls/tls_error.h"

namespace corvane::quic::x509 {

namespace oid {
inline constexpr der::Oid kEcPublicKey{"\x2a\x86\x48\xce\x3d\x02\x01"};
inline constexpr der::Oid kPrime256v1{"\x2a\x86\x48\xce\x3d\x03\x01\x07"};
inline constexpr der::Oid kEcdsaWithSha256{"\x2a\x86\x48\xce\x3d\x04\x03\x02"};
inline constexpr der::Oid kMlDsa65{"\x60\x86\x48\x01\x65\x03\x04\x03\x12"};
inline constexpr der::Oid kCommonName{"\x55\x04\x03"};
inline constexpr der::Oid kSerialNumber{"\x55\x04\x05"};
inline constexpr der::Oid kOrganization{"\x55\x04\x0a"};
inline constexpr der::Oid kKeyUsage{"\x55\x1d\x0f"};
inline constexpr der::Oid kBasicConstraints{"\x55\x1d\x13"};
inline constexpr der::Oid kExtendedKeyUsage{"\x55\x1d\x25"};
inline constexpr der::Oid kServerAuth{"\x2b\x06\x01\x05\x05\x07\x03\x01"};
inline constexpr der::Oid kClientAuth{"\x2b\x06\x01\x05\x05\x07\x03\x02"};
inline constexpr der::Oid kLibp2pPublicKey{"\x2b\x06\x01\x04\x01\x83\xa2\x5a\x01\x01"};
}  // namespace oid

/// Unix seconds, both inclusive.
struct Validity {
  std::uint64_t not_before = 0;
  std::uint64_t not_after = 0;
};

// What is read borrows from the certificate's bytes.

struct Algorithm {
  der::Oid oid;
  ByteSpan parameters;  // a whole element, or empty when absent
};

struct KeyInfo {
  ByteSpan encoding;
  Algorithm algorithm;
  der::BitString key;
};

struct Extension {
  der::Oid oid;
  bool critical = false;
  ByteSpan value;
};

struct Certificate {
  ByteSpan signed_bytes;  // the TBSCertificate exactly as it was received
  Algorithm inner_algorithm;
  Validity validity;
  KeyInfo key_info;
  std::vector<Extension> extensions;
  Algorithm algorithm;
  der::BitString signature;
};

KeyInfo read_key_info(der::Reader& reader);

/// Checks the structure and nothing else.
Result<Certificate, TlsError> parse_certificate(ByteSpan der);

/// What a self-signed certificate is made from. The members are whole DER elements.
struct Template {
  ByteVec serial;
  ByteVec algorithm;
  ByteVec name;  // of both the issuer and the subject
  Validity validity;
  ByteVec key_info;
  ByteVec extensions;
};

ByteVec p256_key_info(ByteSpan point);
ByteVec mldsa65_key_info(ByteSpan public_key);

/// An algorithm identifier without parameters.
ByteVec encode_algorithm(der::Oid algorithm);

/// One relative name of one attribute.
ByteVec encode_attribute(der::Oid type, der::Tag string_kind, std::string_view value);
ByteVec encode_extension(const Extension& extension);

/// Gives the signature of a TBSCertificate, or nothing if signing fails.
using Signer = std::function<std::optional<ByteVec>(ByteSpan)>;

Result<ByteVec, TlsError> build_certificate(const Template& fields, const Signer& sign);

}  // namespace corvane::quic::x509
