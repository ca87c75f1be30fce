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

/// Where each register of a group is read from, where they do not follow one another.
struct PairSources {
  const std::uint8_t* at[kWidePairs];
};

CORVANE_AES_WIDE_INLINE __m256i load_in(const std::uint8_t* in, std::size_t i) {
  return load_pair(in + i * kPair);
}

CORVANE_AES_WIDE_INLINE __m256i load_in(const PairSources& in, std::size_t i) {
  return load_pair(in.at[i]);
}

/// As `crypt`, two blocks to a register: the key stream's `N` registers from `counter`, XORed with
/// `in` (bytes that follow one another, or `PairSources`) into `out`; with `kHash`, the sixteen
/// blocks at `hashed` are hashed into `state` meanwhile.
template <std::size_t N, bool kHash, typename In>
CORVANE_AES_WIDE_INLINE __m128i crypt_wide(const WideKeys& keys, const PairHasher& hasher,
                                           __m128i nonce, std::uint32_t counter, std::uint8_t* out,
                                           const In& in, const std::uint8_t* hashed,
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
               _mm256_aesenclast_epi128(blocks[i], _mm256_xor_si256(keys.at[10], load_in(in, i))));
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

/// A plaintext that lies in one place.
struct Contiguous {
  static constexpr bool kSplits = false;  // `group` is never null

  const std::uint8_t* plaintext;

  /// The group of sixteen blocks at `at`.
  CORVANE_AES_WIDE_INLINE const std::uint8_t* group(std::size_t at) const { return plaintext + at; }
  /// Copies the `length` bytes at `at`, fewer than a group's, to `tail`.
  CORVANE_AES_WIDE_INLINE void rest(std::uint8_t* tail, std::size_t at, std::size_t length) const {
    copy_pairs_in(tail, plaintext + at, length);
  }
  /// Nothing: a contiguous plaintext is the caller's to have at hand.
  CORVANE_AES_WIDE_INLINE void prefetch() const {}
};

/// Copies `length` bytes; up to a register's, in two loads and two stores that may overlap, as the
/// library would after a call.
CORVANE_AES_WIDE_INLINE void copy_short(std::uint8_t* to, const std::uint8_t* from,
                                        std::size_t length) {
  if (length > kPair) {
    std::memcpy(to, from, length);
  } else if (length >= kBlock) {
    const __m128i first = load(from);
    const __m128i last = load(from + length - kBlock);
    store(to, first);
    store(to + length - kBlock, last);
  } else if (length >= 8) {
    const auto first = load_word<std::uint64_t>(from);
    const auto last = load_word<std::uint64_t>(from + length - 8);
    store_word<std::uint64_t>(to, first);
    store_word<std::uint64_t>(to + length - 8, last);
  } else if (length >= 4) {
    const auto first = load_word<std::uint32_t>(from);
    const auto last = load_word<std::uint32_t>(from + length - 4);
    store_word<std::uint32_t>(to, first);
    store_word<std::uint32_t>(to + length - 4, last);
  } else if (length > 0) {
    const std::uint8_t first = from[0];
    const std::uint8_t middle = from[length / 2];
    const std::uint8_t last = from[length - 1];
    to[0] = first;
    to[length / 2] = middle;
    to[length - 1] = last;
  }
}

constexpr std::size_t kLine = 64;  // the bytes of a cache line

/// Asks for the line at `at`, to be written: PREFETCHW, which every processor with VAES has. The
/// compiler writes it only for a target that names the instruction, which the rest need not.
CORVANE_AES_WIDE_INLINE void prefetch_to_write(const std::uint8_t* at) {
  asm volatile("prefetchw %0" : : "m"(*at));
}

/// A plaintext in place at `out` but for the pieces that lie elsewhere. A register's bytes that lie
/// within one piece, or between pieces, are read where they lie; those of one that a piece starts
/// or ends within are put together in the stage, from where the cipher reads them while they are
/// still in the nearest cache.
struct Gathered {
  using Piece = Aes128Gcm::Gathered;

