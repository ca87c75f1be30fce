// Every socket is registered with the readiness poll under a 64-bit token. The top four bits name
// a space: 0 the transport set, 1 to 14 the host sources, 15 the waker.
#pragma once

#include <cstdint>
#include <optional>

#include "core/io_error.h"
#include "core/result.h"

namespace corvane::os {

using Token = std::uint64_t;

/// The tokens whose bits above the low `bits` equal `prefix`.
struct TokenSpace {
  Token prefix = 0;
  std::uint32_t bits = 64;

  /// One of the sixteen spaces of the whole range.
  static TokenSpace top_level(std::uint64_t space);

  /// The `index`th part of this space when it is split by its top `prefix_bits` free bits.
  Result<TokenSpace, IoError> subspace(std::uint64_t index, std::uint32_t prefix_bits) const;

  /// The token of `index`, which must fit in the free bits.
  Token token(std::uint64_t index) const { return prefix | index; }

  /// The free bits of a token that belongs to this space.
  std::optional<std::uint64_t> index_of(Token token) const {
    const Token mask = bits >= 64 ? ~Token{0} : (Token{1} << bits) - 1;
    if ((token & ~mask) != prefix) return std::nullopt;
    return token & mask;
  }

  bool operator==(const TokenSpace&) const = default;
};

/// The error for a subspace that does not exist.
IoError subspace_out_of_range(std::uint64_t index, std::uint32_t prefix_bits);

}  // namespace corvane::os
