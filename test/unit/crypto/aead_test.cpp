#include <array>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/err.h>

#include "crypto/chacha20_poly1305.h"
#include "support/hex.h"

namespace corvane::crypto {
namespace {

using test::from_hex;
using test::to_hex;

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

class Rfc8439 : public ::testing::Test {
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
  ChaCha20Poly1305 cipher_{key()};
  const ByteVec associated_ = from_hex("50515253c0c1c2c3c4c5c6c7");
};

TEST_F(Rfc8439, SealsAndOpensAcrossPieces) {
  const ByteSpan text = as_bytes(kPlaintext);
  ByteVec sealed(text.size() + ChaCha20Poly1305::kTagLen);
  ASSERT_TRUE(cipher_.seal(nonce_, associated_, {text.first(10), {}, text.subspan(10)}, sealed));
  EXPECT_EQ(to_hex(sealed), kSealed);
  EXPECT_EQ(open(sealed, associated_), kPlaintext);
  EXPECT_EQ(open(sealed, associated_, 0), kPlaintext);

  ByteVec short_buffer(text.size() + ChaCha20Poly1305::kTagLen - 1);
  EXPECT_FALSE(cipher_.seal(nonce_, associated_, {text}, short_buffer));
}

TEST_F(Rfc8439, RefusesWhatWasAlteredAndStaysUsable) {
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
TEST(ChaCha20Poly1305Pieces, MatchTheWholeTextAtEverySplit) {
  ByteVec text(1500);
  std::iota(text.begin(), text.end(), std::uint8_t{3});
  ChaCha20Poly1305::Nonce nonce{};
  nonce[4] = 9;
  ChaCha20Poly1305 cipher(key());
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

}  // namespace
}  // namespace corvane::crypto
