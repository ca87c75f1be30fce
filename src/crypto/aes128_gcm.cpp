#include "crypto/aes128_gcm.h"

#if defined(CORVANE_HAS_AES128_GCM)

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "crypto/secret.h"

// Field elements of GHASH are held byte-reversed, so that the carry-less product of two is the
// bit-reflected product shifted by one place, which `reduce` shifts back and reduces modulo
// x^128 + x^7 + x^2 + x + 1 (Gueron and Kounavis, "Intel Carry-Less Multiplication Instruction and
// its Usage for Computing the GCM Mode"). Products of several blocks are summed unreduced and
// reduced once: the shift and the reduction are linear.
#define CORVANE_AES_TARGET __attribute__((target("aes,pclmul,sse4.1,ssse3")))

namespace corvane::crypto {
namespace {

constexpr std::size_t kBlock = 16;
constexpr std::size_t kWide = 8;  // blocks encrypted, or hashed, at once

using Block = std::array<std::uint8_t, kBlock>;

CORVANE_AES_TARGET inline __m128i load(const std::uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

CORVANE_AES_TARGET inline void store(std::uint8_t* at, __m128i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), value);
}

CORVANE_AES_TARGET inline __m128i reversed(__m128i value) {
  return _mm_shuffle_epi8(value,
                          _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

/// The first `length` bytes, zero-padded to a block.
CORVANE_AES_TARGET inline __m128i load_partial(const std::uint8_t* at, std::size_t length) {
  Block padded{};
  std::memcpy(padded.data(), at, length);
  return load(padded.data());
}

CORVANE_AES_TARGET inline void store_partial(std::uint8_t* at, __m128i value, std::size_t length) {
  Block whole;
  store(whole.data(), value);
  std::memcpy(at, whole.data(), length);
}

struct RoundKeys {
  __m128i at[11];
};

CORVANE_AES_TARGET inline RoundKeys load_keys(
    const std::array<std::array<std::uint8_t, 16>, 11>& keys) {
  RoundKeys loaded;
#pragma GCC unroll 11
  for (std::size_t i = 0; i < 11; ++i) loaded.at[i] = load(keys[i].data());
  return loaded;
}

CORVANE_AES_TARGET inline __m128i encrypt(const RoundKeys& keys, __m128i block) {
  block = _mm_xor_si128(block, keys.at[0]);
#pragma GCC unroll 9
  for (std::size_t round = 1; round < 10; ++round) block = _mm_aesenc_si128(block, keys.at[round]);
  return _mm_aesenclast_si128(block, keys.at[10]);
}

/// Eight blocks at once, which fills the AES unit's pipeline.
CORVANE_AES_TARGET inline void encrypt_wide(const RoundKeys& keys, __m128i (&blocks)[kWide]) {
#pragma GCC unroll 8
  for (__m128i& block : blocks) block = _mm_xor_si128(block, keys.at[0]);
#pragma GCC unroll 9
  for (std::size_t round = 1; round < 10; ++round) {
#pragma GCC unroll 8
    for (__m128i& block : blocks) block = _mm_aesenc_si128(block, keys.at[round]);
  }
#pragma GCC unroll 8
  for (__m128i& block : blocks) block = _mm_aesenclast_si128(block, keys.at[10]);
}

CORVANE_AES_TARGET inline __m128i expand_step(__m128i key, __m128i assist) {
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

CORVANE_AES_TARGET inline void multiply_add(Wide& sum, __m128i a, __m128i b) {
  sum.low = _mm_xor_si128(sum.low, _mm_clmulepi64_si128(a, b, 0x00));
  sum.high = _mm_xor_si128(sum.high, _mm_clmulepi64_si128(a, b, 0x11));
  sum.middle = _mm_xor_si128(sum.middle, _mm_clmulepi64_si128(a, b, 0x10));
  sum.middle = _mm_xor_si128(sum.middle, _mm_clmulepi64_si128(a, b, 0x01));
}

CORVANE_AES_TARGET inline __m128i reduce(const Wide& sum) {
  __m128i low = _mm_xor_si128(sum.low, _mm_slli_si128(sum.middle, 8));
  __m128i high = _mm_xor_si128(sum.high, _mm_srli_si128(sum.middle, 8));
  // The 256-bit product, shifted left by one.
  __m128i low_carry = _mm_srli_epi32(low, 31);
  __m128i high_carry = _mm_srli_epi32(high, 31);
  low = _mm_slli_epi32(low, 1);
  high = _mm_slli_epi32(high, 1);
  const __m128i across = _mm_srli_si128(low_carry, 12);
  high_carry = _mm_slli_si128(high_carry, 4);
  low_carry = _mm_slli_si128(low_carry, 4);
  low = _mm_or_si128(low, low_carry);
  high = _mm_or_si128(_mm_or_si128(high, high_carry), across);
  // Reduction, in two phases.
  __m128i first = _mm_xor_si128(_mm_xor_si128(_mm_slli_epi32(low, 31), _mm_slli_epi32(low, 30)),
                                _mm_slli_epi32(low, 25));
  const __m128i carried = _mm_srli_si128(first, 4);
  first = _mm_slli_si128(first, 12);
  low = _mm_xor_si128(low, first);
  __m128i second = _mm_xor_si128(_mm_xor_si128(_mm_srli_epi32(low, 1), _mm_srli_epi32(low, 2)),
                                 _mm_srli_epi32(low, 7));
  second = _mm_xor_si128(second, carried);
  low = _mm_xor_si128(low, second);
  return _mm_xor_si128(high, low);
}

CORVANE_AES_TARGET inline __m128i multiply(__m128i a, __m128i b) {
  Wide product;
  multiply_add(product, a, b);
  return reduce(product);
}

/// The halves of `value` XORed: Karatsuba's middle factor.
CORVANE_AES_TARGET inline __m128i folded(__m128i value) {
  return _mm_xor_si128(value, _mm_shuffle_epi32(value, 0x4e));
}

/// Hashes `length` bytes into `state`, the last block zero-padded. Eight blocks at a time it
/// multiplies as Karatsuba does, in three carry-less multiplications a block instead of four: the
/// multiplier is what limits the hash. Blocks are multiplied by successive powers of H and reduced
/// once, so that none waits for the one before.
CORVANE_AES_TARGET __m128i hash(const std::array<std::array<std::uint8_t, 16>, 8>& powers,
                                __m128i state, const std::uint8_t* data, std::size_t length) {
  __m128i h[kWide];
#pragma GCC unroll 8
  for (std::size_t i = 0; i < kWide; ++i) h[i] = load(powers[i].data());
  if (length >= kWide * kBlock) {
    __m128i h_folded[kWide];
#pragma GCC unroll 8
    for (std::size_t i = 0; i < kWide; ++i) h_folded[i] = folded(h[i]);
    for (; length >= kWide * kBlock; data += kWide * kBlock, length -= kWide * kBlock) {
      Wide sum;
#pragma GCC unroll 8
      for (std::size_t i = 0; i < kWide; ++i) {
        __m128i block = reversed(load(data + i * kBlock));
        if (i == 0) block = _mm_xor_si128(block, state);
        const __m128i& power = h[kWide - 1 - i];
        sum.low = _mm_xor_si128(sum.low, _mm_clmulepi64_si128(block, power, 0x00));
        sum.high = _mm_xor_si128(sum.high, _mm_clmulepi64_si128(block, power, 0x11));
        sum.middle = _mm_xor_si128(
            sum.middle, _mm_clmulepi64_si128(folded(block), h_folded[kWide - 1 - i], 0x00));
      }
      // The middle product, less the outer two, is the sum of the cross products.
      sum.middle = _mm_xor_si128(sum.middle, _mm_xor_si128(sum.low, sum.high));
      state = reduce(sum);
    }
  }
  // The rest, fewer than eight blocks, with one reduction as well.
  const std::size_t blocks = (length + kBlock - 1) / kBlock;
  if (blocks == 0) return state;
  Wide sum;
  for (std::size_t i = 0; i < blocks; ++i, data += kBlock) {
    const std::size_t taken = std::min(length, kBlock);
    length -= taken;
    __m128i block = reversed(taken == kBlock ? load(data) : load_partial(data, taken));
    if (i == 0) block = _mm_xor_si128(block, state);
    multiply_add(sum, block, h[blocks - 1 - i]);
  }
  return reduce(sum);
}

/// The counter block for `counter`, after the nonce.
CORVANE_AES_TARGET inline __m128i counter_block(__m128i nonce, std::uint32_t counter) {
  return _mm_insert_epi32(nonce, static_cast<int>(__builtin_bswap32(counter)), 3);
}

/// XORs `length` bytes with the key stream that starts at counter 2.
CORVANE_AES_TARGET void apply_stream(const RoundKeys& keys, __m128i nonce, std::uint8_t* out,
                                     const std::uint8_t* in, std::size_t length) {
  std::uint32_t counter = 2;
  for (; length >= kWide * kBlock;
       in += kWide * kBlock, out += kWide * kBlock, length -= kWide * kBlock, counter += kWide) {
    __m128i blocks[kWide];
#pragma GCC unroll 8
    for (std::size_t i = 0; i < kWide; ++i) {
      blocks[i] = counter_block(nonce, counter + static_cast<std::uint32_t>(i));
    }
    encrypt_wide(keys, blocks);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < kWide; ++i) {
      store(out + i * kBlock, _mm_xor_si128(blocks[i], load(in + i * kBlock)));
    }
  }
  for (; length >= kBlock; in += kBlock, out += kBlock, length -= kBlock, ++counter) {
    store(out, _mm_xor_si128(encrypt(keys, counter_block(nonce, counter)), load(in)));
  }
  if (length > 0) {
    const __m128i stream = encrypt(keys, counter_block(nonce, counter));
    store_partial(out, _mm_xor_si128(stream, load_partial(in, length)), length);
  }
}
/// The tag over `aad` and `ciphertext`, before it is masked.
CORVANE_AES_TARGET __m128i tag_of(const std::array<std::array<std::uint8_t, 16>, 8>& powers,
                                  const RoundKeys& keys, __m128i nonce, const std::uint8_t* aad,
                                  std::size_t aad_length, const std::uint8_t* ciphertext,
                                  std::size_t length) {
  __m128i state = hash(powers, _mm_setzero_si128(), aad, aad_length);
  state = hash(powers, state, ciphertext, length);
  // The lengths in bits, big-endian, in the byte-reversed order.
  const __m128i lengths =
      _mm_set_epi64x(static_cast<long long>(aad_length * 8), static_cast<long long>(length * 8));
  state = multiply(_mm_xor_si128(state, lengths), load(powers[0].data()));
  return _mm_xor_si128(reversed(state), encrypt(keys, counter_block(nonce, 1)));
}

CORVANE_AES_TARGET inline __m128i load_nonce(const std::uint8_t* nonce) {
  Block block{};
  std::memcpy(block.data(), nonce, Aes128Gcm::kNonceLen);
  return load(block.data());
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

Aes128Gcm::~Aes128Gcm() { wipe({powers_.front().data(), sizeof(powers_)}); }

CORVANE_AES_TARGET std::unique_ptr<Aes128Gcm> Aes128Gcm::create(
    std::span<const std::uint8_t, kKeyLen> key) {
  if (!aes128_gcm_supported()) return nullptr;
  std::unique_ptr<Aes128Gcm> aead(new Aes128Gcm());
  aead->cipher_.expand(key.data());
  const __m128i h = reversed(encrypt(load_keys(aead->cipher_.round_keys_), _mm_setzero_si128()));
  __m128i power = h;
  for (std::size_t i = 0; i < kPowers; ++i) {
    store(aead->powers_[i].data(), power);
    power = multiply(power, h);
  }
  return aead;
}

std::unique_ptr<Aes128Gcm> Aes128Gcm::clone() const {
  std::unique_ptr<Aes128Gcm> copy(new Aes128Gcm());
  copy->cipher_.round_keys_ = cipher_.round_keys_;
  copy->powers_ = powers_;
  return copy;
}

CORVANE_AES_TARGET void Aes128Gcm::seal(std::uint8_t* out, const std::uint8_t* plaintext,
                                        std::size_t length, const std::uint8_t* nonce,
                                        const std::uint8_t* aad, std::size_t aad_length) const {
  const RoundKeys keys = load_keys(cipher_.round_keys_);
  const __m128i counter = load_nonce(nonce);
  apply_stream(keys, counter, out, plaintext, length);
  store(out + length, tag_of(powers_, keys, counter, aad, aad_length, out, length));
}

CORVANE_AES_TARGET bool Aes128Gcm::open(std::uint8_t* out, const std::uint8_t* sealed,
                                        std::size_t length, const std::uint8_t* nonce,
                                        const std::uint8_t* aad, std::size_t aad_length) const {
  if (length < kTagLen) return false;
  length -= kTagLen;
  const RoundKeys keys = load_keys(cipher_.round_keys_);
  const __m128i counter = load_nonce(nonce);
  const __m128i difference = _mm_xor_si128(
      tag_of(powers_, keys, counter, aad, aad_length, sealed, length), load(sealed + length));
  if (_mm_testz_si128(difference, difference) == 0) return false;
  apply_stream(keys, counter, out, sealed, length);
  return true;
}

}  // namespace corvane::crypto

#endif
