/*
 * Turns text into bytes and back in base16, base32, base58btc and unpadded base64url. A decoder
 * first searches the text for a character outside its `Alphabet`, and only then converts, because
 * the converters take each digit's value unchecked. Bases that are powers of two go through
 * `unpack`, which slides a window of bits along the digits. Base 58 has no such alignment, so the
 * whole text is one big number, held in 32-bit limbs when short and in OpenSSL bignums when long,
 * with leading zeros handled apart.
 */
#include "identity/multibase.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "core/utf8.h"
#include "crypto/openssl.h"

namespace corvane {
namespace {

// Maps digits to values and back. It keeps a view of `digits`, so that text must outlive it, as
// the string literals below do.
class Alphabet {
 public:
  /// `other_case` spells the same digits a second way.
  constexpr explicit Alphabet(std::string_view digits, std::string_view other_case = {})
      : digits_(digits) {
    // Zero is the value of a real digit, so unlisted bytes need a mark of their own.
    values_.fill(kNoDigit);
    for (const std::string_view spelling : {digits, other_case}) {
      // Counting starts again for each spelling, so in base16 both 'a' and 'A' are 10.
      std::uint8_t value = 0;
      for (const char c : spelling) values_[static_cast<std::uint8_t>(c)] = value++;
    }
  }

  // `value` must be less than the number of digits; callers reduce or mask it first.
  char digit(std::size_t value) const { return digits_[value]; }
  std::uint8_t value(char digit) const { return values_[static_cast<std::uint8_t>(digit)]; }

  /// Where the first character outside the alphabet is. All before it are ASCII, so the index
  /// counts characters as well as bytes.
  std::optional<std::size_t> find_foreign(std::string_view text) const {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (value(text[i]) == kNoDigit) return i;
    }
    return std::nullopt;
  }

 private:
  static constexpr std::uint8_t kNoDigit = 0xff;

  std::string_view digits_;
  std::array<std::uint8_t, 256> values_{};
};

constexpr Alphabet kBase16("0123456789abcdef", "0123456789ABCDEF");
constexpr Alphabet kBase32("abcdefghijklmnopqrstuvwxyz234567", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
constexpr Alphabet kBase58("123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz");
constexpr Alphabet kBase64Url("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");

// `index` must come from `find_foreign`: only ASCII stands before it, so the cut falls between
// characters and the message shows a whole code point.
auto invalid_character(MultibaseErrorKind kind, std::string_view base, std::string_view text,
                       std::size_t index) {
  text.remove_prefix(index);
  return fail(kind, "invalid {} character '{}' at index {}", base, take_code_point(text).text,
              index);
}

/// Joins digits of `width` bits into bytes, dropping the bits left over.
ByteVec unpack(std::string_view digits, const Alphabet& alphabet, unsigned width) {
  ByteVec bytes;
  bytes.reserve(digits.size() * width / 8);
  std::uint32_t window = 0;
  unsigned waiting = 0;
  for (const char digit : digits) {
    // Bits already written stay in the window and drift off its top; the cast to a byte cuts them
    // away. In base32 "my" is 12 and 24: the window is 408 with 10 bits waiting, and 408 >> 2
    // gives the byte 102, leaving 2 bits.
    window = window << width | alphabet.value(digit);
    waiting += width;
    if (waiting >= 8) {
      waiting -= 8;
      bytes.push_back(static_cast<std::uint8_t>(window >> waiting));
    }
  }
  return bytes;
}

// Base 58 is converted five digits or four bytes at a time, in limbs, least significant first.
constexpr std::size_t kDigitsPerLimb = 5;
// 656356768, which fits a 32-bit limb; a sixth digit would not.
constexpr std::uint64_t kDigitLimbBase = 58ULL * 58 * 58 * 58 * 58;
constexpr std::uint64_t kByteLimbBase = 1ULL << 32;
using Limbs = std::vector<std::uint32_t>;

/// `number = number * factor + addend`. The product of `Base` and `factor` must fit in 63 bits.
template <std::uint64_t Base>
void multiply_add(Limbs& number, std::uint64_t factor, std::uint64_t addend) {
  // `addend` doubles as the carry. If it starts below `factor` it stays below it, which keeps each
  // sum under `Base * factor`.
  for (std::uint32_t& limb : number) {
    addend += limb * factor;
    limb = static_cast<std::uint32_t>(addend % Base);
    addend /= Base;
  }
  // Encoding can need two new limbs here, since a 32-bit carry may exceed `kDigitLimbBase` several
  // times. No zero limb is added on top, so zero is an empty number.
  for (; addend != 0; addend /= Base) number.push_back(static_cast<std::uint32_t>(addend % Base));
}

/// Appends the value of a short run of digits, big-endian, without leading zeros.
void append_short_base58(std::string_view digits, ByteVec& out) {
  Limbs number;
  number.reserve(digits.size() / kDigitsPerLimb + 1);
  for (std::size_t at = 0; at < digits.size(); at += kDigitsPerLimb) {
    // The last group may be short, so the factor follows its length: seven digits are taken with
    // 58^5 and then 58^2.
    std::uint64_t factor = 1;
    std::uint64_t group = 0;
    for (const char digit : digits.substr(at, kDigitsPerLimb)) {
      factor *= 58;
      group = group * 58 + kBase58.value(digit);
    }
    multiply_add<kByteLimbBase>(number, factor, group);
  }
  // `out` may already hold the zero bytes of leading '1's. Measuring from here drops only this
  // number's own leading zeros and keeps those inside it.
  const std::size_t start = out.size();
  for (auto limb = number.rbegin(); limb != number.rend(); ++limb) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      const auto byte = static_cast<std::uint8_t>(*limb >> shift);
      if (byte != 0 || out.size() > start) out.push_back(byte);
    }
  }
}

