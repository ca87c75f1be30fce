// What the module's AES-128-GCM shares between its copies: the one-block pieces, the field
// arithmetic of GHASH and the powers of H, and the entry points of the copy that takes two blocks
// to an instruction (`aes128_gcm_wide.cpp`). For the cipher's own files only.
#pragma once

#include "crypto/aes128_gcm.h"

#if defined(CORVANE_HAS_AES128_GCM)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

// Field elements of GHASH are held byte-reversed, so that the carry-less product of two is the
// bit-reflected product shifted by one place, that is times x (Gueron and Kounavis, "Intel
// Carry-Less Multiplication Instruction and its Usage for Computing the GCM Mode"). The powers of H
// are kept divided by x, which spares the shift: `reduce` only folds the terms of x^128 and above
// back, 64 at a time, with a carry-less multiplication by a constant made of the low terms of the
// polynomial, x^128 + x^7 + x^2 + x + 1.
// Products of several blocks are summed unreduced and reduced once: the reduction is linear.
#define CORVANE_AES_TARGET __attribute__((target("aes,pclmul,sse4.1,ssse3")))
// What seals and opens one block to an instruction is inlined into two copies, of which the one for
// processors with AVX takes the instructions' three-operand forms: they spare the many register
// copies that the legacy forms need when the multiplications and the rounds are interleaved. A
// third copy, in `aes128_gcm_wide.cpp`, takes two blocks to an instruction.
#define CORVANE_AES_INLINE __attribute__((target("aes,pclmul,sse4.1,ssse3"), always_inline)) inline
#define CORVANE_AES_VEX_TARGET __attribute__((target("avx,aes,pclmul,sse4.1,ssse3")))