  static constexpr bool kSplits = true;  // `group` may be null, and then `pairs` tells

  const std::uint8_t* out;
  const Piece* next;  // the first piece that may reach past the groups taken
  const Piece* end;
  std::size_t length;  // of the plaintext

  /// Where the group at `at` lies, if it lies together; null where a piece starts or ends in it.
  CORVANE_AES_WIDE_INLINE const std::uint8_t* group(std::size_t at) {
    return within(next, at, kWideGroup);
  }
  /// Where each register of the group at `at` lies, after `group` gave null; those that it puts
  /// together go to their places in `stage`, a group's room.
  CORVANE_AES_WIDE_INLINE PairSources pairs(std::size_t at, std::uint8_t* stage) const {
    PairSources sources;
    const Piece* piece = next;
#pragma GCC unroll 8
    for (std::size_t i = 0; i < kWidePairs; ++i) {
      const std::size_t from = at + i * kPair;
      sources.at[i] = within(piece, from, kPair);
      if (sources.at[i] == nullptr) {
        copy(stage + i * kPair, piece, from, kPair);
        sources.at[i] = stage + i * kPair;
      }
    }
    return sources;
  }
  CORVANE_AES_WIDE_INLINE void rest(std::uint8_t* tail, std::size_t at, std::size_t length) const {
    const Piece* piece = next;
    if (const std::uint8_t* from = within(piece, at, length)) {
      copy_pairs_in(tail, from, length);
    } else {
      copy(tail, piece, at, length);
    }
  }
  /// Asks at once for every line of the pieces, and for the output's lines to write: the cipher
  /// alone, a group at a time, keeps too few of them in flight to keep the memory busy. (The copy
  /// that this spares took the output's lines in bulk; without asking for them, sealing in a
  /// train measured slower than copying first.)
  CORVANE_AES_WIDE_INLINE void prefetch() const {
    const std::size_t sealed = length + Aes128Gcm::kTagLen;
    for (std::size_t at = 0; at < sealed; at += kLine) prefetch_to_write(out + at);
    prefetch_to_write(out + sealed - 1);
    for (const Piece* piece = next; piece != end; ++piece) {
      for (std::size_t at = 0; at < piece->length; at += kLine) {
        _mm_prefetch(reinterpret_cast<const char*>(piece->source + at), _MM_HINT_T0);
      }
      // The last line, where the piece does not start on one.
      if (piece->length > 0) {
        _mm_prefetch(reinterpret_cast<const char*>(piece->source + piece->length - 1), _MM_HINT_T0);
      }
    }
  }

  /// Moves `piece` past the pieces that end before `at`.
  CORVANE_AES_WIDE_INLINE void skip(const Piece*& piece, std::size_t at) const {
    while (piece != end && piece->offset + piece->length <= at) ++piece;
  }
  /// Where the `length` bytes of the plaintext at `at` lie, if they lie together; null where a
  /// piece starts or ends among them. Moves `piece` on as `skip` does.
  CORVANE_AES_WIDE_INLINE const std::uint8_t* within(const Piece*& piece, std::size_t at,
                                                     std::size_t length) const {
    skip(piece, at);
    if (piece == end || piece->offset >= at + length) return out + at;
    if (piece->offset <= at && piece->offset + piece->length - at >= length) {
      return piece->source + (at - piece->offset);
    }
    return nullptr;
  }
  /// Copies the `length` bytes of the plaintext at `at` to `to`, from `piece` on.
  CORVANE_AES_WIDE_INLINE void copy(std::uint8_t* to, const Piece* piece, std::size_t at,
                                    std::size_t length) const {
    for (const std::size_t stop = at + length; at < stop;) {
      skip(piece, at);
      const std::uint8_t* from = out + at;
      std::size_t taken = 0;
      if (piece != end && piece->offset <= at) {  // within `piece`
        from = piece->source + (at - piece->offset);
        taken = std::min(piece->offset + piece->length, stop) - at;
      } else {  // in place up to it
        taken = (piece == end ? stop : std::min(piece->offset, stop)) - at;
      }
      copy_short(to, from, taken);
      to += taken;
      at += taken;
    }
  }
};