// The longest run converted by limbs. It must be at least 1, or halving a single digit would never
// end.
constexpr std::size_t kMaxShortDigits = 512;

/// Halves the text, so that a huge one costs a few Karatsuba products and not quadratic time.
crypto::BignumPtr long_base58_value(std::string_view digits, BN_CTX* scratch) {
  using crypto::require;
  constexpr std::string_view kStep = "decoding base58";
  if (digits.size() <= kMaxShortDigits) {
    // A half made only of '1's leaves this empty, which `BN_bin2bn` reads as zero.
    ByteVec bytes;
    append_short_base58(digits, bytes);
    return crypto::BignumPtr(
        require(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr), kStep));
  }
  // The result is high * 58^low_len + low. An odd digit goes to the high half: 1025 digits split
  // into 513 and 512.
  const std::size_t low_len = digits.size() / 2;
  crypto::BignumPtr value = long_base58_value(digits.substr(0, digits.size() - low_len), scratch);
  const crypto::BignumPtr low = long_base58_value(digits.substr(digits.size() - low_len), scratch);
  const crypto::BignumPtr scale(require(BN_new(), kStep));
  require(BN_one(scale.get()), kStep);
  // Squares for each bit from the top and multiplies by 58 where the bit is set. For 300 the
  // exponent runs 1, 2, 4, 9, 18, 37, 75, 150, 300.
  for (int bit = std::bit_width(low_len) - 1; bit >= 0; --bit) {  // 58 to the power of `low_len`
    require(BN_mul(scale.get(), scale.get(), scale.get(), scratch), kStep);
    if ((low_len >> bit & 1) != 0) require(BN_mul_word(scale.get(), 58), kStep);
  }
  require(BN_mul(value.get(), value.get(), scale.get(), scratch), kStep);
  require(BN_add(value.get(), value.get(), low.get()), kStep);
  return value;
}

void append_long_base58(std::string_view digits, ByteVec& out) {
  const crypto::BignumCtxPtr scratch(crypto::require(BN_CTX_new(), "decoding base58"));
  const crypto::BignumPtr value = long_base58_value(digits, scratch.get());
  const std::size_t start = out.size();
  // `BN_bn2bin` writes exactly `BN_num_bytes` bytes and checks no bound, so the room must be made
  // first.
  out.resize(start + static_cast<std::size_t>(BN_num_bytes(value.get())));
  BN_bn2bin(value.get(), out.data() + start);
}

}  // namespace

Result<ByteVec, MultibaseError> decode_base16(std::string_view text) {
  if (const auto index = kBase16.find_foreign(text)) {
    return invalid_character(MultibaseErrorKind::InvalidBase16Character, "base16", text, *index);
  }
  // Checked after the characters, so a bad character is reported even when the length is odd too.
  if (text.size() % 2 != 0) {
    return fail(MultibaseErrorKind::OddBase16Length, "base16 input has an odd number of digits");
  }
  return unpack(text, kBase16, 4);
}

Result<ByteVec, MultibaseError> decode_base32(std::string_view text) {
  if (const auto index = kBase32.find_foreign(text)) {
    return invalid_character(MultibaseErrorKind::InvalidBase32Character, "base32", text, *index);
  }
  // No length is refused: a lone digit has 5 bits and yields no byte.
  return unpack(text, kBase32, 5);
}

