#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/err.h>

#include "crypto/chacha20_poly1305.h"
#include "support/hex.h"
#include "support/reference_aead.h"

namespace corvane::crypto {
namespace {

using test::from_hex;
using test::to_hex;
using Engine = ChaCha20Poly1305::Engine;

// Each test runs with the code that this processor gets and with OpenSSL's, which other processors
// get.
const auto kEngines = ::testing::Values(Engine::Best, Engine::OpenSsl);

std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
  return info.param == Engine::Best ? "Best" : "OpenSsl";
}

// The AEAD example of RFC 8439, section 2.8.2.
constexpr std::string_view kPlaintext =
    "Ladies and Gentlemen of the class of '99: If I could offer you only one tip for the future, "
    "sunscreen would be it.";
constexpr std::string_view kSealed =
    "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d63dbea45e8ca9671282fafb69da9272"
    "8b1a71de0a9e060b2905d6a5b67ecd3b3692ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831"
    "d7bc3ff4def08e4b7a9de576d26586cec64b6116"
    "1ae10b594f09e26a7e902ecbd0600691";

std::array<std::uint8_t, ChaCha20Poly1305::kKeyLen> key() {
  std::array<std::uint8_t, ChaCha20Poly1305::kKeyLen> bytes;
  std::iota(bytes.begin(), bytes.end(), 0x80);
  return bytes;
}

class Rfc8439 : public ::testing::TestWithParam<Engine> {
 protected:
  Rfc8439() { std::ranges::copy(from_hex("070000004041424344454647"), nonce_.begin()); }

