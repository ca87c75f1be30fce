#include "protocol/http3/huffman.h"

#include <array>
#include <cstdint>

namespace corvane::http3 {
namespace {

constexpr std::uint16_t kEndOfString = 256;
constexpr unsigned kMaxCodeLen = 30;
constexpr unsigned kMaxPaddingLen = 7;

// The code is canonical: codes count upwards in the order of their length, then of their symbol.
// The length of each symbol's code therefore determines it.
// clang-format off
constexpr std::array<std::uint8_t, kEndOfString + 1> kCodeLengths{
    13, 23, 28, 28, 28, 28, 28, 28, 28, 24, 30, 28, 28, 30, 28, 28,  // 0x00
    28, 28, 28, 28, 28, 28, 30, 28, 28, 28, 28, 28, 28, 28, 28, 28,  // 0x10
     6, 10, 10, 12, 13,  6,  8, 11, 10, 10,  8, 11,  8,  6,  6,  6,  // 0x20
     5,  5,  5,  6,  6,  6,  6,  6,  6,  6,  7,  8, 15,  6, 12, 10,  // 0x30
    13,  6,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  // 0x40
     7,  7,  7,  7,  7,  7,  7,  7,  8,  7,  8, 13, 19, 13, 14,  6,  // 0x50
    15,  5,  6,  5,  6,  5,  6,  6,  6,  5,  7,  7,  6,  6,  6,  5,  // 0x60
     6,  7,  6,  5,  5,  6,  7,  7,  7,  7,  7, 15, 11, 14, 13, 28,  // 0x70
    20, 22, 20, 20, 22, 22, 22, 23, 22, 23, 23, 23, 23, 23, 24, 23,  // 0x80
    24, 24, 22, 23, 24, 23, 23, 23, 23, 21, 22, 23, 22, 23, 23, 24,  // 0x90
    22, 21, 20, 22, 22, 23, 23, 21, 23, 22, 22, 24, 21, 22, 23, 23,  // 0xa0
    21, 21, 22, 21, 23, 22, 23, 23, 20, 22, 22, 22, 23, 22, 22, 23,  // 0xb0
    26, 26, 20, 19, 22, 23, 22, 25, 26, 26, 26, 27, 27, 26, 24, 25,  // 0xc0
    19, 21, 26, 27, 27, 26, 27, 24, 21, 21, 26, 26, 28, 27, 27, 27,  // 0xd0
    20, 24, 20, 21, 22, 21, 21, 23, 22, 22, 25, 25, 24, 24, 26, 23,  // 0xe0
    26, 27, 26, 26, 27, 27, 27, 27, 27, 28, 27, 27, 27, 27, 27, 26,  // 0xf0
    30,  // the end of the string
};
// clang-format on

/// The codes of one length.
struct Run {
  std::uint32_t first_code = 0;
  std::uint16_t first_index = 0;  // into `symbols`
  std::uint16_t count = 0;
};

struct CodeBook {
  std::array<Run, kMaxCodeLen + 1> runs;
  std::array<std::uint16_t, kCodeLengths.size()> symbols{};  // in the order of their codes
};

constexpr CodeBook kCodeBook = [] {
  CodeBook book;
  std::uint32_t code = 0;
  std::uint16_t index = 0;
  for (unsigned len = 1; len <= kMaxCodeLen; ++len) {
    Run& run = book.runs[len] = {code, index, 0};
    for (std::uint16_t symbol = 0; symbol <= kEndOfString; ++symbol) {
      if (kCodeLengths[symbol] != len) continue;
      book.symbols[index++] = symbol;
      ++run.count;
    }
    code = (code + run.count) << 1;
  }
  return book;
}();

// The code is complete, so no sequence of bits outgrows the longest code.
static_assert(kCodeBook.runs.back().first_code + kCodeBook.runs.back().count == 1U << kMaxCodeLen);

}  // namespace

std::optional<std::string> huffman_decode(ByteSpan encoded, std::size_t max_len) {
  std::string text;
  std::uint32_t code = 0;
  unsigned len = 0;
  for (const std::uint8_t byte : encoded) {
    for (unsigned mask = 0x80; mask != 0; mask >>= 1) {
      code = code << 1 | ((byte & mask) != 0 ? 1U : 0U);
      const Run& run = kCodeBook.runs[++len];
      if (code - run.first_code >= run.count) continue;
      const std::uint16_t symbol = kCodeBook.symbols[run.first_index + code - run.first_code];
      if (symbol == kEndOfString || text.size() == max_len) return std::nullopt;
      text += static_cast<char>(symbol);
      code = len = 0;
    }
  }
  if (len > kMaxPaddingLen || code != (1U << len) - 1) return std::nullopt;
  return text;
}

}  // namespace corvane::http3
