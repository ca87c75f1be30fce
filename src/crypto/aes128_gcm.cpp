#include "crypto/aes128_gcm.h"

#if defined(CORVANE_HAS_AES128_GCM)

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "crypto/secret.h"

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
// third copy, further down, takes two blocks to an instruction.
#define CORVANE_AES_INLINE __attribute__((target("aes,pclmul,sse4.1,ssse3"), always_inline)) inline
#define CORVANE_AES_VEX_TARGET __attribute__((target("avx,aes,pclmul,sse4.1,ssse3")))

namespace corvane::crypto {
namespace {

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

/// The key stream's `N` blocks from `counter`, XORed with `in` into `out`. With `kHash`, the eight
/// blocks at `hashed` are hashed into `state` meanwhile, between the rounds: the multiplier and the
/// AES unit then work at once. `hashed` may be `in` (the ciphertext when opening) or blocks that
/// were written before (when sealing).
template <std::size_t N, bool kHash>
CORVANE_AES_INLINE __m128i crypt(const RoundKeys& keys, const Hasher& hasher, __m128i nonce,
                                 std::uint32_t counter, std::uint8_t* out, const std::uint8_t* in,
                                 const std::uint8_t* hashed, __m128i state) {
  static_assert(N <= kWide);
  __m128i blocks[N];
  if ((counter & 0xff) <= 0xff - (N - 1)) {
    // No carry out of the counter's last byte, to which alone the steps are added.
    const __m128i first = counter_block(nonce, counter);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
      blocks[i] = _mm_xor_si128(
          _mm_add_epi32(first, _mm_set_epi32(static_cast<int>(i << 24), 0, 0, 0)), keys.at[0]);
    }
  } else {
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
      blocks[i] =
          _mm_xor_si128(counter_block(nonce, counter + static_cast<std::uint32_t>(i)), keys.at[0]);
    }
  }
  Wide sum;
#pragma GCC unroll 9
  for (std::size_t round = 1; round < 10; ++round) {
#pragma GCC unroll 8
    for (__m128i& block : blocks) block = _mm_aesenc_si128(block, keys.at[round]);
    if constexpr (kHash) {
      // The first block, which takes the state, last: the previous reduction has longest to end.
      if (round <= kWide) {
        const std::size_t i = round % kWide;
        __m128i block = reversed(load(hashed + i * kBlock));
        if (i == 0) block = _mm_xor_si128(block, state);
        hasher.add(sum, block, kWide - i);
      }
    }
  }
#pragma GCC unroll 8
  for (std::size_t i = 0; i < N; ++i) {
    store(out + i * kBlock,
          _mm_xor_si128(_mm_aesenclast_si128(blocks[i], keys.at[10]), load(in + i * kBlock)));
  }
  if constexpr (kHash) return Hasher::finish(sum);
  return state;
}

/// The last blocks, at most eight, zero-padded; a short packet's few take a narrower pass.
CORVANE_AES_INLINE void crypt_tail(const RoundKeys& keys, const Hasher& hasher, __m128i nonce,
                                   std::uint32_t counter, std::uint8_t* tail, std::size_t count) {
  if (count <= 2) {
    crypt<2, false>(keys, hasher, nonce, counter, tail, tail, nullptr, _mm_setzero_si128());
  } else if (count <= 4) {
    crypt<4, false>(keys, hasher, nonce, counter, tail, tail, nullptr, _mm_setzero_si128());
  } else {
    crypt<kWide, false>(keys, hasher, nonce, counter, tail, tail, nullptr, _mm_setzero_si128());
  }
}