namespace corvane::crypto::aes_gcm {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kWide = 8;  // blocks encrypted, or hashed, at once

using Block = std::array<std::uint8_t, kBlock>;

CORVANE_AES_INLINE __m128i load(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

CORVANE_AES_INLINE void store(std::uint8_t* at, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

CORVANE_AES_INLINE __m128i reversed(__m128i value) {
  return _mm_shuffle_epi8(value,
                          _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

template <typename Word>
CORVANE_AES_INLINE std::uint64_t load_word(const std::uint8_t* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

/// The first `length` bytes, fewer than a block, zero-padded to one. They are read in two loads
/// that may overlap, never past them: a copy to the stack would call the library, and a load of
/// what the copy stored in pieces would wait for the stores to end.
CORVANE_AES_INLINE __m128i load_partial(const std::uint8_t* at, std::size_t length) {
  std::uint64_t low = 0;
  std::uint64_t high = 0;
  if (length >= 8) {
    low = load_word<std::uint64_t>(at);
    // The last eight bytes, shifted down past those that `low` has.
    if (length > 8) high = load_word<std::uint64_t>(at + length - 8) >> (8 * (16 - length));
  } else if (length >= 4) {
    low = load_word<std::uint32_t>(at) | load_word<std::uint32_t>(at + length - 4)
                                             << (8 * (length - 4));
  } else if (length > 0) {
    low = std::uint64_t{at[0]} | std::uint64_t{at[length / 2]} << (8 * (length / 2)) |
          std::uint64_t{at[length - 1]} << (8 * (length - 1));
  }
  return _mm_set_epi64x(static_cast<long long>(high), static_cast<long long>(low));
}

template <typename Word>
CORVANE_AES_INLINE void store_word(std::uint8_t* at, std::uint64_t word) {
  const auto narrowed = static_cast<Word>(word);
  std::memcpy(at, &narrowed, sizeof narrowed);
}

/// Writes the first `length` bytes of `value`, fewer than a block's, in two stores that may
/// overlap, as `load_partial` reads them.
CORVANE_AES_INLINE void store_partial(std::uint8_t* at, __m128i value, std::size_t length) {
  const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(value));
  if (length >= 8) {
    store_word<std::uint64_t>(at, low);
    if (length > 8) {
      const auto high = static_cast<std::uint64_t>(_mm_extract_epi64(value, 1));
      store_word<std::uint64_t>(at + length - 8,
                                low >> (8 * (length - 8)) | high << (8 * (16 - length)));
    }
  } else if (length >= 4) {
    store_word<std::uint32_t>(at, low);
    store_word<std::uint32_t>(at + length - 4, low >> (8 * (length - 4)));
  } else if (length > 0) {
    at[0] = static_cast<std::uint8_t>(low);
    at[length / 2] = static_cast<std::uint8_t>(low >> (8 * (length / 2)));
    at[length - 1] = static_cast<std::uint8_t>(low >> (8 * (length - 1)));
  }
}

// The rest of a packet, fewer than `kMax` blocks, is copied to and from its buffer a block at a
// time, the last one zero-padded: the library's copy would be a call, and its stores, of other
// sizes, would keep the blocks' loads waiting. The loops test each block, for the compiler would
// make a plain copy loop a string move, which takes longer to start than these copies take.

/// Copies `length` bytes to the buffer `to`.
template <std::size_t kMax>
CORVANE_AES_INLINE void copy_in(std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
  const std::size_t whole = length / kBlock;
#pragma GCC unroll 16
  for (std::size_t i = 0; i < kMax; ++i) {
    if (i < whole) store(to + i * kBlock, load(from + i * kBlock));
  }
  if (whole * kBlock < length) {
    store(to + whole * kBlock, load_partial(from + whole * kBlock, length - whole * kBlock));
  }
}

/// Copies `length` bytes from the buffer `from`.
template <std::size_t kMax>
CORVANE_AES_INLINE void copy_out(std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
  const std::size_t whole = length / kBlock;
#pragma GCC unroll 16
  for (std::size_t i = 0; i < kMax; ++i) {
    if (i < whole) store(to + i * kBlock, load(from + i * kBlock));
  }
  if (whole * kBlock < length) {
    store_partial(to + whole * kBlock, load(from + whole * kBlock), length - whole * kBlock);
  }
}

struct RoundKeys {
  __m128i at[11];
};

CORVANE_AES_INLINE RoundKeys load_keys(const std::array<std::array<std::uint8_t, 16>, 11>& keys) {
  RoundKeys loaded;
#pragma GCC unroll 11
  for (std::size_t i = 0; i < 11; ++i) loaded.at[i] = load(keys[i].data());
  return loaded;
}

CORVANE_AES_INLINE __m128i encrypt(const RoundKeys& keys, __m128i block) {
  block = _mm_xor_si128(block, keys.at[0]);
#pragma GCC unroll 9
  for (std::size_t round = 1; round < 10; ++round) block = _mm_aesenc_si128(block, keys.at[round]);
  return _mm_aesenclast_si128(block, keys.at[10]);
}

CORVANE_AES_INLINE __m128i expand_step(__m128i key, __m128i assist) {
  assist = _mm_shuffle_epi32(assist, 0xff);
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  return _mm_xor_si128(key, assist);
}

/// An unreduced carry-less product, or a sum of them.
struct Wide {
  __m128i low = _mm_setzero_si128();
  __m128i middle = _mm_setzero_si128();
  __m128i high = _mm_setzero_si128();
};

CORVANE_AES_INLINE void multiply_add(Wide& sum, __m128i a, __m128i b) {
  sum.low = _mm_xor_si128(sum.low, _mm_clmulepi64_si128(a, b, 0x00));
  sum.high = _mm_xor_si128(sum.high, _mm_clmulepi64_si128(a, b, 0x11));
  sum.middle = _mm_xor_si128(sum.middle, _mm_clmulepi64_si128(a, b, 0x10));
  sum.middle = _mm_xor_si128(sum.middle, _mm_clmulepi64_si128(a, b, 0x01));
}

/// x^-1, which is x^127 + x^6 + x + 1, byte-reversed; its upper half is what `reduce` folds with.
CORVANE_AES_INLINE __m128i inverse_x() {
  return _mm_set_epi64x(static_cast<long long>(0xc200000000000000ULL), 1);
}

CORVANE_AES_INLINE __m128i reduce(const Wide& sum) {
  __m128i low = _mm_xor_si128(sum.low, _mm_slli_si128(sum.middle, 8));
  const __m128i high = _mm_xor_si128(sum.high, _mm_srli_si128(sum.middle, 8));
#pragma GCC unroll 2
  for (int fold = 0; fold < 2; ++fold) {
    low = _mm_xor_si128(_mm_shuffle_epi32(low, 0x4e), _mm_clmulepi64_si128(low, inverse_x(), 0x10));
  }
  return _mm_xor_si128(low, high);
}

/// `a` times `b`, of which one is divided by x.
CORVANE_AES_INLINE __m128i multiply(__m128i a, __m128i b) {
  Wide product;
  multiply_add(product, a, b);
  return reduce(product);
}

/// `value` divided by x: shifted up by one place, where x^0 that falls out comes back as x^-1.
CORVANE_AES_INLINE __m128i divided_by_x(__m128i value) {
  const __m128i carried = _mm_slli_si128(_mm_srli_epi64(value, 63), 8);
  const __m128i shifted = _mm_or_si128(_mm_slli_epi64(value, 1), carried);
  const __m128i fell_out = _mm_shuffle_epi32(_mm_srai_epi32(value, 31), 0xff);
  return _mm_xor_si128(shifted, _mm_and_si128(fell_out, inverse_x()));
}

/// The halves of `value` XORed: Karatsuba's middle factor.
CORVANE_AES_INLINE __m128i folded(__m128i value) {
  return _mm_xor_si128(value, _mm_shuffle_epi32(value, 0x4e));
}

/// The powers of H that a key keeps, as `Aes128Gcm::kPowers`.
constexpr std::size_t kPowers = 9;
using Powers = std::array<std::array<std::uint8_t, 16>, kPowers>;
using KeyBytes = std::array<std::array<std::uint8_t, 16>, 11>;

/// H^1 to H^9 and their folded halves, from which a block is multiplied as Karatsuba does: in three
/// carry-less multiplications instead of four, for the multiplier is what limits the hash.
struct Hasher {
  const Powers& powers;
  const Powers& folded_powers;

  /// Adds `block` times H^`exponent` to `sum`; `finish` completes the middle product.
  CORVANE_AES_INLINE void add(Wide& sum, __m128i block, std::size_t exponent) const {
    const __m128i power = load(powers[exponent - 1].data());
    sum.low = _mm_xor_si128(sum.low, _mm_clmulepi64_si128(block, power, 0x00));
    sum.high = _mm_xor_si128(sum.high, _mm_clmulepi64_si128(block, power, 0x11));
    sum.middle = _mm_xor_si128(
        sum.middle,
        _mm_clmulepi64_si128(folded(block), load(folded_powers[exponent - 1].data()), 0x00));
  }

  /// The middle product, less the outer two, is the sum of the cross products.
  CORVANE_AES_INLINE static __m128i finish(Wide sum) {
    sum.middle = _mm_xor_si128(sum.middle, _mm_xor_si128(sum.low, sum.high));
    return reduce(sum);
  }

  /// Hashes `length` bytes into `state`, the last block zero-padded, eight blocks to a reduction.
  /// Blocks are multiplied by successive powers of H, so that none waits for the one before.
  CORVANE_AES_INLINE __m128i blocks(__m128i state, const std::uint8_t* data,
                                    std::size_t length) const {
    for (; length >= kWide * kBlock; data += kWide * kBlock, length -= kWide * kBlock) {
      Wide sum;
#pragma GCC unroll 8
      for (std::size_t i = 0; i < kWide; ++i) {
        __m128i block = reversed(load(data + i * kBlock));
        if (i == 0) block = _mm_xor_si128(block, state);
        add(sum, block, kWide - i);
      }
      state = finish(sum);
    }
    const std::size_t count = (length + kBlock - 1) / kBlock;
    if (count == 0) return state;
    Wide sum;
    for (std::size_t i = 0; i < count; ++i, data += kBlock) {
      const std::size_t taken = std::min(length, kBlock);
      length -= taken;
      __m128i block = reversed(taken == kBlock ? load(data) : load_partial(data, taken));
      if (i == 0) block = _mm_xor_si128(block, state);
      add(sum, block, count - i);
    }
    return finish(sum);
  }
};

/// The counter block for `counter`, after the nonce.
CORVANE_AES_INLINE __m128i counter_block(__m128i nonce, std::uint32_t counter) {
  return _mm_insert_epi32(nonce, static_cast<int>(__builtin_bswap32(counter)), 3);
}

/// Zeroes what follows the first `length` bytes of the block at `at`.
CORVANE_AES_INLINE void clear_after(std::uint8_t* at, std::size_t length) {
  static constexpr auto kMask = [] {
    std::array<std::uint8_t, 2 * kBlock> mask{};
    std::fill_n(mask.begin(), kBlock, 0xff);
    return mask;
  }();
  store(at, _mm_and_si128(load(at), load(kMask.data() + kBlock - length)));
}

CORVANE_AES_INLINE __m128i load_nonce(const std::uint8_t* nonce) {
  Block block{};
  std::memcpy(block.data(), nonce, Aes128Gcm::kNonceLen);
  return load(block.data());
}

/// The first counter that encrypts data; the one before masks the tag.
constexpr std::uint32_t kFirstCounter = 2;

// The 256-bit copy holds two blocks in a register, one to each half, on which VAES and VPCLMULQDQ
// work apart: sixteen blocks are encrypted in eight registers while sixteen are hashed in eight
// more, against powers of H kept in pairs; and the rest, with a short packet's AAD, is hashed under
// one reduction in half as many multiplications as one block at a time takes.
#define CORVANE_AES_WIDE_INLINE \
  __attribute__((target("vaes,vpclmulqdq,avx2,avx,aes,pclmul,sse4.1,ssse3"), always_inline)) inline
#define CORVANE_AES_WIDE_TARGET \
  __attribute__((target("vaes,vpclmulqdq,avx2,avx,aes,pclmul,sse4.1,ssse3")))

constexpr std::size_t kPair = 2 * kBlock;               // the bytes of a 256-bit register
constexpr std::size_t kWidePairs = 8;                   // registers encrypted, or hashed, at once
constexpr std::size_t kWideGroup = kWidePairs * kPair;  // the bytes that they take
constexpr std::size_t kHighestPower = 17;               // as `Aes128Gcm::kHighestPower`
using DescendingPowers = std::array<std::array<std::uint8_t, kBlock>, kHighestPower + 1>;

// The shortest packets that the 256-bit copy takes. Up to four blocks sealed, or three opened, the
// AVX copy measured as fast or faster: its set-up is shorter, and a few blocks' rounds take as
// long in either.
constexpr std::size_t kWideSealFrom = 4 * kBlock + 1;
constexpr std::size_t kWideOpenFrom = 3 * kBlock + 1;

CORVANE_AES_WIDE_INLINE __m256i load_pair(const std::uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

/// Each half's halves XORed.
CORVANE_AES_WIDE_INLINE __m256i folded_pair(__m256i value) {
  return _mm256_xor_si256(value, _mm256_shuffle_epi32(value, 0x4e));
}

/// Unreduced products in both halves, which are summed when they are reduced.
struct WideSum {
  CORVANE_AES_WIDE_INLINE WideSum() : low(_mm256_setzero_si256()), middle(low), high(low) {}

  __m256i low;
  __m256i middle;
  __m256i high;
};

CORVANE_AES_WIDE_INLINE __m128i halves_added(__m256i value) {
  return _mm_xor_si128(_mm256_castsi256_si128(value), _mm256_extracti128_si256(value, 1));
}

/// Multiplies blocks two at a time, as `Hasher` does one at a time.
struct PairHasher {
  const DescendingPowers& powers;
  const DescendingPowers& folded_powers;

  /// Adds the two blocks of `blocks` times H^exponent and H^(exponent - 1), H^0 standing for
  /// zero, to `sum`.
  CORVANE_AES_WIDE_INLINE void add(WideSum& sum, __m256i blocks, std::size_t exponent) const {
    const std::size_t index = kHighestPower - exponent;
    const __m256i power = load_pair(powers[index].data());
    sum.low = _mm256_xor_si256(sum.low, _mm256_clmulepi64_epi128(blocks, power, 0x00));
    sum.high = _mm256_xor_si256(sum.high, _mm256_clmulepi64_epi128(blocks, power, 0x11));
    sum.middle = _mm256_xor_si256(
        sum.middle, _mm256_clmulepi64_epi128(folded_pair(blocks),
                                             load_pair(folded_powers[index].data()), 0x00));
    // Each product is added as it comes: the compiler would otherwise keep them all, to add in a
    // tree, and with the rounds' registers they do not fit.
    asm("" : "+x"(sum.low), "+x"(sum.middle), "+x"(sum.high));
  }

  CORVANE_AES_WIDE_INLINE static __m128i finish(const WideSum& sum) {
    Wide halves;
    halves.low = halves_added(sum.low);
    halves.middle = halves_added(sum.middle);
    halves.high = halves_added(sum.high);
    return Hasher::finish(halves);
  }
};

/// Seals or opens as `Aes128Gcm` does, sixteen blocks at a time; for packets from
/// `kWideSealFrom` or `kWideOpenFrom` bytes on, on processors with VAES, VPCLMULQDQ and AVX2.
CORVANE_AES_WIDE_TARGET void seal_wide(const KeyBytes& round_keys, const Hasher& hasher,
                                       const PairHasher& pair_hasher, std::uint8_t* out,
                                       const std::uint8_t* plaintext, std::size_t length,
                                       const std::uint8_t* nonce, const std::uint8_t* aad,
                                       std::size_t aad_length);
/// As `seal_wide` in place, of the plaintext at `out` but for `pieces`, as
/// `Aes128Gcm::seal_gathered` takes them.
CORVANE_AES_WIDE_TARGET void seal_wide_gathered(const KeyBytes& round_keys, const Hasher& hasher,
                                                const PairHasher& pair_hasher, std::uint8_t* out,
                                                std::size_t length,
                                                std::span<const Aes128Gcm::Gathered> pieces,
                                                const std::uint8_t* nonce, const std::uint8_t* aad,
                                                std::size_t aad_length);
CORVANE_AES_WIDE_TARGET bool open_wide(const KeyBytes& round_keys, const Hasher& hasher,
                                       const PairHasher& pair_hasher, std::uint8_t* out,
                                       const std::uint8_t* sealed, std::size_t length,
                                       const std::uint8_t* nonce, const std::uint8_t* aad,
                                       std::size_t aad_length);

}  // namespace corvane::crypto::aes_gcm

#endif
