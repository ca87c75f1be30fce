// The copy of AES-128-GCM that takes two blocks to an instruction, in 256-bit registers.
#include "crypto/aes128_gcm_core.h"

#if defined(CORVANE_HAS_AES128_GCM)

namespace corvane::crypto::aes_gcm {
namespace {

CORVANE_AES_WIDE_INLINE void store_pair(std::uint8_t* at, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value);
}

/// Each half byte-reversed.
CORVANE_AES_WIDE_INLINE __m256i reversed_pair(__m256i value) {
  return _mm256_shuffle_epi8(value, _mm256_broadcastsi128_si256(_mm_set_epi8(
                                        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)));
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
        hasher.add(sum, pair, 2 * (kWidePairs - i));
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

/// The most blocks that `hash_rest_wide` takes with one reduction.
constexpr std::size_t kWideRest = kHighestPower;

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
    hasher.add(sum, _mm256_xor_si256(reversed_pair(pair), carried), exponent);
    carried = _mm256_setzero_si256();
    exponent -= (taken + kBlock - 1) / kBlock;
  }
  const std::size_t pairs = (blocks + 1) / 2;
  for (std::size_t i = 0; i + 1 < pairs; ++i) {
    const std::uint8_t* at = tail + i * kPair;
    hasher.add(sum,
               _mm256_xor_si256(
                   reversed_pair(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(at + kBlock),
                                                     reinterpret_cast<const __m128i*>(at))),
                   carried),
               blocks - 2 * i);
    carried = _mm256_setzero_si256();
  }
  // An even count leaves the lengths alone, with nothing in the upper half.
  const __m256i last = blocks % 2 == 0
                           ? _mm256_set_m128i(lengths, reversed(load(tail + (count - 1) * kBlock)))
                           : _mm256_zextsi128_si256(lengths);
  hasher.add(sum, _mm256_xor_si256(last, carried), blocks - 2 * (pairs - 1));
  return PairHasher::finish(sum);
}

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

}  // namespace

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

}  // namespace corvane::crypto::aes_gcm

#endif
