#include "crypto/aes128_gcm.h"

#if defined(CORVANE_HAS_AES128_GCM)

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/hex.h"
#include "support/reference_aead.h"

namespace corvane::crypto {
namespace {

using test::from_hex;
using test::reference_gcm_seal;
using test::to_hex;

using Encoding = Aes128Gcm::Encoding;

std::unique_ptr<Aes128Gcm> gcm_of(std::string_view key_hex, Encoding encoding = Encoding::Best) {
  const ByteVec key = from_hex(key_hex);
  return Aes128Gcm::create(std::span<const std::uint8_t, Aes128Gcm::kKeyLen>(key.data(), 16),
                           encoding);
}

std::string_view name_of(Encoding encoding) {
  switch (encoding) {
    case Encoding::Best: return "best";
    case Encoding::Vaes: return "vaes";
    case Encoding::Avx: return "avx";
    case Encoding::Legacy: return "legacy";
  }
  return "?";
}

/// The copies that this processor runs, widest first.
std::vector<Encoding> encodings_here() {
  std::vector<Encoding> here;
  for (const Encoding encoding : {Encoding::Vaes, Encoding::Avx, Encoding::Legacy}) {
    if (gcm_of("000102030405060708090a0b0c0d0e0f", encoding) != nullptr) here.push_back(encoding);
  }
  return here;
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
  for (const Encoding encoding : encodings_here()) {
    SCOPED_TRACE(name_of(encoding));
    for (const auto& [key, nonce_hex, aad_hex, text_hex, sealed_hex] : cases) {
      const auto gcm = gcm_of(key, encoding);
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
}

void agrees_with_openssl(Encoding encoding) {
  std::mt19937 random(7);
  const auto bytes = [&](std::size_t count) {
    ByteVec out(count);
    for (auto& byte : out) byte = static_cast<std::uint8_t>(random());
    return out;
  };
  std::vector<std::size_t> lengths;
  for (std::size_t length = 0; length <= 1500; ++length) lengths.push_back(length);
  for (std::size_t length = 3960; length <= 4130; ++length) lengths.push_back(length);
  // About each end of a group of sixteen blocks, which the 256-bit copy takes at once.
  for (std::size_t group = 2 * 256; group <= 17 * 256; group += 256) {
    for (const std::size_t off : {0, 1, 15, 16, 17}) {
      lengths.push_back(group - off);
      if (off > 0) lengths.push_back(group + off);
    }
  }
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
// ends of the wider groups, about the counter's last byte carrying and some long ones, in place
// and apart, against OpenSSL; and no bit of the AAD, the ciphertext or the tag can be flipped
// unseen. Every copy of the code that this processor runs, and the one that it would pick.
TEST_F(Aes128GcmTest, AgreesWithOpenSslAtEveryLength) {
  std::vector<Encoding> encodings = encodings_here();
  encodings.push_back(Encoding::Best);
  for (const Encoding encoding : encodings) {
    SCOPED_TRACE(name_of(encoding));
    agrees_with_openssl(encoding);
  }
}

using Gathered = Aes128Gcm::Gathered;

/// Seals `text` as `seal_gathered` does, with the ranges `pieces` (offset and length, in order,
/// apart) read each from a buffer of its own, of exactly its length, and the bytes that lie in
/// place for them in the output scrambled, so that a piece read from the wrong place shows.
ByteVec seal_gathered_of(const Aes128Gcm& gcm, const ByteVec& text,
                         std::span<const std::pair<std::size_t, std::size_t>> pieces,
                         const ByteVec& nonce, const ByteVec& aad) {
  ByteVec out = text;
  out.resize(text.size() + Aes128Gcm::kTagLen);
  std::vector<std::unique_ptr<std::uint8_t[]>> sources;
  std::vector<Gathered> gathered;
  for (const auto& [offset, length] : pieces) {
    auto& source = sources.emplace_back(new std::uint8_t[length]);
    std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(offset), length, source.get());
    for (std::size_t i = 0; i < length; ++i) out[offset + i] ^= 0xa5;
    gathered.push_back({.offset = offset, .source = source.get(), .length = length});
  }
  gcm.seal_gathered(out.data(), text.size(), gathered, nonce.data(), aad.data(), aad.size());
  return out;
}

/// Ranges of `length` bytes, in order and apart, some of them adjoining, from a few random cuts.
std::vector<std::pair<std::size_t, std::size_t>> random_pieces(std::mt19937& random,
                                                               std::size_t length) {
  std::vector<std::size_t> cuts{0, length};
  for (std::size_t i = random() % 9; i > 0; --i) cuts.push_back(random() % (length + 1));
  std::ranges::sort(cuts);
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    if (random() % 3 != 0) pieces.emplace_back(cuts[i], cuts[i + 1] - cuts[i]);
  }
  return pieces;
}

// A plaintext whose pieces lie apart seals as OpenSSL seals it whole, however they split it: at
// every length up to past a full datagram and about the ends of the groups of sixteen blocks,
// split at random, and in the ways that the 256-bit copy takes apart: one piece for all of it,
// pieces of one byte, pieces that fill whole groups, pieces that start and end within blocks,
// and data in place before and after them.
TEST_F(Aes128GcmTest, SealsAPlaintextGatheredFromPiecesAsOpenSslDoes) {
  std::mt19937 random(11);
  const auto bytes = [&](std::size_t count) {
    ByteVec out(count);
    for (auto& byte : out) byte = static_cast<std::uint8_t>(random());
    return out;
  };
  using Pieces = std::vector<std::pair<std::size_t, std::size_t>>;
  const auto every_byte = [](std::size_t from, std::size_t to) {
    Pieces pieces;
    for (std::size_t at = from; at < to; ++at) pieces.emplace_back(at, 1);
    return pieces;
  };
  const struct {
    std::size_t length;
    Pieces pieces;
  } cases[] = {
      {1400, {{0, 1400}}},
      {1400, {}},
      {1400, every_byte(0, 1400)},
      {600, every_byte(250, 530)},
      {1400, {{0, 256}, {256, 256}, {512, 512}, {1024, 376}}},
      {1400, {{13, 1387}}},                      // a frame's header in place, then its data
      {1400, {{0, 1380}}},                       // data, then padding in place
      {1400, {{9, 1000}, {1009, 380}}},          // two pieces of one frame, a byte after
      {1400, {{255, 258}, {769, 1}, {770, 1}}},  // across groups, adjoining
      {1200, {{40, 300}, {340, 800}}},
      {1024, {{1, 1022}}},
      {1025, {{1024, 1}}},
      {65, {{64, 1}}},
      {64, {{0, 64}}},
      {4096, {{7, 4000}}},
      {70000, {{100, 65536}, {65636, 3000}}},
  };
  std::vector<Encoding> encodings = encodings_here();
  encodings.push_back(Encoding::Best);
  for (const Encoding encoding : encodings) {
    SCOPED_TRACE(name_of(encoding));
    const ByteVec key = bytes(16);
    const auto gcm = Aes128Gcm::create(std::span<const std::uint8_t, 16>(key.data(), 16), encoding);
    const auto agrees = [&](std::size_t length, const Pieces& pieces) {
      const ByteVec nonce = bytes(12), aad = bytes(random() % 30), text = bytes(length);
      return seal_gathered_of(*gcm, text, pieces, nonce, aad) ==
             test::reference_gcm_seal(key, nonce, aad, text);
    };
    for (const auto& [length, pieces] : cases) {
      EXPECT_TRUE(agrees(length, pieces)) << length << " in " << pieces.size();
    }
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 1500; ++length) lengths.push_back(length);
    for (std::size_t group = 256; group <= 17 * 256; group += 256) {
      for (const std::size_t off : {1, 15, 16, 17}) {
        lengths.insert(lengths.end(), {group - off, group, group + off});
      }
    }
    for (const std::size_t length : lengths) {
      for (int split = 0; split < 4; ++split) {
        const Pieces pieces = random_pieces(random, length);
        ASSERT_TRUE(agrees(length, pieces)) << length << " in " << pieces.size();
      }
    }
  }
}

// Best is the widest copy that the processor has, and a copy that it lacks is refused.
TEST_F(Aes128GcmTest, PicksTheWidestCopyTheProcessorHas) {
  const bool avx = __builtin_cpu_supports("avx");
  const bool vaes = avx && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vaes") &&
                    __builtin_cpu_supports("vpclmulqdq");
  const auto best = gcm_of("000102030405060708090a0b0c0d0e0f");
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->encoding(), vaes ? Encoding::Vaes : avx ? Encoding::Avx : Encoding::Legacy);
  EXPECT_EQ(best->clone()->encoding(), best->encoding());
  EXPECT_EQ(gcm_of("000102030405060708090a0b0c0d0e0f", Encoding::Vaes) != nullptr, vaes);
  EXPECT_EQ(gcm_of("000102030405060708090a0b0c0d0e0f", Encoding::Avx) != nullptr, avx);
  const auto legacy = gcm_of("000102030405060708090a0b0c0d0e0f", Encoding::Legacy);
  ASSERT_NE(legacy, nullptr);
  EXPECT_EQ(legacy->encoding(), Encoding::Legacy);
}

// The tables that long packets take are made by the first of them: threads that seal and open
// their first long packets with one new key at once, a clone among them, all get it right.
TEST_F(Aes128GcmTest, ThreadsThatTakeANewKeyAtOnceAgree) {
  const ByteVec key = from_hex("feffe9928665731c6d6a8f9467308308");
  const ByteVec nonce = from_hex("cafebabefacedbaddecaf888");
  const ByteVec aad = from_hex("feedfacedeadbeefabaddad2");
  ByteVec text(1'400);
  std::mt19937 random(7);
  for (std::uint8_t& byte : text) byte = static_cast<std::uint8_t>(random());
  const ByteVec expected = reference_gcm_seal(key, nonce, aad, text);
  for (const Encoding encoding : encodings_here()) {
    SCOPED_TRACE(name_of(encoding));
    for (int round = 0; round < 20; ++round) {
      const auto gcm = gcm_of("feffe9928665731c6d6a8f9467308308", encoding);
      const auto clone = gcm->clone();
      std::array<bool, 4> agreed{};
      std::vector<std::jthread> threads;
      for (std::size_t t = 0; t < agreed.size(); ++t) {
        threads.emplace_back([&, t] {
          const Aes128Gcm& used = t == 3 ? *clone : *gcm;
          ByteVec sealed(expected.size()), opened(text.size());
          if (t % 2 == 0) {
            used.seal(sealed.data(), text.data(), text.size(), nonce.data(), aad.data(),
                      aad.size());
            agreed[t] = sealed == expected;
          } else {
            agreed[t] = used.open(opened.data(), expected.data(), expected.size(), nonce.data(),
                                  aad.data(), aad.size()) &&
                        opened == text;
          }
        });
      }
      threads.clear();
      EXPECT_EQ(agreed, (std::array<bool, 4>{true, true, true, true})) << round;
    }
  }
}

void refuses_what_was_altered(Encoding encoding, std::size_t length) {
  const auto gcm = gcm_of("feffe9928665731c6d6a8f9467308308", encoding);
  const ByteVec nonce = from_hex("cafebabefacedbaddecaf888");
  const ByteVec aad = from_hex("feedfacedeadbeefabaddad2");
  const ByteVec text(length, 0x5a);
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

// A short packet, and one of two groups of sixteen blocks and a rest.
TEST_F(Aes128GcmTest, RefusesWhatWasAltered) {
  for (const Encoding encoding : encodings_here()) {
    for (const std::size_t length : {40, 600}) {
      SCOPED_TRACE(std::string(name_of(encoding)) + " " + std::to_string(length));
      refuses_what_was_altered(encoding, length);
    }
  }
}

}  // namespace
}  // namespace corvane::crypto

#endif
