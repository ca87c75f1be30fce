// SHA-2 and the key derivation built on it. Safe on any thread; no state outlives a call.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/bytes.h"

namespace corvane::crypto {

using Sha256Digest = std::array<std::uint8_t, 32>;
using Sha512Digest = std::array<std::uint8_t, 64>;

Sha256Digest sha256(ByteSpan data);

/// The digest of the concatenation of `parts`.
Sha256Digest sha256(std::initializer_list<ByteSpan> parts);

Sha512Digest sha512(ByteSpan data);

/// HKDF-SHA256 (RFC 5869), extract then expand, into `out` (1 to 8160 bytes). With the chaining key
/// as `salt` and no `info`, this is also the HKDF function of the Noise framework.
void hkdf_sha256(ByteSpan salt, ByteSpan ikm, ByteSpan info, MutableByteSpan out);

}  // namespace corvane::crypto
