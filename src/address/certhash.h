// The hash by which a browser recognises a self-signed WebTransport certificate.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

enum class CerthashErrorKind : std::uint8_t {
  Empty,
  UnsupportedMultibase,
  InvalidMultibaseText,
  InvalidMultihash,
  UnsupportedCode,
  InvalidDigestLength,
};
using CerthashError = Error<CerthashErrorKind>;

/// A sha2-256 multihash.
struct Certhash {
  std::array<std::uint8_t, 32> digest{};

  /// Reads multibase text in base64url, base58btc, base32 or base16.
  static Result<Certhash, CerthashError> from_str(std::string_view text);
  static Result<Certhash, CerthashError> from_bytes(ByteSpan multihash);

  /// The multihash: 0x12, 0x20 and the digest.
  ByteVec to_bytes() const;

  auto operator<=>(const Certhash&) const = default;
};

/// Always 'u' and unpadded base64url.
std::string to_string(const Certhash& hash);

}  // namespace corvane
