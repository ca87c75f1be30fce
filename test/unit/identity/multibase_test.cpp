/*
 * Checks the base16, base32, base58btc and base64url decoders against fixed texts, and the last
 * two also against their encoders. A table covers the rules and error texts, and random bytes of
 * growing length cover the arithmetic.
 */
#include "identity/multibase.h"

#include <random>

#include <gtest/gtest.h>

#include "support/hex.h"

namespace corvane {
namespace {

using Decoder = Result<ByteVec, MultibaseError> (*)(std::string_view);

TEST(Multibase, DecodesOrNamesTheFirstFault) {
  // `outcome` is the decoded bytes in hex or the error text. "0g1" is also of odd length, but the
  // bad character is reported first. In base58btc each leading 1 is a zero byte. Base32 ignores
  // spare bits, as in "mz", while base64url refuses them: "-_8" ends in two zero bits, "-_9" in
  // 01.
  const struct {
    Decoder decode;
    std::string_view text;
    std::string_view outcome;
  } cases[] = {
      {decode_base16, "", ""},
      {decode_base16, "00fF", "00ff"},
      {decode_base16, "0g1", "invalid base16 character 'g' at index 1"},
      {decode_base16, "001", "base16 input has an odd number of digits"},
      {decode_base32, "mzXW6ytboi", "666f6f626172"},
      {decode_base32, "mz", "66"},  // the spare bits are not zero
      {decode_base32, "my==", "invalid base32 character '=' at index 2"},
      {decode_base58btc, "", "multibase input is empty"},
      {decode_base58btc, "111", "000000"},
      {decode_base58btc, "11233QC4", "0000287fb4cd"},
      {decode_base58btc, "2NEpo7TZRRrLZSi2U", "48656c6c6f20576f726c6421"},
      {decode_base58btc, "12é0", "invalid base58btc character 'é' at index 2"},
      {decode_base64url, "-_8", "fbff"},
      {decode_base64url, "-_9", "invalid Base64 encoding"},
      {decode_base64url, "Zg==", "invalid Base64 encoding"},
      {decode_base64url, "+/8", "invalid Base64 encoding"},
      {decode_base64url, "Zm9vA", "invalid Base64 length"},
  };
  for (const auto& [decode, text, outcome] : cases) {
    const auto bytes = decode(text);
    EXPECT_EQ(bytes ? test::to_hex(*bytes) : bytes.error().text, outcome) << text;
  }
}

// The longer ones take the decoder's divide-and-conquer path, which the encoder does not share.
TEST(Multibase, RoundTripsAtEveryLength) {
  std::mt19937 random(1);
  for (std::size_t len = 1; len < 4000; len += 1 + len / 8) {
    ByteVec bytes(len);
    // Starts up to three bytes in, leaving leading zeros that must survive the round trip.
    for (std::size_t i = random() % 4; i < len; ++i) bytes[i] = static_cast<std::uint8_t>(random());
    EXPECT_EQ(decode_base58btc(encode_base58btc(bytes)), bytes) << len;
    EXPECT_EQ(decode_base64url(encode_base64url(bytes)), bytes) << len;
  }
  // The digit 2 stands for one and 1 for zero, so this is 58 to the power of 3000.
  const std::string power = "2" + std::string(3000, '1');
  EXPECT_EQ(encode_base58btc(*decode_base58btc(power)), power);
  EXPECT_EQ(encode_base58btc({}), "");
}

}  // namespace
}  // namespace corvane
