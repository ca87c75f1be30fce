// The Huffman code of HPACK (RFC 7541, appendix B), which QPACK reuses.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "core/bytes.h"

namespace corvane::http3 {

/// Nothing when `encoded` is malformed or holds more than `max_len` characters.
std::optional<std::string> huffman_decode(ByteSpan encoded, std::size_t max_len);

}  // namespace corvane::http3
