#include <numeric>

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

}  // namespace
}  // namespace corvane::crypto