/// Hashes into `state`, with one reduction, what is left: the AAD unless it was hashed before
/// (`aad` null), the `count` blocks of `tail` and then the lengths. Together they take at most
/// `kPowers` blocks.
CORVANE_AES_INLINE __m128i hash_rest(const Hasher& hasher, __m128i state, const std::uint8_t* aad,
                                     std::size_t aad_length, const std::uint8_t* tail,
                                     std::size_t count, std::size_t length) {
  // The lengths in bits, big-endian, in the byte-reversed order.
  const __m128i lengths =
      _mm_set_epi64x(static_cast<long long>(aad_length * 8), static_cast<long long>(length * 8));
  std::size_t exponent = count + 1 + (aad == nullptr ? 0 : (aad_length + kBlock - 1) / kBlock);
  Wide sum;
  // The state goes into the first block, and then is spent.
  for (std::size_t left = aad == nullptr ? 0 : aad_length; left > 0; aad += kBlock) {
    const std::size_t taken = std::min(left, kBlock);
    left -= taken;
    const __m128i block = reversed(taken == kBlock ? load(aad) : load_partial(aad, taken));
    hasher.add(sum, _mm_xor_si128(block, state), exponent--);
    state = _mm_setzero_si128();
  }
  for (std::size_t i = 0; i < count; ++i) {
    hasher.add(sum, _mm_xor_si128(reversed(load(tail + i * kBlock)), state), exponent--);
    state = _mm_setzero_si128();
  }
  hasher.add(sum, _mm_xor_si128(lengths, state), 1);
  return Hasher::finish(sum);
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

/// What both directions work out first for a packet of `length` bytes: the keys, the counter and
/// the tag's mask; how many whole groups of blocks it has and what is left; and the hash of the
/// AAD, unless a short packet's AAD is hashed with its blocks, under one reduction.
struct Packet {
  CORVANE_AES_INLINE Packet(const KeyBytes& round_keys, const Hasher& hasher, std::size_t length,
                            const std::uint8_t* nonce, const std::uint8_t* aad,
                            std::size_t aad_length)
      : keys(load_keys(round_keys)),
        counter(load_nonce(nonce)),
        tag_mask(encrypt(keys, counter_block(counter, kFirstCounter - 1))),
        groups(length / (kWide * kBlock)),
        rest(length % (kWide * kBlock)),
        count((rest + kBlock - 1) / kBlock),
        aad_last(groups == 0 && (aad_length + kBlock - 1) / kBlock + count < kPowers),
        state(aad_last ? _mm_setzero_si128()
                       : hasher.blocks(_mm_setzero_si128(), aad, aad_length)) {}

  const RoundKeys keys;
  const __m128i counter;
  const __m128i tag_mask;
  const std::size_t groups;
  const std::size_t rest;   // bytes after the whole groups
  const std::size_t count;  // blocks that they take
  const bool aad_last;
  __m128i state;
};

// Both directions take the data in groups of eight blocks, each encrypted while a group is hashed,
// and then the rest through a zero-padded block buffer, hashed with the lengths.
CORVANE_AES_INLINE void seal_with(const KeyBytes& round_keys, const Hasher& hasher,
                                  std::uint8_t* out, const std::uint8_t* plaintext,
                                  std::size_t length, const std::uint8_t* nonce,
                                  const std::uint8_t* aad, std::size_t aad_length) {
  Packet packet(round_keys, hasher, length, nonce, aad, aad_length);
  auto& [keys, counter, tag_mask, groups, rest, count, aad_last, state] = packet;
  std::uint32_t next = kFirstCounter;
  alignas(16) std::uint8_t tail[kWide * kBlock] = {};
  copy_in<kWide>(tail, plaintext + groups * kWide * kBlock, rest);
  if (groups > 0) {
    // Each group's ciphertext is hashed while the next is encrypted, the last with the rest.
    crypt<kWide, false>(keys, hasher, counter, next, out, plaintext, nullptr, state);
    for (std::size_t group = 1; group < groups; ++group) {
      next += kWide;
      const std::size_t at = group * kWide * kBlock;
      state = crypt<kWide, true>(keys, hasher, counter, next, out + at, plaintext + at,
                                 out + at - kWide * kBlock, state);
    }
    next += kWide;
    state = crypt<kWide, true>(keys, hasher, counter, next, tail, tail,
                               out + (groups - 1) * kWide * kBlock, state);
  } else if (count > 0) {
    crypt_tail(keys, hasher, counter, next, tail, count);
  }
  if (count > 0) clear_after(tail + (count - 1) * kBlock, rest - (count - 1) * kBlock);
  state = hash_rest(hasher, state, aad_last ? aad : nullptr, aad_length, tail, count, length);
  copy_out<kWide>(out + groups * kWide * kBlock, tail, rest);
  store(out + length, _mm_xor_si128(reversed(state), tag_mask));
}

CORVANE_AES_INLINE bool open_with(const KeyBytes& round_keys, const Hasher& hasher,
                                  std::uint8_t* out, const std::uint8_t* sealed, std::size_t length,
                                  const std::uint8_t* nonce, const std::uint8_t* aad,
                                  std::size_t aad_length) {
  Packet packet(round_keys, hasher, length, nonce, aad, aad_length);
  auto& [keys, counter, tag_mask, groups, rest, count, aad_last, state] = packet;
  std::uint32_t next = kFirstCounter;
  for (std::size_t group = 0; group < groups; ++group, next += kWide) {
    const std::size_t at = group * kWide * kBlock;
    state =
        crypt<kWide, true>(keys, hasher, counter, next, out + at, sealed + at, sealed + at, state);
  }
  alignas(16) std::uint8_t tail[kWide * kBlock] = {};
  copy_in<kWide>(tail, sealed + groups * kWide * kBlock, rest);
  state = hash_rest(hasher, state, aad_last ? aad : nullptr, aad_length, tail, count, length);
  const __m128i difference =
      _mm_xor_si128(_mm_xor_si128(reversed(state), tag_mask), load(sealed + length));
  if (count > 0) {
    crypt_tail(keys, hasher, counter, next, tail, count);
    copy_out<kWide>(out + groups * kWide * kBlock, tail, rest);
  }
  return _mm_testz_si128(difference, difference) != 0;
}

CORVANE_AES_TARGET void seal_legacy(const KeyBytes& round_keys, const Hasher& hasher,
                                    std::uint8_t* out, const std::uint8_t* plaintext,
                                    std::size_t length, const std::uint8_t* nonce,
                                    const std::uint8_t* aad, std::size_t aad_length) {
  seal_with(round_keys, hasher, out, plaintext, length, nonce, aad, aad_length);
}

CORVANE_AES_VEX_TARGET void seal_vex(const KeyBytes& round_keys, const Hasher& hasher,
                                     std::uint8_t* out, const std::uint8_t* plaintext,
                                     std::size_t length, const std::uint8_t* nonce,
                                     const std::uint8_t* aad, std::size_t aad_length) {
  seal_with(round_keys, hasher, out, plaintext, length, nonce, aad, aad_length);
}

CORVANE_AES_TARGET bool open_legacy(const KeyBytes& round_keys, const Hasher& hasher,
                                    std::uint8_t* out, const std::uint8_t* sealed,
                                    std::size_t length, const std::uint8_t* nonce,
                                    const std::uint8_t* aad, std::size_t aad_length) {
  return open_with(round_keys, hasher, out, sealed, length, nonce, aad, aad_length);
}

CORVANE_AES_VEX_TARGET bool open_vex(const KeyBytes& round_keys, const Hasher& hasher,
                                     std::uint8_t* out, const std::uint8_t* sealed,
                                     std::size_t length, const std::uint8_t* nonce,
                                     const std::uint8_t* aad, std::size_t aad_length) {
  return open_with(round_keys, hasher, out, sealed, length, nonce, aad, aad_length);
}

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
constexpr std::size_t kEvenPairs = 8;                   // as `Aes128Gcm::kEvenPairs`
constexpr std::size_t kOddPairs = 9;
using Pairs = std::array<std::array<std::uint8_t, 32>, kEvenPairs + kOddPairs>;

CORVANE_AES_WIDE_INLINE __m256i load_pair(const std::uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

CORVANE_AES_WIDE_INLINE void store_pair(std::uint8_t* at, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value);
}

/// Each half byte-reversed.
CORVANE_AES_WIDE_INLINE __m256i reversed_pair(__m256i value) {
  return _mm256_shuffle_epi8(value, _mm256_broadcastsi128_si256(_mm_set_epi8(
                                        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)));
}

/// Each half's halves XORed.
CORVANE_AES_WIDE_INLINE __m256i folded_pair(__m256i value) {
  return _mm256_xor_si256(value, _mm256_shuffle_epi32(value, 0x4e));
}

/// The first `length` bytes, fewer than a pair's, zero-padded to a pair.
CORVANE_AES_WIDE_INLINE __m256i load_partial_pair(const std::uint8_t* at, std::size_t length) {
  if (length > kBlock) {
    return _mm256_set_m128i(load_partial(at + kBlock, length - kBlock), load(at));
  }
  return _mm256_zextsi128_si256(length == kBlock ? load(at) : load_partial(at, length));
}

/// As `copy_in`, a pair at a time, as the pairs are loaded.
CORVANE_AES_WIDE_INLINE void copy_pairs_in(std::uint8_t* to, const std::uint8_t* from,
                                           std::size_t length) {
  const std::size_t whole = length / kPair;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < kWidePairs; ++i) {
    if (i < whole) store_pair(to + i * kPair, load_pair(from + i * kPair));
  }
  if (whole * kPair < length) {
    store_pair(to + whole * kPair, load_partial_pair(from + whole * kPair, length - whole * kPair));
  }
}

