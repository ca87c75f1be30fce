// ChaCha20-Poly1305 (RFC 8439) on AVX2 and BMI2. Each step makes eight ChaCha20 blocks in the
// vector units while Poly1305, in radix 2^64, hashes up to 512 bytes of ciphertext in the integer
// units, so that the core runs both at once: a long text costs little more than its ChaCha20
// alone, where two passes cost the sum of both. The steps are in assembly, written by
// chacha20_poly1305_avx2_gen.mjs; the code here joins them up, with the pieces of a text, the
// associated data, a last partial step and the tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/bytes.h"

#if defined(__x86_64__)
#define CORVANE_HAS_CHACHA20_POLY1305_AVX2 1
#endif

namespace corvane::crypto::chacha20_poly1305_avx2 {

#if defined(CORVANE_HAS_CHACHA20_POLY1305_AVX2)

inline constexpr std::size_t kKeyLen = 32;
inline constexpr std::size_t kNonceLen = 12;
inline constexpr std::size_t kTagLen = 16;

/// Whether this processor has AVX2 and BMI2, asked once.
bool supported();

/// Writes the ciphertext of the pieces to `sealed`, then the tag. `sealed` holds the pieces
/// together and `kTagLen` more; a piece may lie in `sealed` where its ciphertext goes.
void seal(std::span<const std::uint8_t, kKeyLen> key,
          std::span<const std::uint8_t, kNonceLen> nonce, ByteSpan associated,
          std::initializer_list<ByteSpan> plaintext, std::uint8_t* sealed);

/// Writes the plaintext of `ciphertext` to the pieces in turn, which hold as much, and the tag that
/// it should carry to `tag`. A piece may lie in `ciphertext` where its plaintext comes from.
void open(std::span<const std::uint8_t, kKeyLen> key,
          std::span<const std::uint8_t, kNonceLen> nonce, ByteSpan associated, ByteSpan ciphertext,
          std::initializer_list<MutableByteSpan> plaintext, std::span<std::uint8_t, kTagLen> tag);

#endif

}  // namespace corvane::crypto::chacha20_poly1305_avx2
