/*
 * Reads DER elements as views into the input and builds new ones by joining parts. On the reading
 * side header() checks each length against the bytes left before peek or read cuts a slice. Nested
 * readers share one fault slot; once it is set, header() reports zero lengths, so later reads give
 * empty content and move nothing. The writing side puts a tag and the shortest length in front of
 * its parts.
 */
#include "transport/quic/tls/der.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <utility>

#include <openssl/asn1.h>
#include <openssl/objects.h>

#include "core/format.h"
#include "crypto/openssl.h"

namespace corvane::quic::der {
namespace {

namespace chrono = std::chrono;

constexpr std::uint8_t kLongForm = 0x80;
constexpr std::uint64_t kLastTime = 253'402'300'799;  // 9999-12-31T23:59:59Z

bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// Reads YYMMDDHHMMSSZ or YYYYMMDDHHMMSSZ, as `year_len` says.
std::optional<std::int64_t> parse_time(std::string_view text, std::size_t year_len) {
  // The 11 are ten digits for month to second and the Z, so a UTCTime has 13 characters and a
  // GeneralizedTime 15.
  if (text.size() != year_len + 11 || !text.ends_with('Z')) return std::nullopt;
  text.remove_suffix(1);
  if (!std::ranges::all_of(text, is_digit)) return std::nullopt;
  const auto take = [&text](std::size_t len) {
    unsigned value = 0;
    for (const char digit : text.substr(0, len)) {
      value = value * 10 + static_cast<unsigned>(digit - '0');
    }
    text.remove_prefix(len);
    return value;
  };
  int year = static_cast<int>(take(year_len));
  // 49 becomes 2049 and 50 becomes 1950.
  if (year_len == 2) year += year < 50 ? 2000 : 1900;
  // Each take consumes its digits. Braces evaluate from left to right, so the month is taken
  // before the day; parentheses would not promise that.
  const chrono::year_month_day date{chrono::year(year), chrono::month(take(2)),
                                    chrono::day(take(2))};
  const unsigned hour = take(2);
  const unsigned minute = take(2);
  const unsigned second = take(2);
  // ok() refuses dates such as 30 February, and must do so before the conversion to days. A leap
  // second, written as 60, is refused too.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  const chrono::seconds midnight = chrono::sys_days(date).time_since_epoch();
  return midnight.count() + (hour * 60 + minute) * 60 + second;
}

}  // namespace

std::string to_string(const Oid& oid) {
  const ByteVec element = encode(oid);
  const std::uint8_t* next = element.data();
  const crypto::Owned<ASN1_OBJECT, ASN1_OBJECT_free> object(
      d2i_ASN1_OBJECT(nullptr, &next, static_cast<long>(element.size())));
  std::array<char, 256> text{};  // a longer one is cut
  // The last argument asks for dotted numbers even where OpenSSL knows a name.
  const bool written = object && OBJ_obj2txt(text.data(), text.size(), object.get(), 1) > 0;
  return crypto::succeeded(written) ? text.data() : "(malformed OID)";
}

void Reader::set_fault(std::string_view text) {
  // Later faults tend to follow from the first, so the first is kept.
  if (!fault_) fault_ = text;
}

Reader::Header Reader::header() {
  const auto refuse = [this](std::string_view text) {
    set_fault(text);
    return Header{};
  };
  constexpr std::string_view kTruncated = "unexpected end of input";
  if (fault_ || rest_.size() < 2) return refuse(kTruncated);
  if ((rest_[0] & 0x1f) == 0x1f) return refuse("unsupported tag");

  Header header{2, rest_[1]};
  if (header.content_len >= kLongForm) {
    const std::size_t digits = header.content_len - kLongForm;
    // No digits would be BER's indefinite length, which DER forbids. Four at most keep the length
    // within 32 bits.
    if (digits == 0 || digits > 4) return refuse("unsupported length");
    if (digits > rest_.size() - 2) return refuse(kTruncated);
    header = {2 + digits, 0};
    for (const std::uint8_t digit : rest_.subspan(2, digits)) {
      header.content_len = header.content_len << 8 | digit;
    }
    // 82 01 2c gives 300 with a header of 4 octets. 81 7f is refused because 127 fits the short
    // form, and 82 00 ff because of its leading zero.
    if (rest_[2] == 0 || header.content_len < kLongForm) return refuse("length is not minimal");
  }
  // The digits were checked against the input above, so this subtraction cannot wrap, as a sum of
  // the two lengths might.
  if (header.content_len > rest_.size() - header.len) return refuse(kTruncated);
  return header;
}

ByteSpan Reader::peek() {
  const Header next = header();
  return rest_.first(next.len + next.content_len);
}

ByteSpan Reader::read(Tag tag) {
  // A wrong tag sets the fault first, so header() then refuses and nothing is consumed. At the end
  // of input the tag is not judged, and header() reports the truncation.
  if (!at_end() && !next_is(tag)) set_fault("unexpected tag");
  const Header next = header();
  const ByteSpan content = rest_.subspan(next.len, next.content_len);
  rest_ = rest_.subspan(next.len + next.content_len);
  return content;
}

bool Reader::read_boolean() {
  const ByteSpan content = read(Tag::Boolean);
  if (content.size() == 1 && (content[0] == 0x00 || content[0] == 0xff)) return content[0] != 0;
  set_fault("malformed BOOLEAN");
  return false;
}

Oid Reader::read_oid() {
  const ByteSpan content = read(Tag::Oid);
  // The last octet of a number in an identifier has its high bit clear, so a set one means that
  // the number is cut off.
  if (content.empty() || content.back() >= 0x80) set_fault("malformed OBJECT IDENTIFIER");
  return {as_text(content)};
}

BitString Reader::read_bit_string() {
  const ByteSpan content = read(Tag::BitString);
  // The first octet counts the unused bits of the last one: up to 7, but 0 if no octets follow.
  if (!content.empty() && content[0] <= (content.size() > 1 ? 7 : 0)) {
    return {content.subspan(1), content[0]};
  }
  set_fault("malformed BIT STRING");
  return {};
}

std::uint64_t Reader::read_time() {
  const auto seconds = next_is(Tag::UtcTime) ? parse_time(as_text(read(Tag::UtcTime)), 2)
                                             : parse_time(as_text(read(Tag::GeneralizedTime)), 4);
  if (!seconds) set_fault("malformed time");
  return static_cast<std::uint64_t>(std::max<std::int64_t>(seconds.value_or(0), 0));
}

void Reader::finish() {
  if (!at_end()) set_fault("trailing data");
}

ByteVec encode(Tag tag, std::initializer_list<ByteSpan> parts) {
  std::size_t len = 0;
  for (const ByteSpan part : parts) len += part.size();
  ByteVec element{std::to_underlying(tag)};
  if (len < kLongForm) {
    element.push_back(static_cast<std::uint8_t>(len));
  } else {
    // For 300, bit_width is 9 and digits 2, which writes 82 01 2c, the highest octet first.
    auto digits = (std::bit_width(len) + 7) / 8;
    element.push_back(static_cast<std::uint8_t>(kLongForm + digits));
    while (digits-- > 0) element.push_back(static_cast<std::uint8_t>(len >> 8 * digits));
  }
  for (const ByteSpan part : parts) append(element, part);
  return element;
}

ByteVec bit_string(ByteSpan bytes, std::uint8_t unused_bits) {
  return encode(Tag::BitString, {ByteSpan(&unused_bits, 1), bytes});
}

std::optional<ByteVec> time(std::uint64_t unix_secs) {
  if (unix_secs > kLastTime) return std::nullopt;
  std::string text = format_time(unix_secs);
  std::erase_if(text, [](char c) { return !is_digit(c) && c != 'Z'; });
  // The text now reads like 20491231235959Z, so comparing it with the year alone orders it
  // correctly. A UTCTime drops the first two digits of the year.
  if (text < "2050") return encode(Tag::UtcTime, {as_bytes(text).subspan(2)});
  return encode(Tag::GeneralizedTime, {as_bytes(text)});
}

std::string format_time(std::uint64_t unix_secs) {
  const chrono::year_month_day date(chrono::sys_days(chrono::days(unix_secs / 86'400)));
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", int{date.year()},
                     unsigned{date.month()}, unsigned{date.day()}, unix_secs / 3600 % 24,
                     unix_secs / 60 % 60, unix_secs % 60);
}

}  // namespace corvane::quic::der