/// As `copy_out`, a pair at a time.
CORVANE_AES_WIDE_INLINE void copy_pairs_out(std::uint8_t* to, const std::uint8_t* from,
                                            std::size_t length) {
  const std::size_t whole = length / kPair;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < kWidePairs; ++i) {
    if (i < whole) store_pair(to + i * kPair, load_pair(from + i * kPair));
  }
  const std::size_t at = whole * kPair;
  if (at == length) return;
  const __m256i last = load_pair(from + at);
  if (length - at >= kBlock) {
    store(to + at, _mm256_castsi256_si128(last));
    store_partial(to + at + kBlock, _mm256_extracti128_si256(last, 1), length - at - kBlock);
  } else {
    store_partial(to + at, _mm256_castsi256_si128(last), length - at);
  }
}

/// The round keys, each in both halves.
struct WideKeys {
  __m256i at[11];

  CORVANE_AES_WIDE_INLINE explicit WideKeys(const KeyBytes& keys) {
#pragma GCC unroll 11
    for (std::size_t i = 0; i < 11; ++i) at[i] = _mm256_broadcastsi128_si256(load(keys[i].data()));
  }

  /// The lower halves, for a single block.
  CORVANE_AES_WIDE_INLINE RoundKeys narrow() const {
    RoundKeys keys;
#pragma GCC unroll 11
    for (std::size_t i = 0; i < 11; ++i) keys.at[i] = _mm256_castsi256_si128(at[i]);
    return keys;
  }
};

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
  const Pairs& powers;
  const Pairs& folded_powers;

  /// Adds the two blocks of `blocks` times the pair at `index` to `sum`.
  CORVANE_AES_WIDE_INLINE void add(WideSum& sum, __m256i blocks, std::size_t index) const {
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

/// The counter blocks of `N` registers from `counter`, two to each, whitened with the first key.
template <std::size_t N>
CORVANE_AES_WIDE_INLINE void counter_pairs(__m256i (&blocks)[N], const WideKeys& keys,
                                           __m128i nonce, std::uint32_t counter) {
  if ((counter & 0xff) <= 0xff - (2 * N - 1)) {
    // No carry out of the counter's last byte, to which alone the steps are added.
    const __m256i first = _mm256_broadcastsi128_si256(counter_block(nonce, counter));
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
      const __m256i steps = _mm256_set_epi32(static_cast<int>((2 * i + 1) << 24), 0, 0, 0,
                                             static_cast<int>((2 * i) << 24), 0, 0, 0);
      blocks[i] = _mm256_xor_si256(_mm256_add_epi32(first, steps), keys.at[0]);
    }
  } else {
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
      const auto at = static_cast<std::uint32_t>(2 * i);
      blocks[i] = _mm256_xor_si256(_mm256_set_m128i(counter_block(nonce, counter + at + 1),
                                                    counter_block(nonce, counter + at)),
                                   keys.at[0]);
    }
  }
}

