#include "crypto/aes128_gcm.h"

#if defined(CORVANE_HAS_AES128_GCM)

#include <cstring>
#include <memory>
#include <new>

#include "crypto/aes128_gcm_core.h"
#include "crypto/secret.h"

namespace corvane::crypto::aes_gcm {
namespace {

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

}  // namespace
}  // namespace corvane::crypto::aes_gcm

namespace corvane::crypto {

// The functions below name the pieces above in their own scope: the folder is compiled as one
// unit, where a using-directive here would reach the files after this one.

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
  using namespace aes_gcm;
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
  using namespace aes_gcm;
  store(out, encrypt(load_keys(round_keys_), load(in)));
}

void Aes128Gcm::PowerPairs::wipe() {
  crypto::wipe({powers.front().data(), sizeof(powers)});
  crypto::wipe({folded.front().data(), sizeof(folded)});
}

Aes128Gcm::~Aes128Gcm() {
  wipe({powers_.front().data(), sizeof(powers_)});
  wipe({folded_.front().data(), sizeof(folded_)});
  if (PowerPairs* pairs = pairs_.load(std::memory_order_acquire)) {
    pairs->wipe();
    delete pairs;
  }
}

CORVANE_AES_TARGET std::unique_ptr<Aes128Gcm> Aes128Gcm::create(
    std::span<const std::uint8_t, kKeyLen> key, Encoding encoding) {
  using namespace aes_gcm;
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
  __m128i power = h;
  for (std::size_t i = 0; i < kPowers; ++i) {
    if (i > 0) power = multiply(power, h);
    store(aead->powers_[i].data(), power);
    store(aead->folded_[i].data(), folded(power));
  }
  wipe({reinterpret_cast<std::uint8_t*>(&power), sizeof(power)});
  return aead;
}

CORVANE_AES_TARGET const Aes128Gcm::PowerPairs* Aes128Gcm::make_power_pairs() const {
  using namespace aes_gcm;
  std::unique_ptr<PowerPairs> pairs(new (std::nothrow) PowerPairs);
  if (!pairs) return nullptr;
  const __m128i h = load(powers_[0].data());
  // H^0 stands for no power: the zero that an odd count's last register pairs with H.
  __m128i power = _mm_setzero_si128();
  for (std::size_t exponent = 0; exponent <= kHighestPower; ++exponent) {
    if (exponent == 1) power = h;
    if (exponent > 1) power = multiply(power, h);
    store(pairs->powers[kHighestPower - exponent].data(), power);
    store(pairs->folded[kHighestPower - exponent].data(), folded(power));
  }
  wipe({reinterpret_cast<std::uint8_t*>(&power), sizeof(power)});
  // Threads that sealed their first long packets at once made the same pairs: one keeps its own.
  PowerPairs* kept = nullptr;
  if (pairs_.compare_exchange_strong(kept, pairs.get(), std::memory_order_acq_rel,
                                     std::memory_order_acquire)) {
    return pairs.release();
  }
  pairs->wipe();
  return kept;
}

std::unique_ptr<Aes128Gcm> Aes128Gcm::clone() const {
  std::unique_ptr<Aes128Gcm> copy(new Aes128Gcm());
  copy->cipher_.round_keys_ = cipher_.round_keys_;
  copy->powers_ = powers_;
  copy->folded_ = folded_;
  copy->encoding_ = encoding_;
  return copy;
}

void Aes128Gcm::seal(std::uint8_t* out, const std::uint8_t* plaintext, std::size_t length,
                     const std::uint8_t* nonce, const std::uint8_t* aad,
                     std::size_t aad_length) const {
  using namespace aes_gcm;
  const Hasher hasher{powers_, folded_};
  if (encoding_ == Encoding::Vaes && length >= kWideSealFrom) {
    if (const PowerPairs* pairs = power_pairs()) {
      seal_wide(cipher_.round_keys_, hasher, PairHasher{pairs->powers, pairs->folded}, out,
                plaintext, length, nonce, aad, aad_length);
      return;
    }
  }
  // Short packets, and long ones where there was no memory for the pairs: `Vaes` implies `Avx`.
  (encoding_ == Encoding::Legacy ? seal_legacy : seal_vex)(
      cipher_.round_keys_, hasher, out, plaintext, length, nonce, aad, aad_length);
}

void Aes128Gcm::seal_gathered(std::uint8_t* out, std::size_t length,
                              std::span<const Gathered> pieces, const std::uint8_t* nonce,
                              const std::uint8_t* aad, std::size_t aad_length) const {
  using namespace aes_gcm;
  if (encoding_ == Encoding::Vaes && length >= kWideSealFrom) {
    if (const PowerPairs* pairs = power_pairs()) {
      seal_wide_gathered(cipher_.round_keys_, Hasher{powers_, folded_},
                         PairHasher{pairs->powers, pairs->folded}, out, length, pieces, nonce, aad,
                         aad_length);
      return;
    }
  }
  for (const Gathered& piece : pieces) {
    if (piece.length > 0) std::memcpy(out + piece.offset, piece.source, piece.length);
  }
  seal(out, out, length, nonce, aad, aad_length);
}

bool Aes128Gcm::open(std::uint8_t* out, const std::uint8_t* sealed, std::size_t length,
                     const std::uint8_t* nonce, const std::uint8_t* aad,
                     std::size_t aad_length) const {
  using namespace aes_gcm;
  if (length < kTagLen) return false;
  const Hasher hasher{powers_, folded_};
  if (encoding_ == Encoding::Vaes && length - kTagLen >= kWideOpenFrom) {
    if (const PowerPairs* pairs = power_pairs()) {
      return open_wide(cipher_.round_keys_, hasher, PairHasher{pairs->powers, pairs->folded}, out,
                       sealed, length - kTagLen, nonce, aad, aad_length);
    }
  }
  return (encoding_ == Encoding::Legacy ? open_legacy : open_vex)(
      cipher_.round_keys_, hasher, out, sealed, length - kTagLen, nonce, aad, aad_length);
}

}  // namespace corvane::crypto

#endif