/// As `crypt_wide` of a whole group, the plaintext's at `at`, read from where `source` says.
template <bool kHash, typename Source>
CORVANE_AES_WIDE_INLINE __m128i crypt_group(const WideKeys& keys, const PairHasher& hasher,
                                            __m128i nonce, std::uint32_t counter, std::uint8_t* out,
                                            Source& source, std::size_t at, std::uint8_t* stage,
                                            const std::uint8_t* hashed, __m128i state) {
  if constexpr (Source::kSplits) {
    if (const std::uint8_t* in = source.group(at)) {
      return crypt_wide<kWidePairs, kHash>(keys, hasher, nonce, counter, out, in, hashed, state);
    }
    return crypt_wide<kWidePairs, kHash>(keys, hasher, nonce, counter, out, source.pairs(at, stage),
                                         hashed, state);
  } else {
    return crypt_wide<kWidePairs, kHash>(keys, hasher, nonce, counter, out, source.group(at),
                                         hashed, state);
  }
}

// As `seal_with` and `open_with`, in groups of sixteen blocks, each read from where `source` says.
template <typename Source>
CORVANE_AES_WIDE_INLINE void seal_wide_from(const KeyBytes& round_keys, const Hasher& hasher,
                                            const PairHasher& pair_hasher, std::uint8_t* out,
                                            Source source, std::size_t length,
                                            const std::uint8_t* nonce, const std::uint8_t* aad,
                                            std::size_t aad_length) {
  WidePacket packet(round_keys, hasher, length, nonce, aad, aad_length);
  auto& [keys, counter, tag_mask, groups, rest, count, aad_last, state] = packet;
  std::uint32_t next = kFirstCounter;
  // Only the first `rest` bytes are read back: the blocks after them are encrypted unused, and
  // what follows the data in its last block is cleared before it is hashed.
  alignas(32) std::uint8_t tail[kWideGroup];
  alignas(32) std::uint8_t stage[Source::kSplits ? kWideGroup : 1];  // for `crypt_group`
  source.prefetch();
  source.rest(tail, groups * kWideGroup, rest);
  if (groups > 0) {
    // Each group's ciphertext is hashed while the next is encrypted, the last with the rest.
    crypt_group<false>(keys, pair_hasher, counter, next, out, source, 0, stage, nullptr, state);
    for (std::size_t group = 1; group < groups; ++group) {
      next += 2 * kWidePairs;
      const std::size_t at = group * kWideGroup;
      state = crypt_group<true>(keys, pair_hasher, counter, next, out + at, source, at, stage,
                                out + at - kWideGroup, state);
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

}  // namespace

CORVANE_AES_WIDE_TARGET void seal_wide(const KeyBytes& round_keys, const Hasher& hasher,
                                       const PairHasher& pair_hasher, std::uint8_t* out,
                                       const std::uint8_t* plaintext, std::size_t length,
                                       const std::uint8_t* nonce, const std::uint8_t* aad,
                                       std::size_t aad_length) {
  seal_wide_from(round_keys, hasher, pair_hasher, out, Contiguous{plaintext}, length, nonce, aad,
                 aad_length);
}

CORVANE_AES_WIDE_TARGET void seal_wide_gathered(const KeyBytes& round_keys, const Hasher& hasher,
                                                const PairHasher& pair_hasher, std::uint8_t* out,
                                                std::size_t length,
                                                std::span<const Aes128Gcm::Gathered> pieces,
                                                const std::uint8_t* nonce, const std::uint8_t* aad,
                                                std::size_t aad_length) {
  seal_wide_from(round_keys, hasher, pair_hasher, out,
                 Gathered{out, pieces.data(), pieces.data() + pieces.size(), length}, length, nonce,
                 aad, aad_length);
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