Result<ByteVec, MultibaseError> decode_base58btc(std::string_view text) {
  if (text.empty()) return fail(MultibaseErrorKind::Empty, "multibase input is empty");
  if (const auto index = kBase58.find_foreign(text)) {
    return invalid_character(MultibaseErrorKind::InvalidBase58Character, "base58btc", text, *index);
  }
  // Each leading '1' is one zero byte, which the number itself cannot show: "112" gives 0, 0, 1.
  // In a text of '1's alone the search finds nothing, and `min` turns that into the full length.
  const std::size_t zeros = std::min(text.find_first_not_of('1'), text.size());
  const std::string_view digits = text.substr(zeros);
  ByteVec bytes;
  bytes.reserve(text.size());
  bytes.resize(zeros);
  if (digits.size() <= kMaxShortDigits) {
    append_short_base58(digits, bytes);
  } else {
    append_long_base58(digits, bytes);
  }
  return bytes;
}

std::string encode_base58btc(ByteSpan bytes) {
  Limbs number;
  // A limb of five digits holds over 29 bits, more than three bytes, so this is room enough.
  number.reserve(bytes.size() / 3 + 1);
  for (ByteSpan rest = bytes; !rest.empty();) {
    const std::size_t len = std::min<std::size_t>(rest.size(), 4);
    std::uint64_t group = 0;
    for (const std::uint8_t byte : rest.first(len)) group = group << 8 | byte;
    // The factor is 256 to the power of the group's length, so a short last group shifts the
    // number by no more than its own bytes.
    multiply_add<kDigitLimbBase>(number, 1ULL << (8 * len), group);
    rest = rest.subspan(len);
  }

  const auto zeros = static_cast<std::size_t>(
      std::ranges::find_if(bytes, [](std::uint8_t byte) { return byte != 0; }) - bytes.begin());
  // '1' is both the mark of a zero byte and the digit zero, so the fill serves both. Bytes 0, 1
  // start as six '1's, become "111112" once the limb is written from the right, and are trimmed to
  // "12".
  std::string text(zeros + number.size() * kDigitsPerLimb, '1');
  std::size_t end = text.size();
  for (std::uint32_t limb : number) {
    for (std::size_t i = 0; i < kDigitsPerLimb; ++i, limb /= 58) {
      text[--end] = kBase58.digit(limb % 58);
    }
  }
  // The top limb's leading zero digits stand for no zero byte.
  text.erase(0, std::min(text.find_first_not_of('1'), text.size()) - zeros);
  return text;
}

Result<ByteVec, MultibaseError> decode_base64url(std::string_view text) {
  const auto bad_encoding = [] {
    return fail(MultibaseErrorKind::InvalidBase64Encoding, "invalid Base64 encoding");
  };
  // '=' is not in the alphabet, so padded text is refused here.
  if (kBase64Url.find_foreign(text)) return bad_encoding();
  // One digit beyond a group of four has 6 bits, too few for a byte.
  if (text.size() % 4 == 1)
    return fail(MultibaseErrorKind::InvalidBase64Length, "invalid Base64 length");
  // Two digits in the last group leave 4 spare bits, three leave 2. "AA" is a zero byte, but "AB"
  // ends in the value 1 and is refused, so no two texts decode to the same bytes. Empty text has
  // no spare bits, which keeps `back` from being called on it.
  const unsigned spare_bits = text.size() * 6 % 8;
  if (spare_bits != 0 && kBase64Url.value(text.back()) % (1U << spare_bits) != 0) {
    return bad_encoding();
  }
  return unpack(text, kBase64Url, 6);
}

std::string encode_base64url(ByteSpan bytes) {
  std::string text;
  text.reserve((bytes.size() * 8 + 5) / 6);
  std::uint32_t window = 0;
  unsigned waiting = 0;
  for (const std::uint8_t byte : bytes) {
    window = window << 8 | byte;
    // Up to 4 bits wait from earlier bytes, so a byte completes one digit or two.
    for (waiting += 8; waiting >= 6; waiting -= 6) {
      text += kBase64Url.digit(window >> (waiting - 6) & 63);
    }
  }
  // The last bits are filled with zeros below, as `decode_base64url` demands: 0xff becomes "_w".
  if (waiting != 0) text += kBase64Url.digit(window << (6 - waiting) & 63);
  return text;
}

}  // namespace corvane