/// As `crypt`, two blocks to a register: the key stream's `N` registers from `counter`, XORed with
/// `in` into `out`; with `kHash`, the sixteen blocks at `hashed` are hashed into `state` meanwhile.
template <std::size_t N, bool kHash>
CORVANE_AES_WIDE_INLINE __m128i crypt_wide(const WideKeys& keys, const PairHasher& hasher,
                                           __m128i nonce, std::uint32_t counter, std::uint8_t* out,
                                           const std::uint8_t* in, const std::uint8_t* hashed,
                                           __m128i state) {
  static_assert(N <= kWidePairs);
  __m256i blocks[N];
  counter_pairs(blocks, keys, nonce, counter);
  WideSum sum;
#pragma GCC unroll 9
  for (std::size_t round = 1; round < 10; ++round) {
#pragma GCC unroll 8
    for (__m256i& block : blocks) block = _mm256_aesenc_epi128(block, keys.at[round]);
    if constexpr (kHash) {
      // The first pair, which takes the state, last: the previous reduction has longest to end.
      if (round <= kWidePairs) {
        const std::size_t i = round % kWidePairs;
        __m256i pair = reversed_pair(load_pair(hashed + i * kPair));
        if (i == 0) pair = _mm256_xor_si256(pair, _mm256_zextsi128_si256(state));
        hasher.add(sum, pair, kWidePairs - 1 - i);
      }
    }
  }
  // The data is XORed into the last key, which spares a step after the last round.
#pragma GCC unroll 8
  for (std::size_t i = 0; i < N; ++i) {
    store_pair(out + i * kPair,
               _mm256_aesenclast_epi128(blocks[i],
                                        _mm256_xor_si256(keys.at[10], load_pair(in + i * kPair))));
  }
  if constexpr (kHash) return PairHasher::finish(sum);
  return state;
}

