#include "crypto/aes128_gcm.h"

#if defined(CORVANE_HAS_AES128_GCM)

#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/hex.h"
#include "support/reference_aead.h"

namespace corvane::crypto {
namespace {

using test::from_hex;
using test::reference_gcm_seal;
using test::to_hex;

std::unique_ptr<Aes128Gcm> gcm_of(std::string_view key_hex) {
  const ByteVec key = from_hex(key_hex);
  return Aes128Gcm::create(std::span<const std::uint8_t, Aes128Gcm::kKeyLen>(key.data(), 16));
}

class Aes128GcmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!aes128_gcm_supported()) GTEST_SKIP() << "no AES and carry-less multiply instructions";
  }
};

TEST_F(Aes128GcmTest, EncryptsTheBlocksOfTheStandards) {
  // FIPS 197, appendix C.1; RFC 9001, appendix A.2: the mask of a client's Initial packet.
  const struct {
    std::string_view key, in, out;
  } cases[] = {
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
       "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {"9f50449e04a0e810283a1e9933adedd2", "d1b1c98dd7689fb8ec11d242b123dc9b",
       "437b9aec36be423400cdd115d9db3241"},
  };
  for (const auto& [key_hex, in_hex, out_hex] : cases) {
    const ByteVec key = from_hex(key_hex);
    const auto cipher = Aes128::create(std::span<const std::uint8_t, 16>(key.data(), 16));
    ASSERT_NE(cipher, nullptr);
    const ByteVec in = from_hex(in_hex);
    ByteVec out(16);
    cipher->encrypt_block(in.data(), out.data());
    EXPECT_EQ(to_hex(out), out_hex) << key_hex;
  }
}

// The test cases of the GCM specification (McGrew and Viega) for 128-bit keys.
TEST_F(Aes128GcmTest, SealsAndOpensTheSpecificationsCases) {
  constexpr std::string_view kKey = "feffe9928665731c6d6a8f9467308308";
  constexpr std::string_view kNonce = "cafebabefacedbaddecaf888";
  constexpr std::string_view kText =
      "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a721c3c0c95956809532fcf0e2449a6"
      "b5"
      "25b16aedf5aa0de657ba637b391aafd255";
  constexpr std::string_view kSealed =
      "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e21d514b25466931c7d8f6a5aac84"
      "aa"
      "051ba30b396a0aac973d58e091473f5985";
  const struct {
    std::string_view key, nonce, aad, text;
    std::string sealed;
  } cases[] = {
      {"00000000000000000000000000000000", "000000000000000000000000", "", "",
       "58e2fccefa7e3061367f1d57a4e7455a"},
      {"00000000000000000000000000000000", "000000000000000000000000", "",
       "00000000000000000000000000000000",
       "0388dace60b6a392f328c2b971b2fe78ab6e47d42cec13bdf53a67b21257bddf"},
      {kKey, kNonce, "", kText, std::string(kSealed) + "4d5c2af327cd64a62cf35abd2ba6fab4"},
      {kKey, kNonce, "feedfacedeadbeeffeedfacedeadbeefabaddad2", kText.substr(0, 120),
       std::string(kSealed.substr(0, 120)) + "5bc94fbc3221a5db94fae95ae7121a47"},
  };
  for (const auto& [key, nonce_hex, aad_hex, text_hex, sealed_hex] : cases) {
    const auto gcm = gcm_of(key);
    const ByteVec nonce = from_hex(nonce_hex), aad = from_hex(aad_hex), text = from_hex(text_hex);
    ByteVec sealed(text.size() + Aes128Gcm::kTagLen);
    gcm->seal(sealed.data(), text.data(), text.size(), nonce.data(), aad.data(), aad.size());
    EXPECT_EQ(to_hex(sealed), sealed_hex);
    ByteVec opened(text.size());
    ASSERT_TRUE(gcm->open(opened.data(), sealed.data(), sealed.size(), nonce.data(), aad.data(),
                          aad.size()));
    EXPECT_EQ(opened, text);
  }
}

