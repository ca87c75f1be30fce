/*
 * Turns a codec's refusal into its text and its close code, both read from one table, and maps
 * HTTP/3 error codes back to WebTransport application codes.
 */
#include "protocol/http3/error.h"

#include <array>
#include <utility>

namespace corvane::http3 {
namespace {

struct Description {
  std::string_view text;
  std::uint64_t code;
};

// In the order of `CodecError`.
constexpr std::array<Description, 7> kDescriptions{{
    {"malformed HTTP/3 frame", kFrameError},
    {"unexpected HTTP/3 frame", kFrameUnexpected},
    {"invalid HTTP/3 SETTINGS", kSettingsError},
    {"peer exceeded an HTTP/3 size cap", kExcessiveLoad},
    {"malformed capsule", kMessageError},
    {"QPACK decompression failed", kQpackDecompressionFailed},
    {"invalid QPACK decoder stream instruction", kQpackDecoderStreamError},
}};

// At this offset the mapping reaches 0xffff'ffff, so the cast below cannot truncate.
constexpr std::uint64_t kWtLastApplicationError = kWtFirstApplicationError + 0x1'0888'8887;

}  // namespace

std::optional<std::uint32_t> h3_code_to_webtransport(std::uint64_t code) {
  if (code < kWtFirstApplicationError || code > kWtLastApplicationError) return std::nullopt;
  // HTTP/3 reserves every 31st code, and the mapping steps over them.
  if ((code - 0x21) % 0x1f == 0) return std::nullopt;
  // Offset 29 maps to 29, offset 30 is reserved, and offset 31 maps to 31 - 1 = 30, so the results
  // have no gap.
  const std::uint64_t offset = code - kWtFirstApplicationError;
  return static_cast<std::uint32_t>(offset - offset / 0x1f);
}

std::string_view to_string(CodecError error) {
  // An enumerator without a row of its own would index past the end of the table.
  return kDescriptions[std::to_underlying(error)].text;
}

std::uint64_t code_of(CodecError error) { return kDescriptions[std::to_underlying(error)].code; }

}  // namespace corvane::http3