/// The last `count` blocks, at most sixteen, in place; with `kHash` the sixteen at `hashed` are
/// hashed into `state` meanwhile, as `crypt_wide` does. (Passes of three, five, six or seven
/// registers, while hashing, measured no faster than the next of these.)
template <bool kHash>
CORVANE_AES_WIDE_INLINE __m128i crypt_wide_tail(const WideKeys& keys, const PairHasher& hasher,
                                                __m128i nonce, std::uint32_t counter,
                                                std::uint8_t* tail, std::size_t count,
                                                const std::uint8_t* hashed, __m128i state) {
  if (count <= 2) {
    return crypt_wide<1, kHash>(keys, hasher, nonce, counter, tail, tail, hashed, state);
  }
  if (count <= 4) {
    return crypt_wide<2, kHash>(keys, hasher, nonce, counter, tail, tail, hashed, state);
  }
  if (count <= 8) {
    return crypt_wide<4, kHash>(keys, hasher, nonce, counter, tail, tail, hashed, state);
  }
  return crypt_wide<kWidePairs, kHash>(keys, hasher, nonce, counter, tail, tail, hashed, state);
}

/// The pair of powers by which two blocks are multiplied that come `exponent` and `exponent - 1`
/// blocks from the end.
CORVANE_AES_WIDE_INLINE std::size_t pair_of(std::size_t exponent) {
  return exponent % 2 == 0 ? exponent / 2 - 1 : kEvenPairs + exponent / 2;
}

/// The most blocks that `hash_rest_wide` takes with one reduction.
constexpr std::size_t kWideRest = 2 * kOddPairs - 1;

/// Hashes into `state`, with one reduction, the AAD unless it was hashed before (`aad` null), the
/// `count` blocks of `tail` and then the lengths: at most `kWideRest` blocks. The AAD's pairs are
/// its own, the last one's upper half zero if it has an odd number of blocks. The tail is read a
/// half at a time and its last pair, which takes the lengths, is put together in registers: a
/// load that spans two stores waits until both are done, and the last block, when sealing, is
/// cleared after the data in a store of its own.
CORVANE_AES_WIDE_INLINE __m128i hash_rest_wide(const PairHasher& hasher, __m128i state,
                                               const std::uint8_t* aad, std::size_t aad_length,
                                               const std::uint8_t* tail, std::size_t count,
                                               std::size_t length) {
  // The lengths in bits, big-endian, in the byte-reversed order.
  const __m128i lengths =
      _mm_set_epi64x(static_cast<long long>(aad_length * 8), static_cast<long long>(length * 8));
  const std::size_t blocks = count + 1;
  __m256i carried = _mm256_zextsi128_si256(state);
  WideSum sum;
  std::size_t exponent = blocks + (aad == nullptr ? 0 : (aad_length + kBlock - 1) / kBlock);
  for (std::size_t left = aad == nullptr ? 0 : aad_length; left > 0; aad += kPair) {
    const std::size_t taken = std::min(left, kPair);
    left -= taken;
    __m256i pair;
    if (taken == kPair) {
      pair = load_pair(aad);
    } else if (taken > kBlock) {
      pair = _mm256_set_m128i(load_partial(aad + kBlock, taken - kBlock), load(aad));
    } else {
      pair = _mm256_zextsi128_si256(taken == kBlock ? load(aad) : load_partial(aad, taken));
    }
    hasher.add(sum, _mm256_xor_si256(reversed_pair(pair), carried), pair_of(exponent));
    carried = _mm256_setzero_si256();
    exponent -= (taken + kBlock - 1) / kBlock;
  }
  const std::size_t pairs = (blocks + 1) / 2;
  const std::size_t first = pair_of(blocks);
  for (std::size_t i = 0; i + 1 < pairs; ++i) {
    const std::uint8_t* at = tail + i * kPair;
    hasher.add(sum,
               _mm256_xor_si256(
                   reversed_pair(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(at + kBlock),
                                                     reinterpret_cast<const __m128i*>(at))),
                   carried),
               first - i);
    carried = _mm256_setzero_si256();
  }
  // An even count leaves the lengths alone, with nothing in the upper half.
  const __m256i last = blocks % 2 == 0
                           ? _mm256_set_m128i(lengths, reversed(load(tail + (count - 1) * kBlock)))
                           : _mm256_zextsi128_si256(lengths);
  hasher.add(sum, _mm256_xor_si256(last, carried), first - (pairs - 1));
  return PairHasher::finish(sum);
}