void agrees_with_openssl(Aes128Gcm::Encoding encoding) {
  std::mt19937 random(7);
  const auto bytes = [&](std::size_t count) {
    ByteVec out(count);
    for (auto& byte : out) byte = static_cast<std::uint8_t>(random());
    return out;
  };
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 1500; ++length) lengths.push_back(length);
  for (std::size_t length = 3960; length <= 4130; ++length) lengths.push_back(length);
  for (std::size_t length : {8191, 16384, 65535, 65536, 65537, 70000}) lengths.push_back(length);
  for (const std::size_t length : lengths) {
    const ByteVec key = bytes(16), nonce = bytes(12), aad = bytes(random() % 65),
                  text = bytes(length);
    const auto gcm = Aes128Gcm::create(std::span<const std::uint8_t, 16>(key.data(), 16), encoding);
    const ByteVec expected = reference_gcm_seal(key, nonce, aad, text);

    ByteVec sealed(length + 16);
    gcm->seal(sealed.data(), text.data(), length, nonce.data(), aad.data(), aad.size());
    ASSERT_EQ(sealed, expected) << length;
    ByteVec in_place = text;
    in_place.resize(length + 16);
    gcm->seal(in_place.data(), in_place.data(), length, nonce.data(), aad.data(), aad.size());
    ASSERT_EQ(in_place, expected) << length;

    ByteVec opened(length);
    ASSERT_TRUE(gcm->open(opened.data(), expected.data(), expected.size(), nonce.data(), aad.data(),
                          aad.size()));
    ASSERT_EQ(opened, text) << length;
    ASSERT_TRUE(gcm->open(in_place.data(), in_place.data(), in_place.size(), nonce.data(),
                          aad.data(), aad.size()));
    in_place.resize(length);
    ASSERT_EQ(in_place, text) << length;

    if (length > 300 && length % 89 != 0) continue;
    for (std::size_t at = 0; at < aad.size() + expected.size(); ++at) {
      ByteVec altered_aad = aad, altered = expected;
      const auto bit = static_cast<std::uint8_t>(1U << (random() % 8));
      (at < aad.size() ? altered_aad[at] : altered[at - aad.size()]) ^= bit;
      ASSERT_FALSE(gcm->open(opened.data(), altered.data(), altered.size(), nonce.data(),
                             altered_aad.data(), altered_aad.size()))
          << length << " " << at;
    }
  }
}

// Every length up to past a full datagram, every remainder of a group of blocks, lengths about the
// counter's last byte carrying and some long ones, in place and apart, against OpenSSL; and no bit
// of the AAD, the ciphertext or the tag can be flipped unseen. Both copies of the code, whichever
// this processor would pick.
TEST_F(Aes128GcmTest, AgreesWithOpenSslAtEveryLength) {
  for (const auto encoding : {Aes128Gcm::Encoding::Best, Aes128Gcm::Encoding::Legacy}) {
    SCOPED_TRACE(encoding == Aes128Gcm::Encoding::Best ? "best" : "legacy");
    agrees_with_openssl(encoding);
  }
}

TEST_F(Aes128GcmTest, RefusesWhatWasAltered) {
  const auto gcm = gcm_of("feffe9928665731c6d6a8f9467308308");
  const ByteVec nonce = from_hex("cafebabefacedbaddecaf888");
  const ByteVec aad = from_hex("feedfacedeadbeefabaddad2");
  const ByteVec text(40, 0x5a);
  ByteVec sealed(text.size() + 16);
  gcm->seal(sealed.data(), text.data(), text.size(), nonce.data(), aad.data(), aad.size());
  ByteVec out(text.size());
  for (std::size_t at = 0; at < sealed.size(); ++at) {
    ByteVec altered = sealed;
    altered[at] ^= 0x01;
    EXPECT_FALSE(
        gcm->open(out.data(), altered.data(), altered.size(), nonce.data(), aad.data(), aad.size()))
        << at;
  }
  ByteVec other_aad = aad, other_nonce = nonce;
  other_aad[3] ^= 0x80;
  other_nonce[11] ^= 0x01;
  EXPECT_FALSE(gcm->open(out.data(), sealed.data(), sealed.size(), nonce.data(), other_aad.data(),
                         other_aad.size()));
  EXPECT_FALSE(gcm->open(out.data(), sealed.data(), sealed.size(), other_nonce.data(), aad.data(),
                         aad.size()));
  EXPECT_FALSE(gcm->open(out.data(), sealed.data(), sealed.size() - 1, nonce.data(), aad.data(),
                         aad.size()));
  EXPECT_FALSE(gcm->open(out.data(), sealed.data(), 15, nonce.data(), aad.data(), aad.size()));
}

}  // namespace
}  // namespace corvane::crypto

#endif
