/*
 * Decodes UTF-8 one sequence at a time. A single decoder judges the front of a span and reports a
 * length of at least 1, by which its callers advance, so their loops end. Validation stops at the
 * first bad sequence; the lossy copy replaces it and goes on.
 */
#include "core/utf8.h"

namespace corvane {
namespace {

constexpr CodePoint kReplacement{0xfffd, "\xef\xbf\xbd"};

struct Sequence {
  enum class State { Valid, Invalid, Incomplete };

  State state;
  std::size_t length;  // of the character, or of the longest prefix that could have started one
  char32_t value = 0;
};

Sequence decode_sequence(ByteSpan bytes) {
  const std::uint8_t lead = bytes[0];
  if (lead < 0x80) return {Sequence::State::Valid, 1, lead};
  // 80 to BF cannot lead, C0 and C1 could only start overlong forms, and F5 upwards would exceed
  // U+10FFFF.
  if (lead < 0xc2 || lead > 0xf4) return {Sequence::State::Invalid, 1};

  const std::size_t length = lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
  // The second byte's range is what rules out overlong forms, surrogates and values too large.
  std::uint8_t low = lead == 0xe0 ? 0xa0 : lead == 0xf0 ? 0x90 : 0x80;
  std::uint8_t high = lead == 0xed ? 0x9f : lead == 0xf4 ? 0x8f : 0xbf;
  // Keeps the lead's payload bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t value = lead & (0x7fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {Sequence::State::Incomplete, i};
    // The offending byte is not counted, so decoding resumes at it: in E2 41 the 'A' survives.
    if (bytes[i] < low || bytes[i] > high) return {Sequence::State::Invalid, i};
    value = value << 6 | (bytes[i] & 0x3fu);
    low = 0x80;
    high = 0xbf;
  }
  return {Sequence::State::Valid, length, value};
}

}  // namespace

std::string to_string(const Utf8Error& error) {
  if (!error.error_len) {
    return fmt::format("incomplete utf-8 byte sequence from index {}", error.valid_up_to);
  }
  return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *error.error_len,
                     error.valid_up_to);
}

Result<std::string_view, Utf8Error> validate_utf8(ByteSpan bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const Sequence sequence = decode_sequence(bytes.subspan(at));
    if (sequence.state == Sequence::State::Invalid) return fail(Utf8Error{at, sequence.length});
    if (sequence.state == Sequence::State::Incomplete) return fail(Utf8Error{at, std::nullopt});
    at += sequence.length;
  }
  return as_text(bytes);
}

std::string utf8_lossy(ByteSpan bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::string_view rest = as_text(bytes); !rest.empty();) out += take_code_point(rest).text;
  return out;
}

CodePoint take_code_point(std::string_view& text) {
  const Sequence sequence = decode_sequence(as_bytes(text));
  const CodePoint point{sequence.value, text.substr(0, sequence.length)};
  text.remove_prefix(sequence.length);
  return sequence.state == Sequence::State::Valid ? point : kReplacement;
}

std::string_view truncate_utf8(std::string_view text, std::size_t max_len) {
  // Past this check text[max_len] exists. It is the first byte cut off, and the cut moves back
  // while that byte continues a character: 61 E2 82 AC cut to 3 bytes leaves 1.
  if (text.size() <= max_len) return text;
  while (max_len > 0 && (text[max_len] & 0xc0) == 0x80) --max_len;
  return text.substr(0, max_len);
}

}  // namespace corvane
