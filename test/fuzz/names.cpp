// Addresses, peer identifiers, keys and the certificates that carry them.
#include "core/utf8.h"
#include "crypto/p256.h"
#include "fuzz/target.h"
#include "support/identities.h"
#include "transport/quic/tls/peer_certificate.h"
#include "transport/quic/tls/verify.h"

namespace corvane::fuzz {
namespace {

using test::ed25519_key;
using test::hybrid_key;

/// Reads the input in both forms of `Name`. What is accepted must survive being written in each.
template <class Name>
bool read_both_forms(ByteSpan input) {
  // Input that does not parse is no finding and just gives false. Once a name has parsed, any loss
  // in rewriting it fails a `require`.
  const auto check = [](const auto& name) {
    if (!name) return false;
    const auto binary = Name::from_bytes(name->to_bytes());
    require(binary && *binary == *name, "the binary form survives a round trip");
    const auto text = Name::from_str(to_string(*name));
    // The text may fail to parse in one case: a name whose binary form has no bytes.
    require(text ? *text == *name : name->to_bytes().empty(), "the text survives a round trip");
    return true;
  };
  // Kept in a variable, and tested last below, so that accepted bytes do not keep the text form
  // from being tried.
  const bool is_binary = check(Name::from_bytes(input));
  const auto text = validate_utf8(input);  // as whoever takes text from a peer does
  return (text && check(Name::from_str(*text))) || is_binary;
}

bool run_address(ByteSpan input) {
  if (const auto address = Multiaddr::from_bytes(input)) {
    // The results do not matter: the calls are made to see that no accepted address upsets them.
    std::ignore = address->without_certhashes().transport_kind();
    std::ignore = address->is_relay_circuit_transport();
    if (const auto peer = PeerAddr::from_multiaddr(*address)) {
      require(peer->to_multiaddr() == *address, "a peer's address is split without loss");
    }
  }
  // Read before the return, since `||` would skip the hash whenever the input is also a Multiaddr.
  const bool is_hash = read_both_forms<Certhash>(input);
  return read_both_forms<Multiaddr>(input) || is_hash;
}

Seeds address_seeds() {
  const PeerId peer = ed25519_key(1).peer_id();
  const Certhash hash{{1, 2, 3}};
  Seeds seeds{hash.to_bytes(), bytes_of(to_string(hash))};
  // The last element is spelled as a std::string because the braced list must have one element
  // type, that of fmt::format's results.
  for (const std::string& text : {
           fmt::format("/ip4/192.0.2.1/tcp/4001/p2p/{}", peer),
           fmt::format("/ip6/2001:db8::1/udp/1/quic-v1/webtransport/certhash/{}", hash),
           fmt::format("/dns4/example.org/udp/443/quic-v1/p2p/{0}/p2p-circuit/p2p/{0}", peer),
           std::string("/dns/a/dns6/b/ip6/::ffff:192.0.2.1"),
       }) {
    seeds.push_back(bytes_of(text));
    seeds.push_back(test::multiaddr(text).to_bytes());
  }
  return seeds;
}

// Signed by the seeds and verified by `run_identity`; a signature seed is accepted because both
// use this text.
constexpr std::string_view kSignedText = "signed";

// `run_identity` handles Signature in its `default`, so a new operation needs a case of its own
// there.
enum class IdentityOp : std::uint8_t { PeerId, Key, Signature, Count };

// The key outlives its step: a Signature step is checked against the key of the latest Key step.
// The result is that of the last PeerId or Signature step, as a Key step leaves `accepted` alone.
bool run_identity(ByteSpan input) {
  bool accepted = false;
  PublicKey key;
  for (const Step& step : steps_of(input)) {
    switch (step.op<IdentityOp>()) {
      case IdentityOp::PeerId: accepted = read_both_forms<PeerId>(step.data); break;
      case IdentityOp::Key:
        // A key that does not decode resets this to the default key, so a later signature is not
        // checked against an earlier key.
        key = PublicKey::decode_protobuf(step.data).value_or(PublicKey());
        // The default key is exempt, as it also stands for a failed decode. Any other must encode
        // to the very bytes it came from, so a second encoding of the same key has to be refused.
        require(key == PublicKey() || key.encode_protobuf() == step.data, "a key has one encoding");
        read_both_forms<PeerId>(PeerId::from_public_key(key).as_bytes());
        break;
      default: accepted = key.verify(as_bytes(kSignedText), step.data).has_value();
    }
  }
  return accepted;
}

// `write_seeds` requires each seed to be accepted, so the Key step comes before the Signature that
// depends on it.
Seeds identity_seeds() {
  using enum IdentityOp;
  Seeds seeds{Script().add(PeerId, 0, 0, as_bytes("bafzaaaa"))};
  for (const Keypair& key : {ed25519_key(1), hybrid_key(1)}) {
    seeds.push_back(Script().add(PeerId, 0, 0, key.peer_id().as_bytes()));
    seeds.push_back(Script().add(PeerId, 0, 0, as_bytes(key.peer_id().to_base58())));
    seeds.push_back(Script()
                        .add(Key, 0, 0, key.public_key().encode_protobuf())
                        .add(Signature, 0, 0, key.sign(as_bytes(kSignedText)).value()));
  }
  return seeds;
}

// Certificates are made and verified at this one moment, so the real clock cannot make a seed
// expire.
constexpr std::uint64_t kNowSecs = 1'700'000'000;

// One key for the whole process: `template_of` puts its public half in the certificate, and
// `run_certificate` must sign with the matching private half.
const crypto::P256Key& certificate_key() {
  static const auto key = crypto::P256Key::generate();
  return key;
}

quic::x509::Template template_of(const Keypair& identity) {
  return quic::peer_certificate_template(identity, quic::x509::oid::kEcdsaWithSha256,
                                         quic::x509::p256_key_info(certificate_key().public_key()),
                                         kNowSecs)
      .value();
}

/// The input is a whole certificate, and also the extensions of one with a good self-signature.
bool run_certificate(ByteSpan input) {
  static const quic::x509::Template honest = template_of(ed25519_key(1));
  quic::x509::Template fields = honest;
  fields.extensions = to_vec(input);
  const auto sign = [](ByteSpan bytes) { return certificate_key().sign(bytes); };
  // Signing after the extensions are replaced lets changed ones reach the checks behind the
  // signature, which a mutated whole certificate would seldom pass.
  const ByteVec signed_again = quic::x509::build_certificate(fields, sign).value();

  const quic::Libp2pVerifier verifier;
  // Verified before the return, so that both readings of the input run whatever the other gives.
  const bool is_whole = verifier.verify_certificate(input, 1, kNowSecs).has_value();
  return verifier.verify_certificate(signed_again, 1, kNowSecs) || is_whole;
}

// The first two seeds are accepted as whole certificates, the last two as bare extensions.
Seeds certificate_seeds() {
  return {quic::generate_certificate(ed25519_key(1), kNowSecs).value().der,
          quic::generate_mldsa65_certificate(hybrid_key(1), kNowSecs).value().der,
          template_of(ed25519_key(1)).extensions, template_of(hybrid_key(1)).extensions};
}

}  // namespace

extern const Target kAddress{run_address, address_seeds};
extern const Target kIdentity{run_identity, identity_seeds};
extern const Target kCertificate{run_certificate, certificate_seeds};

}  // namespace corvane::fuzz
