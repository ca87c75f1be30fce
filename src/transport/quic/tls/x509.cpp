/*
 * Turns DER into the certificate structures and back. The nested readers of one parse share a
 * fault: fields are read strictly in their encoded order without a test after each, and
 * parse_certificate looks at the fault once, at the end, before it gives out a result. In the
 * other direction, small helpers encode whole elements, and build_certificate joins them, has the
 * caller's Signer sign the body and wraps those same bytes with the signature.
 */
#include "transport/quic/tls/x509.h"

namespace corvane::quic::x509 {
namespace {

using der::Tag;

// Parameters are kept undecoded, tag and length included, so an absent element (empty) can be told
// from a NULL (two bytes). The peek has to come before the skip that moves past them.
Algorithm read_algorithm(der::Reader& outer) {
  der::Reader fields = outer.enter();
  Algorithm algorithm{fields.read_oid(), {}};
  if (!fields.at_end()) {
    algorithm.parameters = fields.peek();
    fields.skip();
  }
  fields.finish();
  return algorithm;
}

Validity read_validity(der::Reader& outer) {
  der::Reader fields = outer.enter();
  // Braced initialisers are evaluated left to right, so the first time read is sure to become
  // not_before. Arguments in a plain function call would carry no such promise.
  const Validity validity{fields.read_time(), fields.read_time()};
  fields.finish();
  return validity;
}

std::vector<Extension> read_extensions(der::Reader& outer) {
  std::vector<Extension> extensions;
  der::Reader wrapper = outer.enter(Tag::Explicit3);
  for (der::Reader list = wrapper.enter(); !list.at_end();) {
    der::Reader fields = list.enter();
    // The critical flag is optional and defaults to false, so a BOOLEAN is consumed only if one is
    // next. The braces keep the three reads in their encoded order.
    extensions.push_back({fields.read_oid(), fields.next_is(Tag::Boolean) && fields.read_boolean(),
                          fields.read(Tag::OctetString)});
    fields.finish();
  }
  wrapper.finish();
  return extensions;
}

void read_signed_fields(der::Reader fields, Certificate& certificate) {
  if (fields.next_is(Tag::Explicit0)) fields.skip();  // version
  fields.read(Tag::Integer);                          // serial number
  certificate.inner_algorithm = read_algorithm(fields);
  // Names are stepped over and not kept, so whether a certificate is self-signed is decided by its
  // signature, in verify.cpp.
  fields.read(Tag::Sequence);  // issuer
  certificate.validity = read_validity(fields);
  fields.read(Tag::Sequence);  // subject
  certificate.key_info = read_key_info(fields);
  // The remaining fields are optional, and each is looked for by its tag so that its absence is no
  // fault. A certificate without extensions leaves the list empty, and find_libp2p_extension then
  // reports it.
  if (fields.next_is(Tag::Implicit1)) fields.skip();  // the two unique identifiers
  if (fields.next_is(Tag::Implicit2)) fields.skip();
  if (fields.next_is(Tag::Explicit3)) certificate.extensions = read_extensions(fields);
  fields.finish();
}

}  // namespace

KeyInfo read_key_info(der::Reader& reader) {
  // Must be taken before enter() moves the reader past the element. These exact bytes are what the
  // host key's signature is checked against.
  const ByteSpan encoding = reader.peek();
  der::Reader fields = reader.enter();
  const KeyInfo info{encoding, read_algorithm(fields), fields.read_bit_string()};
  fields.finish();
  return info;
}

Result<Certificate, TlsError> parse_certificate(ByteSpan der) {
  der::Fault fault;
  der::Reader input(der, fault);
  der::Reader fields = input.enter();
  Certificate certificate;
  // The signature covers the body with its tag and length, so the whole element is taken here,
  // before the next line enters it.
  certificate.signed_bytes = fields.peek();
  read_signed_fields(fields.enter(), certificate);
  certificate.algorithm = read_algorithm(fields);
  certificate.signature = fields.read_bit_string();
  fields.finish();
  input.finish();
  if (fault) return fail(TlsErrorKind::Der, "DER encoding/decoding error: {}", *fault);
  return certificate;
}

ByteVec p256_key_info(ByteSpan point) {
  return der::sequence(
      {der::sequence({der::encode(oid::kEcPublicKey), der::encode(oid::kPrime256v1)}),
       der::bit_string(point)});
}

// No parameters are written, as check_mldsa65_self_signature refuses a key that has them.
ByteVec mldsa65_key_info(ByteSpan public_key) {
  return der::sequence({encode_algorithm(oid::kMlDsa65), der::bit_string(public_key)});
}

ByteVec encode_algorithm(der::Oid algorithm) { return der::sequence({der::encode(algorithm)}); }

ByteVec encode_attribute(der::Oid type, der::Tag string_kind, std::string_view value) {
  return der::encode(
      Tag::Set, {der::sequence({der::encode(type), der::encode(string_kind, {as_bytes(value)})})});
}

ByteVec encode_extension(const Extension& extension) {
  // DER leaves out a field that has its default value, so a false flag is not written at all; true
  // is the single octet 0xff.
  const ByteVec critical =
      extension.critical ? der::encode(Tag::Boolean, {as_bytes("\xff")}) : ByteVec();
  return der::sequence({der::encode(extension.oid), critical, der::octet_string(extension.value)});
}

Result<ByteVec, TlsError> build_certificate(const Template& fields, const Signer& sign) {
  const auto not_before = der::time(fields.validity.not_before);
  const auto not_after = der::time(fields.validity.not_after);
  if (!not_before || !not_after) return generation_failed("date is out of range");

  // The version field counts from zero, so 2 means version 3, the one that allows extensions.
  const ByteVec version_3 = der::encode(Tag::Integer, {as_bytes("\x02")});
  const ByteVec to_be_signed = der::sequence({
      der::encode(Tag::Explicit0, {version_3}),
      fields.serial,
      fields.algorithm,
      fields.name,
      der::sequence({*not_before, *not_after}),
      fields.name,
      fields.key_info,
      der::encode(Tag::Explicit3, {fields.extensions}),
  });
  const std::optional<ByteVec> signature = sign(to_be_signed);
  if (!signature) return generation_failed("signing failed");
  // Wraps the very bytes that were signed, and repeats the algorithm element that is inside them,
  // so the two copies match as check_self_signature requires.
  return der::sequence({to_be_signed, fields.algorithm, der::bit_string(*signature)});
}

}  // namespace corvane::quic::x509
