// The self-describing digests behind peer identifiers and certificate hashes.
#pragma once

#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "core/result.h"

namespace corvane {

struct Multihash {
  static constexpr std::uint8_t kIdentity = 0x00;
  static constexpr std::uint8_t kSha256 = 0x12;
  static constexpr std::size_t kSha256Len = 32;

  std::uint64_t code = kIdentity;
  ByteSpan digest;  // borrowed from the input; at most 64 bytes
};

/// Reads the one multihash that `bytes` must be; the error says why it is not.
Result<Multihash, std::string> read_multihash(ByteSpan bytes);

}  // namespace corvane
