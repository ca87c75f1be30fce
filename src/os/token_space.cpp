/*
 * Splits the 64-bit token range into nested spaces, each taking the highest free bits of its
 * parent as its prefix.
 */
#include "os/token_space.h"

namespace corvane::os {

TokenSpace TokenSpace::top_level(std::uint64_t space) {
  const auto part = TokenSpace{}.subspace(space, 4);
  if (!part) broken_invariant("every top-level space fits a 4-bit prefix");
  return *part;
}

Result<TokenSpace, IoError> TokenSpace::subspace(std::uint64_t index,
                                                 std::uint32_t prefix_bits) const {
  // At least one bit must stay free for the index of a token.
  if (bits <= prefix_bits) {
    return fail(IoError(
        IoErrorKind::Other,
        fmt::format("a {}-bit token space cannot spend {} bits on a prefix", bits, prefix_bits)));
  }
  if (index >> prefix_bits != 0) return fail(subspace_out_of_range(index, prefix_bits));
  // For example, `subspace(2, 4)` of the whole range has the prefix 2 << 60 and 60 free bits.
  return TokenSpace{prefix | index << (bits - prefix_bits), bits - prefix_bits};
}

IoError subspace_out_of_range(std::uint64_t index, std::uint32_t prefix_bits) {
  return {IoErrorKind::Other,
          fmt::format("subspace {} does not fit in a {}-bit prefix", index, prefix_bits)};
}

}  // namespace corvane::os
