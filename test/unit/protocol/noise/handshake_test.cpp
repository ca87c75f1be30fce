/*
 * Checks the Noise XX handshake, plain and with ML-KEM-768, at three levels: the bare pattern
 * against public vectors, the full handshake against a transcript rebuilt from primitives, and the
 * payload encoding by itself. Keys and seeds are fixed counting bytes, so whole messages can be
 * compared byte for byte. Most handshake tests go through run, which passes the three messages
 * between two states and can alter each on its way. The forgery tests instead put a bare pattern
 * in the responder's place, since it lets the test choose the identity payload.
 */
#include "protocol/noise/handshake.h"

#include <gtest/gtest.h>

#include "core/saturating.h"
#include "support/hex.h"
#include "support/identities.h"
#include "support/outcome.h"
#include "support/vectors.h"

namespace corvane::noise {
namespace {

using namespace test;

// Fills a secret with consecutive byte values from first, so that a run can be repeated exactly.
template <std::size_t N>
crypto::Secret<N> counting_from(std::uint8_t first) {
  crypto::Secret<N> bytes;
  for (auto& byte : bytes) byte = first++;
  return bytes;
}

NoiseConfig config(Role role, bool hybrid, Keypair identity) {
  // The two roles share no byte values: the initiator's key material is 0 to 63 and its ML-KEM
  // seed 64 to 127, the responder's are 128 to 191 and 192 to 255.
  const std::uint8_t first = role == Role::Initiator ? 0 : 128;
  return {.identity = std::move(identity),
          .role = role,
          .hybrid = hybrid,
          .key_material = counting_from<64>(first),
          .mlkem_seed = counting_from<64>(first + 64)};
}

NoiseConfig initiator(bool hybrid) { return config(Role::Initiator, hybrid, ed25519_key(1)); }
NoiseConfig responder(bool hybrid) { return config(Role::Responder, hybrid, ed25519_key(2)); }

ByteVec joined(std::initializer_list<ByteSpan> parts) {
  ByteVec bytes;
  for (const ByteSpan part : parts) append(bytes, part);
  return bytes;
}

/// Runs a handshake, letting `tamper` change each message, numbered from 1. Stops at an error.
NoiseResult<> run(HandshakeState& first, HandshakeState& second,
                  const std::function<void(int, ByteVec&)>& tamper) {
  // Message 2 goes from second to first, the others from first to second. The change is made after
  // the writer has hashed what it wrote, so a tampered message leaves the two sides with different
  // transcripts.
  for (int number = 1; number <= 3; ++number) {
    auto message = (number == 2 ? second : first).write_message();
    if (!message) return fail(message.error());
    tamper(number, *message);
    if (auto read = (number == 2 ? first : second).read_message(*message); !read) return read;
  }
  return {};
}

// Builds both states from their configs and returns "ok" or the text of the first error, whichever
// side reported it.
std::string run(
    NoiseConfig first, NoiseConfig second,
    const std::function<void(int, ByteVec&)>& tamper = [](int, ByteVec&) {}) {
  HandshakeState a(std::move(first));
  HandshakeState b(std::move(second));
  return outcome(run(a, b, tamper));
}

TEST(XxPattern, MatchesThePublicVectors) {
  for (const auto& vector : load_vectors("noise_xx.json")) {
    const auto pattern = [&](Role role, const std::string& side) {
      // The key material is the static secret followed by the ephemeral one, 32 bytes each.
      const ByteVec secrets =
          joined({vector[side + "_static"].bytes(), vector[side + "_ephemeral"].bytes()});
      return XxPattern(role, false, KeyMaterial(ByteSpan(secrets).first<64>()), {},
                       vector["prologue"].bytes());
    };
    XxPattern sides[] = {pattern(Role::Initiator, "init"), pattern(Role::Responder, "resp")};
    const auto& messages = vector["messages"].items;
    for (std::size_t i = 0; i < 3; ++i) {
      // Messages 0 and 2 are the initiator's, message 1 the responder's.
      XxPattern& writer = sides[i % 2];
      XxPattern& reader = sides[1 - i % 2];
      ByteVec message = writer.write_tokens().value();
      writer.write_payload(messages[i]["payload"].bytes(), message).value();
      EXPECT_EQ(to_hex(message), messages[i]["ciphertext"].text);
      // read_tokens has to come first: it takes the keys off the front and returns what is left,
      // which read_payload then opens.
      EXPECT_EQ(reader.read_payload(reader.read_tokens(message).value()).value(),
                messages[i]["payload"].bytes());
    }
    if (vector.has("handshake_hash")) {
      EXPECT_EQ(to_hex(sides[0].hash()), vector["handshake_hash"].text);
    }

    TransportCiphers ciphers[] = {sides[0].split(), sides[1].split()};
    // The first three messages were the handshake; those from index 3 on are transport messages
    // under the split ciphers.
    for (const auto& message : std::span(messages).subspan(3)) {
      // The comparison serves as an index: 1 for the responder, 0 otherwise.
      const std::size_t from = message["from"].text == "responder";
      const ByteVec payload = message["payload"].bytes();
      ByteVec sealed(payload.size() + kTagLen);
      // The plaintext goes in as two pieces, yet must seal to the same bytes as the vector's
      // single one. The cut needs a payload of at least 3 bytes.
      ciphers[from]
          .send
          .encrypt_with_ad({}, {ByteSpan(payload).first(3), ByteSpan(payload).subspan(3)}, sealed)
          .value();
      EXPECT_EQ(to_hex(sealed), message["ciphertext"].text);
      ByteVec opened(payload.size());
      ciphers[1 - from].receive.decrypt_with_ad({}, sealed, {MutableByteSpan(opened)}).value();
      EXPECT_EQ(opened, payload);
    }
  }
}

// No public vector covers the hybrid pattern or the signed messages, so the transcript is spelled
// out here from the primitives alone.
TEST(Handshake, WritesTheDocumentedTranscript) {
  for (const bool hybrid : {false, true}) {
    const NoiseConfig i = initiator(hybrid);
    const NoiseConfig r = responder(hybrid);
    const crypto::X25519Keypair is(i.key_material.span().first<32>());
    const crypto::X25519Keypair ie(i.key_material.span().last<32>());
    const crypto::X25519Keypair rs(r.key_material.span().first<32>());
    const crypto::X25519Keypair re(r.key_material.span().last<32>());
    const auto ek = crypto::MlKem768DecapsulationKey::generate(i.mlkem_seed).encapsulation_key();
    // Encapsulating with the first 32 bytes of the responder's seed makes the ciphertext and the
    // shared secret repeatable.
    const auto kem =
        crypto::MlKem768EncapsulationKey::checked(ek)->encapsulate(r.mlkem_seed.span().first<32>());

    SymmetricState state(hybrid ? "Noise_XXhfs_25519+MLKEM768_ChaChaPoly_SHA256"
                                : "Noise_XX_25519_ChaChaPoly_SHA256",
                         {});
    // Noise uses a protocol name of up to 32 bytes as the first hash directly and hashes a longer
    // one. The plain name has exactly 32 bytes, the hybrid one 44. Mixing in the empty prologue
    // then hashes once more, hence the double SHA-256.
    if (hybrid) {
      const auto name = crypto::sha256(as_bytes("Noise_XXhfs_25519+MLKEM768_ChaChaPoly_SHA256"));
      EXPECT_EQ(state.hash(), crypto::sha256(name));
    }
    std::vector<ByteVec> expected(3);
    // Appends one field to a message and mixes it into the transcript. Before the first mix_key
    // the bytes go out in clear; after it each field gains a 16-byte tag, even an empty one.
    const auto put = [&](int number, ByteSpan bytes) {
      state.encrypt_and_hash(bytes, expected[number - 1]).value();
    };
    const auto payload = [&](const Keypair& identity, const char* label, ByteSpan static_key) {
      // The hybrid signature also covers the transcript hash. The call is evaluated before put
      // encrypts its result, so that hash includes the sender's encrypted static key but not the
      // payload itself.
      const ByteVec message = hybrid ? joined({as_bytes(label), state.hash(), static_key})
                                     : joined({as_bytes("noise-libp2p-static-key:"), static_key});
      // Field 1 is the 36-byte public key (type 1, then 32 key bytes) and field 2 the 64-byte
      // signature, 104 bytes in all.
      return joined({from_hex("0a24 0801 1220"), identity.public_key().key_data, from_hex("1240"),
                     identity.sign(message).value()});
    };
    put(1, ie.public_key());
    if (hybrid) put(1, ek);
    put(1, {});
    put(2, re.public_key());
    // Each mix_key changes the key for all later fields, so its place between the puts matters.
    // Both ends of an agreement get the same secret, so the initiator's private keys are enough
    // here.
    state.mix_key(*ie.agree(re.public_key()));
    if (hybrid) put(2, kem.ciphertext);
    if (hybrid) state.mix_key(kem.shared_secret);
    put(2, rs.public_key());
    state.mix_key(*ie.agree(rs.public_key()));
    put(2, payload(r.identity, "corvane-noise-hfs-v1:responder:", rs.public_key()));
    put(3, is.public_key());
    state.mix_key(*is.agree(re.public_key()));
    put(3, payload(i.identity, "corvane-noise-hfs-v1:initiator:", is.public_key()));

    HandshakeState a(i);
    HandshakeState b(r);
    run(a, b, [&](int number, ByteVec& message) {
      EXPECT_EQ(message, expected[number - 1]);
    }).value();
    EXPECT_EQ(std::move(a).finish().hash, state.hash());
    EXPECT_EQ(std::move(b).finish().hash, state.hash());
  }
}

TEST(Handshake, MessagesHaveTheirSizes) {
  const auto sizes = [](bool hybrid, Keypair (*key)(std::uint8_t)) {
    std::vector<std::size_t> seen;
    EXPECT_EQ(run(config(Role::Initiator, hybrid, key(1)), config(Role::Responder, hybrid, key(2)),
                  [&](int, ByteVec& message) { seen.push_back(message.size()); }),
              "ok");
    return seen;
  };
  using Sizes = std::vector<std::size_t>;
  // Message 2 is a 32-byte ephemeral key, a static key of 32 + 16 and a payload of 104 + 16: 200.
  // Message 3 lacks the ephemeral key: 168.
  EXPECT_EQ(sizes(false, ed25519_key), (Sizes{32, 200, 168}));
  // The encapsulation key adds 1184 bytes to message 1, and the sealed ciphertext adds 1088 + 16
  // to message 2.
  EXPECT_EQ(sizes(true, ed25519_key), (Sizes{1216, 1304, 168}));
  // Hybrid identities enlarge only the payloads, so messages 2 and 3 both grow by the same 5266
  // bytes.
  EXPECT_EQ(sizes(true, hybrid_key), (Sizes{1216, 6570, 5434}));
}

TEST(Handshake, RefusesDamagedMessages) {
  using Damage = std::function<void(ByteVec&)>;
  const auto resize = [](std::size_t size) -> Damage {
    return [=](ByteVec& m) { m.resize(size); };
  };
  const auto flip = [](std::size_t at) -> Damage { return [=](ByteVec& m) { m[at] ^= 1; }; };
  const Damage low_order_key = [](ByteVec& m) { std::fill_n(m.begin(), 32, 0); };
  // The encapsulation key follows the 32-byte X25519 key and packs 12-bit coefficients, low byte
  // first. Bytes 01 0d make the first one 0xd01 = 3329, the modulus itself, while valid
  // coefficients lie below it.
  const Damage coefficient_3329 = [](ByteVec& m) { m[32] = 0x01, m[33] = 0x0d; };
  const std::string invalid = "invalid Noise handshake message: ";
  // The shortest message 2 is 32 + 48 + 16 = 96 bytes: 95 fails on length, while 96 gets as far as
  // decryption. With the KEM ciphertext the minimum is 1200, and for message 3 it is 48 + 16 = 64.
  // A flipped bit in the plain message 1 goes unnoticed there and shows up as a decryption failure
  // later, because the transcripts differ.
  const std::tuple<bool, int, Damage, std::string> cases[] = {
      {false, 1, resize(33), invalid + "invalid Noise message 1 length"},
      {true, 1, resize(1215), invalid + "invalid Noise message 1 length"},
      {true, 1, resize(1217), invalid + "invalid Noise message 1 length"},
      {false, 2, resize(95), invalid + "Noise message 2 is too short"},
      {true, 2, resize(1199), invalid + "Noise message 2 is too short"},
      {true, 3, resize(63), invalid + "Noise message 3 is too short"},
      {false, 2, resize(96), "Noise decryption failed"},
      {false, 1, flip(0), "Noise decryption failed"},
      {true, 2, flip(40), "Noise decryption failed"},
      {false, 3, flip(100), "Noise decryption failed"},
      {false, 1, low_order_key, "non-contributory X25519 shared secret"},
      {true, 2, low_order_key, "non-contributory X25519 shared secret"},
      {true, 1, coefficient_3329, "invalid ML-KEM encapsulation key in Noise handshake"},
  };
  for (const auto& [hybrid, target, damage, text] : cases) {
    const auto tamper = [&](int number, ByteVec& message) {
      if (number == target) damage(message);
    };
    EXPECT_EQ(run(initiator(hybrid), responder(hybrid), tamper), text);
  }
}

/// What an initiator says to a responder that holds the keys but sends the payload of `forge`.
std::string answer_with(bool hybrid,
                        const std::function<NoiseHandshakePayload(const XxPattern&)>& forge) {
  HandshakeState victim(initiator(hybrid));
  // These are the same secrets that responder() uses, so the key exchange succeeds and the
  // identity payload alone decides the outcome.
  XxPattern forger(Role::Responder, hybrid, counting_from<64>(128), counting_from<64>(192));
  const ByteVec first = victim.write_message().value();
  forger.read_payload(forger.read_tokens(first).value()).value();
  // The tokens are written before forge is called, so that forger.hash() already covers the static
  // key, as the signature requires.
  ByteVec second = forger.write_tokens().value();
  forger.write_payload(forge(forger).encode(), second).value();
  return outcome(victim.read_message(second));
}

TEST(Handshake, RefusesForgedIdentities) {
  const Keypair claimed = ed25519_key(2);
  const auto signed_by = [&](const Keypair& signer, std::string_view label) {
    // Captures by value, because the returned function outlives the signer and label parameters.
    return [=](const XxPattern& forger) {
      const ByteSpan transcript =
          label.starts_with("corvane") ? ByteSpan(forger.hash()) : ByteSpan();
      return NoiseHandshakePayload{
          claimed.public_key().encode_protobuf(),
          signer.sign(joined({as_bytes(label), transcript, forger.local_static()})).value()};
    };
  };
  const std::string forged = "invalid identity signature in Noise payload";
  EXPECT_EQ(answer_with(false, signed_by(claimed, "noise-libp2p-static-key:")), "ok");
  EXPECT_EQ(answer_with(false, signed_by(ed25519_key(3), "noise-libp2p-static-key:")), forged);
  EXPECT_EQ(answer_with(true, signed_by(claimed, "corvane-noise-hfs-v1:responder:")), "ok");
  // The right key over the right transcript is still refused under the other role's label, so a
  // signature made for one role does not serve the other.
  EXPECT_EQ(answer_with(true, signed_by(claimed, "corvane-noise-hfs-v1:initiator:")), forged);
  EXPECT_EQ(answer_with(true, signed_by(claimed, "noise-libp2p-static-key:")), forged);
  EXPECT_EQ(answer_with(false,
                        [&](auto&) {
                          // Leaving the signature empty must be refused just as a wrong one is.
                          return NoiseHandshakePayload{claimed.public_key().encode_protobuf()};
                        }),
            forged);
  EXPECT_EQ(answer_with(false, [](auto&) { return NoiseHandshakePayload{{1, 2, 3}}; }),
            "invalid identity key in Noise payload");
}

TEST(CipherState, StopsAtTheReservedNonce) {
  // The highest nonce is reserved, so this cipher has a single use left. Sealing spends it, and
  // since the state has one counter for both operations, opening then fails too.
  CipherState cipher(counting_from<32>(0), kMaxU64 - 1);
  ByteVec sealed(kTagLen);
  EXPECT_EQ(outcome(cipher.encrypt_with_ad({}, {}, sealed)), "ok");
  EXPECT_EQ(outcome(cipher.encrypt_with_ad({}, {}, sealed)), "Noise cipher nonce exhausted");
  EXPECT_EQ(outcome(cipher.decrypt_with_ad({}, sealed, {})), "Noise cipher nonce exhausted");
}

TEST(Payload, HasItsWireForm) {
  const NoiseHandshakePayload payload{{0xaa}, {}, NoiseExtensions{{{0x12, 0x01, 0xcc}}, {"/y"}}};
  // An empty signature is still written, as 1200. The extensions take 9 bytes: 5 for the certhash
  // field and 4 for "/y".
  EXPECT_EQ(payload.encode(), from_hex("0a01aa 1200 2209 0a031201cc 12022f79"));
  EXPECT_EQ(NoiseHandshakePayload::decode(payload.encode()).value(), payload);
  // Unknown fields are skipped, and empty extensions are still extensions.
  EXPECT_EQ(NoiseHandshakePayload::decode(from_hex("1a01ff 0a00 2805 1200 2200")).value(),
            (NoiseHandshakePayload{{}, {}, NoiseExtensions{}}));
}

TEST(Payload, RefusesWhatIsAmbiguousOrIncomplete) {
  // Repeated fields are refused even when both are empty. In the last case the certhash announces
  // one digest byte (1201) but carries two.
  const std::pair<const char*, std::string> cases[] = {
      {"0801", "known field has non-length-delimited wire type"},
      {"0a00 1200 2202 1001", "known field has non-length-delimited wire type"},
      {"0a00 0a00", "duplicate identity key"},
      {"1200 1200", "duplicate identity signature"},
      {"2200 2200", "duplicate extensions"},
      {"", "missing identity key"},
      {"0a00", "missing identity signature"},
      {"2206 0a04 1201ccdd", "invalid webtransport certhash"},
  };
  for (const auto& [hex, detail] : cases) {
    EXPECT_EQ(outcome(NoiseHandshakePayload::decode(from_hex(hex))),
              "invalid libp2p Noise payload: " + detail);
  }
  // These break the encoding itself: a length of 5 with one byte following, a string that is not
  // UTF-8, and a group wire type. Here just the error kind is checked.
  for (const char* hex : {"0a05aa", "2203 1201ff", "1b"}) {
    EXPECT_EQ(NoiseHandshakePayload::decode(from_hex(hex)).error().kind, NoiseErrorKind::Wire);
  }
}

}  // namespace
}  // namespace corvane::noise
