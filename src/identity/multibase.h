// The alphabets that peer identifiers and certificate hashes are written in. Texts carry no
// multibase prefix here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

enum class MultibaseErrorKind : std::uint8_t {
  Empty,
  InvalidBase58Character,
  InvalidBase32Character,
  InvalidBase16Character,
  OddBase16Length,
  InvalidBase64Encoding,
  InvalidBase64Length,
};
using MultibaseError = Error<MultibaseErrorKind>;

/// Either case.
Result<ByteVec, MultibaseError> decode_base16(std::string_view text);

/// RFC 4648 without padding, in either case. Bits left over at the end are dropped unexamined.
Result<ByteVec, MultibaseError> decode_base32(std::string_view text);

Result<ByteVec, MultibaseError> decode_base58btc(std::string_view text);

/// Quadratic in the length: meant for identifiers.
std::string encode_base58btc(ByteSpan bytes);

/// RFC 4648 section 5, canonical only: no padding, and no bit set beyond the last byte.
Result<ByteVec, MultibaseError> decode_base64url(std::string_view text);
std::string encode_base64url(ByteSpan bytes);

}  // namespace corvane