// The shortest packets that the 256-bit copy takes. Up to four blocks sealed, or three opened, the
// AVX copy measured as fast or faster: its set-up is shorter, and a few blocks' rounds take as
// long in either.
constexpr std::size_t kWideSealFrom = 4 * kBlock + 1;
constexpr std::size_t kWideOpenFrom = 3 * kBlock + 1;

/// What both directions of the 256-bit copy work out first, as `Packet` does.
struct WidePacket {
  CORVANE_AES_WIDE_INLINE WidePacket(const KeyBytes& round_keys, const Hasher& hasher,
                                     std::size_t length, const std::uint8_t* nonce,
                                     const std::uint8_t* aad, std::size_t aad_length)
      : keys(round_keys),
        counter(load_nonce(nonce)),
        tag_mask(encrypt(keys.narrow(), counter_block(counter, kFirstCounter - 1))),
        groups(length / kWideGroup),
        rest(length % kWideGroup),
        count((rest + kBlock - 1) / kBlock),
        aad_last(groups == 0 && (aad_length + kBlock - 1) / kBlock + count < kWideRest),
        state(aad_last ? _mm_setzero_si128()
                       : hasher.blocks(_mm_setzero_si128(), aad, aad_length)) {}

  const WideKeys keys;
  const __m128i counter;
  const __m128i tag_mask;
  const std::size_t groups;
  const std::size_t rest;   // bytes after the whole groups
  const std::size_t count;  // blocks that they take
  const bool aad_last;
  __m128i state;
};

// As `seal_with` and `open_with`, in groups of sixteen blocks.
CORVANE_AES_WIDE_TARGET void seal_wide(const KeyBytes& round_keys, const Hasher& hasher,
                                       const PairHasher& pair_hasher, std::uint8_t* out,
                                       const std::uint8_t* plaintext, std::size_t length,
                                       const std::uint8_t* nonce, const std::uint8_t* aad,
                                       std::size_t aad_length) {
  WidePacket packet(round_keys, hasher, length, nonce, aad, aad_length);
  auto& [keys, counter, tag_mask, groups, rest, count, aad_last, state] = packet;
  std::uint32_t next = kFirstCounter;
  // Only the first `rest` bytes are read back: the blocks after them are encrypted unused, and
  // what follows the data in its last block is cleared before it is hashed.
  alignas(32) std::uint8_t tail[kWideGroup];
  copy_pairs_in(tail, plaintext + groups * kWideGroup, rest);
  if (groups > 0) {
    // Each group's ciphertext is hashed while the next is encrypted, the last with the rest.
    crypt_wide<kWidePairs, false>(keys, pair_hasher, counter, next, out, plaintext, nullptr, state);
    for (std::size_t group = 1; group < groups; ++group) {
      next += 2 * kWidePairs;
      const std::size_t at = group * kWideGroup;
      state = crypt_wide<kWidePairs, true>(keys, pair_hasher, counter, next, out + at,
                                           plaintext + at, out + at - kWideGroup, state);
    }
    next += 2 * kWidePairs;
    state = crypt_wide_tail<true>(keys, pair_hasher, counter, next, tail, count,
                                  out + (groups - 1) * kWideGroup, state);
  } else if (count > 0) {
    crypt_wide_tail<false>(keys, pair_hasher, counter, next, tail, count, nullptr, state);
  }
  if (count > 0) clear_after(tail + (count - 1) * kBlock, rest - (count - 1) * kBlock);
  copy_pairs_out(out + groups * kWideGroup, tail, rest);
  state =
      hash_rest_wide(pair_hasher, state, aad_last ? aad : nullptr, aad_length, tail, count, length);
  store(out + length, _mm_xor_si128(reversed(state), tag_mask));
}