  /// Opens `sealed` into a plaintext of two pieces, split at `split`.
  std::optional<std::string> open(ByteSpan sealed, ByteSpan associated, std::size_t split = 7) {
    std::string first(split, '\0');
    std::string second(kPlaintext.size() - split, '\0');
    const auto as_mutable = [](std::string& text) {
      return MutableByteSpan(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    };
    if (!cipher_.open(nonce_, associated, sealed, {as_mutable(first), as_mutable(second)})) {
      return std::nullopt;
    }
    return first + second;
  }

  ChaCha20Poly1305::Nonce nonce_{};
  ChaCha20Poly1305 cipher_{key(), GetParam()};
  const ByteVec associated_ = from_hex("50515253c0c1c2c3c4c5c6c7");
};

INSTANTIATE_TEST_SUITE_P(Engines, Rfc8439, kEngines, engine_name);

TEST_P(Rfc8439, SealsAndOpensAcrossPieces) {
  const ByteSpan text = as_bytes(kPlaintext);
  ByteVec sealed(text.size() + ChaCha20Poly1305::kTagLen);
  ASSERT_TRUE(cipher_.seal(nonce_, associated_, {text.first(10), {}, text.subspan(10)}, sealed));
  EXPECT_EQ(to_hex(sealed), kSealed);
  EXPECT_EQ(open(sealed, associated_), kPlaintext);
  EXPECT_EQ(open(sealed, associated_, 0), kPlaintext);

  ByteVec short_buffer(text.size() + ChaCha20Poly1305::kTagLen - 1);
  EXPECT_FALSE(cipher_.seal(nonce_, associated_, {text}, short_buffer));
}

TEST_P(Rfc8439, RefusesWhatWasAlteredAndStaysUsable) {
  const ByteVec sealed = from_hex(kSealed);
  for (const std::size_t index : {std::size_t{0}, kPlaintext.size() - 1, sealed.size() - 1}) {
    ByteVec forged = sealed;
    forged[index] ^= 0x01;
    EXPECT_FALSE(open(forged, associated_)) << index;
  }
  EXPECT_FALSE(open(sealed, ByteSpan(associated_).first(11)));
  EXPECT_FALSE(open(ByteSpan(sealed).first(sealed.size() - 1), associated_));
  EXPECT_EQ(ERR_peek_error(), 0U);
  EXPECT_EQ(open(sealed, associated_), kPlaintext);
}

// A text in pieces seals and opens as it does whole, wherever the pieces meet: before, inside and
// after the start that is gathered into one piece, and at block edges.
class ChaCha20Poly1305Engines : public ::testing::TestWithParam<Engine> {};

INSTANTIATE_TEST_SUITE_P(Engines, ChaCha20Poly1305Engines, kEngines, engine_name);

TEST_P(ChaCha20Poly1305Engines, MatchTheWholeTextAtEverySplit) {
  ByteVec text(1500);
  std::iota(text.begin(), text.end(), std::uint8_t{3});
  ChaCha20Poly1305::Nonce nonce{};
  nonce[4] = 9;
  ChaCha20Poly1305 cipher(key(), GetParam());
  const ByteVec associated = from_hex("0102");
  ByteVec whole(text.size() + ChaCha20Poly1305::kTagLen);
  ASSERT_TRUE(cipher.seal(nonce, associated, {ByteSpan(text)}, whole));

  const std::size_t n = text.size();
  const std::vector<std::array<std::size_t, 2>> splits = {
      {0, 0},  {1, 1},     {12, 12},   {12, 524},  {63, 64},   {64, 64},   {100, 511},
      {12, n}, {511, 512}, {512, 512}, {513, 513}, {200, 300}, {n - 1, n}, {n, n}};
  for (const auto [first, second] : splits) {
    SCOPED_TRACE(testing::Message() << first << ", " << second);
    const ByteSpan all(text);
    ByteVec sealed(whole.size());
    ASSERT_TRUE(cipher.seal(
        nonce, associated,
        {all.first(first), all.subspan(first, second - first), all.subspan(second)}, sealed));
    EXPECT_EQ(sealed, whole);

    ByteVec opened(n);
    const MutableByteSpan out(opened);
    ASSERT_TRUE(
        cipher.open(nonce, associated, whole,
                    {out.first(first), out.subspan(first, second - first), out.subspan(second)}));
    EXPECT_EQ(opened, text);

    ByteVec forged = whole;
    forged[std::min(first, n - 1)] ^= 0x80;
    EXPECT_FALSE(
        cipher.open(nonce, associated, forged,
                    {out.first(first), out.subspan(first, second - first), out.subspan(second)}));
  }
}

/// Every length up to a few steps of eight blocks (past the edges of the short texts' four and six
/// blocks, and of the first step's nine, one of which is the Poly1305 key), then lengths around
/// the edges of the steps (a multiple of 512 bytes, and a block before) up to past the longest
/// frame.
std::vector<std::size_t> differential_lengths() {
  std::vector<std::size_t> lengths(1101);
  std::iota(lengths.begin(), lengths.end(), 0);
  for (std::size_t edge = 1536; edge <= 70'000; edge += 512) {
    for (const int delta : {-65, -64, -63, -17, -16, -1, 0, 1, 15, 16, 17, 63, 64, 65}) {
      lengths.push_back(edge + delta);
    }
  }
  lengths.push_back(65'535);
  return lengths;
}

// Seals as OpenSSL does, with random keys, nonces and associated data, the text in up to four
// pieces (empty ones too) apart from or in place of the ciphertext, and opens back likewise; one
// flipped bit anywhere in the ciphertext or the tag is refused.
TEST_P(ChaCha20Poly1305Engines, SealAsOpenSslAndOpenBackAtEveryLength) {
  std::mt19937_64 random(8439);
  const auto bytes = [&](std::size_t length) {
    ByteVec out(length);
    for (std::uint8_t& byte : out) byte = static_cast<std::uint8_t>(random());
    return out;
  };
  for (const std::size_t length : differential_lengths()) {
    SCOPED_TRACE(testing::Message() << "length " << length);
    const ByteVec key = bytes(ChaCha20Poly1305::kKeyLen);
    const ByteVec associated = bytes(random() % 65);
    const ByteVec text = bytes(length);
    ChaCha20Poly1305::Nonce nonce;
    std::ranges::generate(nonce, [&] { return static_cast<std::uint8_t>(random()); });
    const ByteVec expected = test::reference_chacha_seal(key, nonce, associated, text);
    ASSERT_EQ(expected.size(), length + ChaCha20Poly1305::kTagLen);
    ChaCha20Poly1305 cipher(std::span<const std::uint8_t, ChaCha20Poly1305::kKeyLen>(key),
                            GetParam());
    std::array<std::size_t, 3> cut;
    const auto cut_anew = [&] {
      for (std::size_t& at : cut) at = random() % (length + 1);
      std::ranges::sort(cut);
    };
    const auto pieces_of = [&](auto all) {
      return std::array{all.first(cut[0]), all.subspan(cut[0], cut[1] - cut[0]),
                        all.subspan(cut[1], cut[2] - cut[1]), all.subspan(cut[2], length - cut[2])};
    };

    cut_anew();
    ByteVec sealed(expected.size());
    const auto in = pieces_of(ByteSpan(text));
    ASSERT_TRUE(cipher.seal(nonce, associated, {in[0], in[1], in[2], in[3]}, sealed));
    ASSERT_EQ(sealed, expected);
    ByteVec in_place = text;
    in_place.resize(expected.size());
    const auto own = pieces_of(ByteSpan(in_place));
    ASSERT_TRUE(cipher.seal(nonce, associated, {own[0], own[1], own[2], own[3]}, in_place));
    ASSERT_EQ(in_place, expected);

    cut_anew();
    ByteVec opened(length);
    const auto out = pieces_of(MutableByteSpan(opened));
    ASSERT_TRUE(cipher.open(nonce, associated, expected, {out[0], out[1], out[2], out[3]}));
    ASSERT_EQ(opened, text);
    const auto back = pieces_of(MutableByteSpan(in_place));
    ASSERT_TRUE(cipher.open(nonce, associated, in_place, {back[0], back[1], back[2], back[3]}));
    ASSERT_TRUE(std::ranges::equal(ByteSpan(in_place).first(length), text));

    ByteVec forged = expected;
    forged[random() % forged.size()] ^= static_cast<std::uint8_t>(1 << (random() % 8));
    ASSERT_FALSE(cipher.open(nonce, associated, forged, {out[0], out[1], out[2], out[3]}));
  }
}

}  // namespace
}  // namespace corvane::crypto