CORVANE_AES_WIDE_TARGET bool open_wide(const KeyBytes& round_keys, const Hasher& hasher,
                                       const PairHasher& pair_hasher, std::uint8_t* out,
                                       const std::uint8_t* sealed, std::size_t length,
                                       const std::uint8_t* nonce, const std::uint8_t* aad,
                                       std::size_t aad_length) {
  WidePacket packet(round_keys, hasher, length, nonce, aad, aad_length);
  auto& [keys, counter, tag_mask, groups, rest, count, aad_last, state] = packet;
  std::uint32_t next = kFirstCounter;
  for (std::size_t group = 0; group < groups; ++group, next += 2 * kWidePairs) {
    const std::size_t at = group * kWideGroup;
    state = crypt_wide<kWidePairs, true>(keys, pair_hasher, counter, next, out + at, sealed + at,
                                         sealed + at, state);
  }
  // The blocks after the rest's are decrypted unused; its last block is zero-padded for the hash.
  alignas(32) std::uint8_t tail[kWideGroup];
  copy_pairs_in(tail, sealed + groups * kWideGroup, rest);
  state =
      hash_rest_wide(pair_hasher, state, aad_last ? aad : nullptr, aad_length, tail, count, length);
  const __m128i difference =
      _mm_xor_si128(_mm_xor_si128(reversed(state), tag_mask), load(sealed + length));
  if (count > 0) {
    crypt_wide_tail<false>(keys, pair_hasher, counter, next, tail, count, nullptr, state);
    copy_pairs_out(out + groups * kWideGroup, tail, rest);
  }
  return _mm_testz_si128(difference, difference) != 0;
}

}  // namespace

bool aes128_gcm_supported() {
  static const bool supported = __builtin_cpu_supports("aes") && __builtin_cpu_supports("pclmul") &&
                                __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("ssse3");
  return supported;
}

Aes128::~Aes128() { wipe({round_keys_.front().data(), sizeof(round_keys_)}); }

std::unique_ptr<Aes128> Aes128::create(std::span<const std::uint8_t, kKeyLen> key) {
  if (!aes128_gcm_supported()) return nullptr;
  std::unique_ptr<Aes128> cipher(new Aes128());
  cipher->expand(key.data());
  return cipher;
}

CORVANE_AES_TARGET void Aes128::expand(const std::uint8_t* key) {
  __m128i keys[11];
  keys[0] = load(key);
  keys[1] = expand_step(keys[0], _mm_aeskeygenassist_si128(keys[0], 0x01));
  keys[2] = expand_step(keys[1], _mm_aeskeygenassist_si128(keys[1], 0x02));
  keys[3] = expand_step(keys[2], _mm_aeskeygenassist_si128(keys[2], 0x04));
  keys[4] = expand_step(keys[3], _mm_aeskeygenassist_si128(keys[3], 0x08));
  keys[5] = expand_step(keys[4], _mm_aeskeygenassist_si128(keys[4], 0x10));
  keys[6] = expand_step(keys[5], _mm_aeskeygenassist_si128(keys[5], 0x20));
  keys[7] = expand_step(keys[6], _mm_aeskeygenassist_si128(keys[6], 0x40));
  keys[8] = expand_step(keys[7], _mm_aeskeygenassist_si128(keys[7], 0x80));
  keys[9] = expand_step(keys[8], _mm_aeskeygenassist_si128(keys[8], 0x1b));
  keys[10] = expand_step(keys[9], _mm_aeskeygenassist_si128(keys[9], 0x36));
  for (std::size_t i = 0; i < 11; ++i) store(round_keys_[i].data(), keys[i]);
}

CORVANE_AES_TARGET void Aes128::encrypt_block(const std::uint8_t* in, std::uint8_t* out) const {
  store(out, encrypt(load_keys(round_keys_), load(in)));
}

Aes128Gcm::~Aes128Gcm() {
  wipe({powers_.front().data(), sizeof(powers_)});
  wipe({folded_.front().data(), sizeof(folded_)});
  wipe({pairs_.front().data(), sizeof(pairs_)});
  wipe({folded_pairs_.front().data(), sizeof(folded_pairs_)});
}

CORVANE_AES_TARGET std::unique_ptr<Aes128Gcm> Aes128Gcm::create(
    std::span<const std::uint8_t, kKeyLen> key, Encoding encoding) {
  if (!aes128_gcm_supported()) return nullptr;
  static const bool has_avx = __builtin_cpu_supports("avx");
  static const bool has_vaes = has_avx && __builtin_cpu_supports("avx2") &&
                               __builtin_cpu_supports("vaes") &&
                               __builtin_cpu_supports("vpclmulqdq");
  if (encoding == Encoding::Best) {
    encoding = has_vaes ? Encoding::Vaes : has_avx ? Encoding::Avx : Encoding::Legacy;
  }
  if ((encoding == Encoding::Vaes && !has_vaes) || (encoding == Encoding::Avx && !has_avx)) {
    return nullptr;
  }
  std::unique_ptr<Aes128Gcm> aead(new Aes128Gcm());
  aead->encoding_ = encoding;
  aead->cipher_.expand(key.data());
  const __m128i h =
      divided_by_x(reversed(encrypt(load_keys(aead->cipher_.round_keys_), _mm_setzero_si128())));
  // H^0 stands for no power: the zero that an odd count's last register pairs with H.
  __m128i powers[2 * kOddPairs];
  powers[0] = _mm_setzero_si128();
  powers[1] = h;
  for (std::size_t i = 2; i < 2 * kOddPairs; ++i) powers[i] = multiply(powers[i - 1], h);
  for (std::size_t i = 0; i < kPowers; ++i) {
    store(aead->powers_[i].data(), powers[i + 1]);
    store(aead->folded_[i].data(), folded(powers[i + 1]));
  }
  for (std::size_t i = 0; i < kEvenPairs + kOddPairs; ++i) {
    const std::size_t higher = i < kEvenPairs ? 2 * i + 2 : 2 * (i - kEvenPairs) + 1;
    for (std::size_t half = 0; half < 2; ++half) {
      store(aead->pairs_[i].data() + half * kBlock, powers[higher - half]);
      store(aead->folded_pairs_[i].data() + half * kBlock, folded(powers[higher - half]));
    }
  }
  wipe({reinterpret_cast<std::uint8_t*>(powers), sizeof(powers)});
  return aead;
}

std::unique_ptr<Aes128Gcm> Aes128Gcm::clone() const {
  std::unique_ptr<Aes128Gcm> copy(new Aes128Gcm());
  copy->cipher_.round_keys_ = cipher_.round_keys_;
  copy->powers_ = powers_;
  copy->folded_ = folded_;
  copy->pairs_ = pairs_;
  copy->folded_pairs_ = folded_pairs_;
  copy->encoding_ = encoding_;
  return copy;
}

void Aes128Gcm::seal(std::uint8_t* out, const std::uint8_t* plaintext, std::size_t length,
                     const std::uint8_t* nonce, const std::uint8_t* aad,
                     std::size_t aad_length) const {
  const Hasher hasher{powers_, folded_};
  if (encoding_ == Encoding::Vaes && length >= kWideSealFrom) {
    seal_wide(cipher_.round_keys_, hasher, PairHasher{pairs_, folded_pairs_}, out, plaintext,
              length, nonce, aad, aad_length);
    return;
  }
  (encoding_ == Encoding::Legacy ? seal_legacy : seal_vex)(
      cipher_.round_keys_, hasher, out, plaintext, length, nonce, aad, aad_length);
}

bool Aes128Gcm::open(std::uint8_t* out, const std::uint8_t* sealed, std::size_t length,
                     const std::uint8_t* nonce, const std::uint8_t* aad,
                     std::size_t aad_length) const {
  if (length < kTagLen) return false;
  const Hasher hasher{powers_, folded_};
  if (encoding_ == Encoding::Vaes && length - kTagLen >= kWideOpenFrom) {
    return open_wide(cipher_.round_keys_, hasher, PairHasher{pairs_, folded_pairs_}, out, sealed,
                     length - kTagLen, nonce, aad, aad_length);
  }
  return (encoding_ == Encoding::Legacy ? open_legacy : open_vex)(
      cipher_.round_keys_, hasher, out, sealed, length - kTagLen, nonce, aad, aad_length);
}

}  // namespace corvane::crypto

#endif
