#include "crypto/chacha20_poly1305_avx2.h"

#if defined(CORVANE_HAS_CHACHA20_POLY1305_AVX2)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "crypto/secret.h"

#define CORVANE_CHACHA_AVX2 __attribute__((target("avx2,bmi2")))
#define CORVANE_CHACHA_AVX2_INLINE __attribute__((target("avx2,bmi2"), always_inline)) inline

// The assembly's bulk steps (chacha20_poly1305_avx2.S): each makes the eight blocks from word 12
// of `words` on, XORs them into 512 bytes of `in` to `out`, and hashes 32 Poly1305 blocks into
// `poly` (h0, h1, h2, r0, r1, s1) meanwhile: for sealing the 512 bytes before `out`, which must be
// ciphertext already; for opening those of `in`. `steps` is at least one.
extern "C" {
void corvane_chacha20_poly1305_avx2_seal_steps(const std::uint32_t* words, void* poly,
                                               const std::uint8_t* in, std::uint8_t* out,
                                               std::size_t steps);
void corvane_chacha20_poly1305_avx2_open_steps(const std::uint32_t* words, void* poly,
                                               const std::uint8_t* in, std::uint8_t* out,
                                               std::size_t steps);
}

namespace corvane::crypto::chacha20_poly1305_avx2 {
namespace {

constexpr std::size_t kBlockLen = 64;
constexpr std::size_t kLanes = 8;                  // ChaCha20 blocks made at once
constexpr std::size_t kStep = kLanes * kBlockLen;  // bytes of key stream made at once
constexpr std::size_t kHashLen = 16;               // bytes of a Poly1305 block
constexpr std::size_t kDoubleRounds = 10;

// The first step's first block gives the Poly1305 key; its other blocks encrypt the text's start.
constexpr std::size_t kFirstStep = kStep - kBlockLen;

using u128 = unsigned __int128;

inline std::uint64_t load64(const std::uint8_t* at) {
  std::uint64_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

inline std::uint32_t load32(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}


inline void store64(std::uint8_t* at, std::uint64_t value) { std::memcpy(at, &value, sizeof value); }

/// Poly1305 in radix 2^64: the accumulator is h0 + 2^64 h1 + 2^128 h2, kept below 2^131 between
/// blocks. r1 is a multiple of four, so 2^130 = 5 turns r1 2^128 into `s1` = 5 r1 / 4.
struct Poly1305 {
  // In this order for the assembly steps.
  std::uint64_t h0 = 0, h1 = 0, h2 = 0;
  std::uint64_t r0 = 0, r1 = 0, s1 = 0;

  void set_key(const std::uint8_t* key) {
    r0 = load64(key) & 0x0ffffffc0fffffffULL;
    r1 = load64(key + 8) & 0x0ffffffc0ffffffcULL;
    s1 = r1 + (r1 >> 2);
  }

  /// Adds `m0 + 2^64 m1 + 2^128 top` and multiplies by r, reducing in part. Written out, so that
  /// the state stays in registers beside the vector code and the carries run on the flags: the
  /// compiler spills 128-bit temporaries when the other code leaves it few registers.
  [[gnu::always_inline]] inline void absorb(std::uint64_t m0, std::uint64_t m1, std::uint64_t top) {
    std::uint64_t d0_high, d1, d1_high, t0, t1;
    asm("add %[m0], %[h0]\n\t"
        "adc %[m1], %[h1]\n\t"
        "adc %[top], %[h2]\n\t"
        // a1 r0 and a1 s1 (a1 in rdx), then a0 r0 and a0 r1 (a0 in rdx).
        "mov %[h1], %%rdx\n\t"
        "mulx %[s1], %[t0], %[t1]\n\t"
        "mulx %[r0], %[d1], %[d1_high]\n\t"
        "mov %[h0], %%rdx\n\t"
        "mulx %[r0], %[h0], %[d0_high]\n\t"
        "add %[t0], %[h0]\n\t"
        "adc %[t1], %[d0_high]\n\t"
        "mulx %[r1], %[t0], %[t1]\n\t"
        "add %[t0], %[d1]\n\t"
        "adc %[t1], %[d1_high]\n\t"
        // a2 s1 into the middle word, a2 r0 and the carries into the top one.
        "mov %[h2], %[t0]\n\t"
        "imul %[s1], %[t0]\n\t"
        "imul %[r0], %[h2]\n\t"
        "add %[t0], %[d1]\n\t"
        "adc $0, %[d1_high]\n\t"
        "add %[d0_high], %[d1]\n\t"
        "adc %[d1_high], %[h2]\n\t"
        // What lies at 2^130 and above comes back as five times as much at 2^0.
        "mov %[h2], %[t0]\n\t"
        "and $-4, %[t0]\n\t"
        "mov %[h2], %[t1]\n\t"
        "shr $2, %[t1]\n\t"
        "add %[t1], %[t0]\n\t"
        "and $3, %[h2]\n\t"
        "add %[t0], %[h0]\n\t"
        "adc $0, %[d1]\n\t"
        "adc $0, %[h2]\n\t"
        "mov %[d1], %[h1]"
        : [h0] "+&r"(h0), [h1] "+&r"(h1), [h2] "+&r"(h2), [d0_high] "=&r"(d0_high),
          [d1] "=&r"(d1), [d1_high] "=&r"(d1_high), [t0] "=&r"(t0), [t1] "=&r"(t1)
        : [m0] "rm"(m0), [m1] "rm"(m1), [top] "rm"(top), [r0] "r"(r0), [r1] "r"(r1),
          [s1] "r"(s1)
        : "rdx", "cc");
  }

  [[gnu::always_inline]] inline void block(const std::uint8_t* at) {
    absorb(load64(at), load64(at + 8), 1);
  }

  /// `length` bytes, the last block padded with zeroes.
  void padded(const std::uint8_t* at, std::size_t length) {
    Poly1305 local = *this;  // which the bytes cannot alias
    for (; length >= kHashLen; length -= kHashLen, at += kHashLen) local.block(at);
    if (length > 0) {
      std::array<std::uint8_t, kHashLen> last{};
      std::memcpy(last.data(), at, length);
      local.block(last.data());
    }
    *this = local;
  }

  /// The tag: the accumulator reduced in full, plus the key's second half, modulo 2^128.
  void finish(const std::uint8_t* key, std::uint8_t* tag) const {
    u128 sum = u128{h0} + 5;
    const std::uint64_t g0 = static_cast<std::uint64_t>(sum);
    sum = u128{h1} + static_cast<std::uint64_t>(sum >> 64);
    const std::uint64_t g1 = static_cast<std::uint64_t>(sum);
    const std::uint64_t g2 = h2 + static_cast<std::uint64_t>(sum >> 64);
    // h + 5 reaches 2^130 exactly when h is at least the prime; then h - p = h + 5 - 2^130.
    const std::uint64_t take = 0 - (g2 >> 2);
    const std::uint64_t t0 = (g0 & take) | (h0 & ~take);
    const std::uint64_t t1 = (g1 & take) | (h1 & ~take);
    sum = u128{t0} + load64(key + 16);
    store64(tag, static_cast<std::uint64_t>(sum));
    store64(tag + 8, t1 + load64(key + 24) + static_cast<std::uint64_t>(sum >> 64));
  }
};

/// The ChaCha20 state of a key and nonce, its counter word left at zero.
struct Words {
  std::array<std::uint32_t, 16> at{};

  Words(std::span<const std::uint8_t, kKeyLen> key, std::span<const std::uint8_t, kNonceLen> nonce) {
    at[0] = 0x61707865;
    at[1] = 0x3320646e;
    at[2] = 0x79622d32;
    at[3] = 0x6b206574;
    for (std::size_t i = 0; i < 8; ++i) at[4 + i] = load32(key.data() + 4 * i);
    for (std::size_t i = 0; i < 3; ++i) at[13 + i] = load32(nonce.data() + 4 * i);
  }
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
  ~Words() { wipe({reinterpret_cast<std::uint8_t*>(at.data()), sizeof at}); }
};

/// Eight blocks of key stream, in the order of the text: `half[2 j]` and `half[2 j + 1]` are block
/// j's two halves.
struct Stream {
  alignas(32) __m256i half[2 * kLanes];

  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { wipe({reinterpret_cast<std::uint8_t*>(half), sizeof half}); }
};

CORVANE_CHACHA_AVX2_INLINE __m256i load256(const std::uint8_t* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

CORVANE_CHACHA_AVX2_INLINE void store256(std::uint8_t* at, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), value);
}

template <int kBits>
CORVANE_CHACHA_AVX2_INLINE __m256i rotate(__m256i x) {
  if constexpr (kBits == 16) {
    return _mm256_shuffle_epi8(x, _mm256_set_epi8(13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0, 3,
                                                  2, 13, 12, 15, 14, 9, 8, 11, 10, 5, 4, 7, 6, 1, 0,
                                                  3, 2));
  } else if constexpr (kBits == 8) {
    return _mm256_shuffle_epi8(x, _mm256_set_epi8(14, 13, 12, 15, 10, 9, 8, 11, 6, 5, 4, 7, 2, 1, 0,
                                                  3, 14, 13, 12, 15, 10, 9, 8, 11, 6, 5, 4, 7, 2, 1,
                                                  0, 3));
  } else {
    return _mm256_or_si256(_mm256_slli_epi32(x, kBits), _mm256_srli_epi32(x, 32 - kBits));
  }
}

/// Four quarter rounds side by side, on the words `a`, `b`, `c` and `d` of each.
CORVANE_CHACHA_AVX2_INLINE void quarter_rounds(__m256i* v, const int (&a)[4], const int (&b)[4],
                                        const int (&c)[4], const int (&d)[4]) {
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[a[i]] = _mm256_add_epi32(v[a[i]], v[b[i]]);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[d[i]] = rotate<16>(_mm256_xor_si256(v[d[i]], v[a[i]]));
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[c[i]] = _mm256_add_epi32(v[c[i]], v[d[i]]);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[b[i]] = rotate<12>(_mm256_xor_si256(v[b[i]], v[c[i]]));
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[a[i]] = _mm256_add_epi32(v[a[i]], v[b[i]]);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[d[i]] = rotate<8>(_mm256_xor_si256(v[d[i]], v[a[i]]));
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[c[i]] = _mm256_add_epi32(v[c[i]], v[d[i]]);
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) v[b[i]] = rotate<7>(_mm256_xor_si256(v[b[i]], v[c[i]]));
}

/// Two quarter rounds side by side, on the words `a`, `b`, `c` and `d` of each.
CORVANE_CHACHA_AVX2_INLINE void quarter_rounds2(__m256i* v, const int (&a)[2], const int (&b)[2],
                                        const int (&c)[2], const int (&d)[2]) {
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[a[i]] = _mm256_add_epi32(v[a[i]], v[b[i]]);
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[d[i]] = rotate<16>(_mm256_xor_si256(v[d[i]], v[a[i]]));
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[c[i]] = _mm256_add_epi32(v[c[i]], v[d[i]]);
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[b[i]] = rotate<12>(_mm256_xor_si256(v[b[i]], v[c[i]]));
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[a[i]] = _mm256_add_epi32(v[a[i]], v[b[i]]);
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[d[i]] = rotate<8>(_mm256_xor_si256(v[d[i]], v[a[i]]));
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[c[i]] = _mm256_add_epi32(v[c[i]], v[d[i]]);
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) v[b[i]] = rotate<7>(_mm256_xor_si256(v[b[i]], v[c[i]]));
}

CORVANE_CHACHA_AVX2_INLINE void double_round(__m256i* v) {
  quarter_rounds2(v, {0, 1}, {4, 5}, {8, 9}, {12, 13});
  quarter_rounds2(v, {2, 3}, {6, 7}, {10, 11}, {14, 15});
  quarter_rounds2(v, {0, 1}, {5, 6}, {10, 11}, {15, 12});
  quarter_rounds2(v, {2, 3}, {7, 4}, {8, 9}, {13, 14});
}

/// Turns eight rows of eight words (row i holding word i of each block) into eight columns (each
/// holding words 0..7 of one block), as `out[2 j]` for block j.
CORVANE_CHACHA_AVX2_INLINE void transpose(const __m256i* row, __m256i* out) {
  const __m256i t0 = _mm256_unpacklo_epi32(row[0], row[1]);
  const __m256i t1 = _mm256_unpackhi_epi32(row[0], row[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(row[2], row[3]);
  const __m256i t3 = _mm256_unpackhi_epi32(row[2], row[3]);
  const __m256i t4 = _mm256_unpacklo_epi32(row[4], row[5]);
  const __m256i t5 = _mm256_unpackhi_epi32(row[4], row[5]);
  const __m256i t6 = _mm256_unpacklo_epi32(row[6], row[7]);
  const __m256i t7 = _mm256_unpackhi_epi32(row[6], row[7]);
  // Blocks j and j + 4 in the two lanes of u_j (words 0..3) and w_j (words 4..7).
  const __m256i u0 = _mm256_unpacklo_epi64(t0, t2);
  const __m256i u1 = _mm256_unpackhi_epi64(t0, t2);
  const __m256i u2 = _mm256_unpacklo_epi64(t1, t3);
  const __m256i u3 = _mm256_unpackhi_epi64(t1, t3);
  const __m256i w0 = _mm256_unpacklo_epi64(t4, t6);
  const __m256i w1 = _mm256_unpackhi_epi64(t4, t6);
  const __m256i w2 = _mm256_unpacklo_epi64(t5, t7);
  const __m256i w3 = _mm256_unpackhi_epi64(t5, t7);
  out[0] = _mm256_permute2x128_si256(u0, w0, 0x20);
  out[2] = _mm256_permute2x128_si256(u1, w1, 0x20);
  out[4] = _mm256_permute2x128_si256(u2, w2, 0x20);
  out[6] = _mm256_permute2x128_si256(u3, w3, 0x20);
  out[8] = _mm256_permute2x128_si256(u0, w0, 0x31);
  out[10] = _mm256_permute2x128_si256(u1, w1, 0x31);
  out[12] = _mm256_permute2x128_si256(u2, w2, 0x31);
  out[14] = _mm256_permute2x128_si256(u3, w3, 0x31);
}

/// Makes the blocks `counter` .. `counter + 7`, while `poly` hashes the first `kBlocks` (at most
/// 32) of `hashed`: the two interleave, so that both run at once. With `in`, writes `in` XOR the
/// whole key stream to `out`; otherwise fills `stream`.
template <std::size_t kBlocks>
[[gnu::noinline]] CORVANE_CHACHA_AVX2 void make_stream(const Words& words, std::uint32_t counter, Poly1305& poly,
                              const std::uint8_t* hashed, Stream& stream,
                              const std::uint8_t* in = nullptr, std::uint8_t* out = nullptr) {
  static_assert(kBlocks <= kStep / kHashLen);
  __m256i v[16];
  for (std::size_t i = 0; i < 16; ++i) v[i] = _mm256_set1_epi32(static_cast<int>(words.at[i]));
  const __m256i counters = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(counter)),
                                            _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  v[12] = counters;
  Poly1305 p = poly;  // a local copy stays in registers
  // The blocks in order, spread evenly: the first rounds take one more where they do not divide.
  constexpr std::size_t kPerRound = kBlocks / kDoubleRounds;
  constexpr std::size_t kLeft = kBlocks % kDoubleRounds;
#pragma GCC unroll 10
  for (std::size_t round = 0; round < kDoubleRounds; ++round) {
#pragma GCC unroll 4
    for (std::size_t i = 0; i < kPerRound; ++i, hashed += kHashLen) p.block(hashed);
    if (kLeft > 0 && round < kLeft) {
      p.block(hashed);
      hashed += kHashLen;
    }
    double_round(v);
  }
  poly = p;
  for (std::size_t i = 0; i < 16; ++i) {
    v[i] = _mm256_add_epi32(v[i], i == 12 ? counters
                                          : _mm256_set1_epi32(static_cast<int>(words.at[i])));
  }
  if (in == nullptr) {
    transpose(v, stream.half);
    transpose(v + 8, stream.half + 1);
    return;
  }
  __m256i half[2 * kLanes];
  transpose(v, half);
  transpose(v + 8, half + 1);
  for (std::size_t i = 0; i < 2 * kLanes; ++i) {
    store256(out + 32 * i, _mm256_xor_si256(load256(in + 32 * i), half[i]));
  }
}

/// `out` = `in` XOR the key stream from `half` on, for `length` bytes.
CORVANE_CHACHA_AVX2 void apply(const __m256i* half, const std::uint8_t* in, std::uint8_t* out,
                        std::size_t length) {
  for (; length >= 32; length -= 32, in += 32, out += 32, ++half) {
    store256(out, _mm256_xor_si256(load256(in), _mm256_load_si256(half)));
  }
  if (length > 0) {
    const auto* stream = reinterpret_cast<const std::uint8_t*>(half);
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] ^ stream[i]);
  }
}

/// Reads the pieces in turn, `length` bytes at a time: in place where the piece holds them, or
/// gathered where they span pieces.
class Gather {
 public:
  explicit Gather(std::span<const ByteSpan> pieces)
      : piece_(pieces.data()), end_(pieces.data() + pieces.size()) {
    skip_empty();
  }

  /// The bytes left in the current piece.
  std::size_t available() const { return piece_ != end_ ? piece_->size() - offset_ : 0; }

  const std::uint8_t* take(std::size_t length, std::uint8_t* scratch) {
    if (piece_ != end_ && piece_->size() - offset_ >= length) {
      const std::uint8_t* at = piece_->data() + offset_;
      offset_ += length;
      skip_empty();
      return at;
    }
    for (std::size_t done = 0; done < length;) {
      const std::size_t count = std::min(length - done, piece_->size() - offset_);
      std::memcpy(scratch + done, piece_->data() + offset_, count);
      done += count;
      offset_ += count;
      skip_empty();
    }
    return scratch;
  }

 private:
  void skip_empty() {
    while (piece_ != end_ && offset_ == piece_->size()) {
      ++piece_;
      offset_ = 0;
    }
  }

  const ByteSpan* piece_;
  const ByteSpan* end_;
  std::size_t offset_ = 0;
};

/// Writes the pieces in turn, `length` bytes at a time: in place where the piece has room, or
/// through `scratch` where they span pieces.
class Scatter {
 public:
  explicit Scatter(std::span<const MutableByteSpan> pieces)
      : piece_(pieces.data()), end_(pieces.data() + pieces.size()) {
    skip_full();
  }

  /// The room left in the current piece.
  std::size_t room() const { return piece_ != end_ ? piece_->size() - offset_ : 0; }

  std::uint8_t* place(std::size_t length, std::uint8_t* scratch) {
    if (piece_ != end_ && piece_->size() - offset_ >= length) {
      std::uint8_t* at = piece_->data() + offset_;
      offset_ += length;
      skip_full();
      return at;
    }
    return scratch;
  }

  /// Spreads what `place` put in `scratch` over the pieces.
  void spread(const std::uint8_t* written, std::size_t length, const std::uint8_t* scratch) {
    if (written != scratch) return;
    for (std::size_t done = 0; done < length;) {
      const std::size_t count = std::min(length - done, piece_->size() - offset_);
      std::memcpy(piece_->data() + offset_, scratch + done, count);
      done += count;
      offset_ += count;
      skip_full();
    }
  }

 private:
  void skip_full() {
    while (piece_ != end_ && offset_ == piece_->size()) {
      ++piece_;
      offset_ = 0;
    }
  }

  const MutableByteSpan* piece_;
  const MutableByteSpan* end_;
  std::size_t offset_ = 0;
};

template <class Span>
std::size_t total_of(std::initializer_list<Span> pieces) {
  std::size_t total = 0;
  for (const Span piece : pieces) total += piece.size();
  return total;
}

/// Zeroes the stack below the caller's frame, deeper than the frame of any step in C++.
[[gnu::noinline]] void wipe_below() {
  std::array<std::uint8_t, 2048> below;
  wipe(below);
}

/// The first step: the Poly1305 key, hashing of the associated data, and the key stream of the
/// text's first `kFirstStep` bytes from `stream.half + 2` on.
CORVANE_CHACHA_AVX2 void begin(const Words& words, ByteSpan associated, Poly1305& poly, Stream& stream,
                        std::array<std::uint8_t, 32>& poly_key) {
  make_stream<0>(words, 0, poly, nullptr, stream);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(poly_key.data()), stream.half[0]);
  poly.set_key(poly_key.data());
  poly.padded(associated.data(), associated.size());
}

/// Writes the tag, then wipes the Poly1305 state and the stack below the caller's frame, where the
/// steps in C++ leave spilled rows of the state and key stream. The assembly wipes its own frame.
void finish(Poly1305& poly, std::size_t associated, std::size_t text,
            const std::array<std::uint8_t, 32>& poly_key, std::uint8_t* tag) {
  poly.absorb(associated, text, 1);
  poly.finish(poly_key.data(), tag);
  wipe({reinterpret_cast<std::uint8_t*>(&poly), sizeof poly});
  wipe_below();
}

}  // namespace

bool supported() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
  return has;
}

CORVANE_CHACHA_AVX2 void seal(std::span<const std::uint8_t, kKeyLen> key,
                       std::span<const std::uint8_t, kNonceLen> nonce, ByteSpan associated,
                       std::initializer_list<ByteSpan> plaintext, std::uint8_t* sealed) {
  Words words(key, nonce);
  const std::size_t total = total_of(plaintext);
  Poly1305 poly;
  Stream stream;
  Secret<32> poly_key;
  begin(words, associated, poly, stream, poly_key);

  // Each step's ciphertext is hashed while the next step's key stream is made.
  Gather in({plaintext.begin(), plaintext.size()});
  alignas(32) std::array<std::uint8_t, kStep> scratch;
  std::size_t length = std::min(total, kFirstStep);
  apply(stream.half + 2, in.take(length, scratch.data()), sealed, length);
  std::size_t done = length;
  std::uint32_t counter = kLanes;
  while (done < total) {
    // Whole steps after a whole step run in the assembly, which hashes each step's ciphertext while
    // it makes the next step's key stream. The last one's is hashed below.
    if (length == kStep) {
      const std::size_t steps = std::min(total - done, in.available()) / kStep;
      if (steps > 0) {
        words.at[12] = counter;
        corvane_chacha20_poly1305_avx2_seal_steps(words.at.data(), &poly,
                                                  in.take(steps * kStep, scratch.data()),
                                                  sealed + done, steps);
        done += steps * kStep;
        counter += static_cast<std::uint32_t>(steps * kLanes);
        continue;
      }
    }
    const std::uint8_t* hashed = sealed + done - length;
    const std::size_t hashed_length = length;
    length = std::min(total - done, kStep);
    const std::uint8_t* from = in.take(length, scratch.data());
    const bool whole = length == kStep;
    if (hashed_length == kFirstStep) {
      make_stream<kFirstStep / kHashLen>(words, counter, poly, hashed, stream,
                                         whole ? from : nullptr, sealed + done);
    } else {
      make_stream<kStep / kHashLen>(words, counter, poly, hashed, stream, whole ? from : nullptr,
                                    sealed + done);
    }
    if (!whole) apply(stream.half, from, sealed + done, length);
    done += length;
    counter += kLanes;
  }
  poly.padded(sealed + done - length, length);
  finish(poly, associated.size(), total, poly_key, sealed + total);
}

CORVANE_CHACHA_AVX2 void open(std::span<const std::uint8_t, kKeyLen> key,
                       std::span<const std::uint8_t, kNonceLen> nonce, ByteSpan associated,
                       ByteSpan ciphertext, std::initializer_list<MutableByteSpan> plaintext,
                       std::span<std::uint8_t, kTagLen> tag) {
  Words words(key, nonce);
  const std::size_t total = ciphertext.size();
  Poly1305 poly;
  Stream stream;
  Secret<32> poly_key;
  begin(words, associated, poly, stream, poly_key);

  // Each step's ciphertext is hashed while its key stream is made, before the plaintext that may
  // lie over it is written. The first step's is hashed once the key is known: while the key stream
  // of a last, partial step is made, when there is one.
  Scatter out({plaintext.begin(), plaintext.size()});
  alignas(32) std::array<std::uint8_t, kStep> scratch;
  const std::uint8_t* in = ciphertext.data();
  std::size_t length = std::min(total, kFirstStep);
  const std::size_t last = total > kFirstStep ? (total - kFirstStep) % kStep : 0;
  std::optional<Stream> last_stream;  // wiped only where it was made
  if (last > 0) {
    const auto last_counter = static_cast<std::uint32_t>(kLanes * (1 + (total - kFirstStep) / kStep));
    make_stream<kFirstStep / kHashLen>(words, last_counter, poly, in, last_stream.emplace());
  } else {
    poly.padded(in, length);
  }
  std::uint8_t* to = out.place(length, scratch.data());
  apply(stream.half + 2, in, to, length);
  out.spread(to, length, scratch.data());
  std::uint32_t counter = kLanes;
  for (std::size_t done = length; done < total; done += length, counter += kLanes) {
    length = std::min(total - done, kStep);
    if (const std::size_t steps = std::min(total - done, out.room()) / kStep; steps > 0) {
      length = steps * kStep;
      words.at[12] = counter;
      corvane_chacha20_poly1305_avx2_open_steps(words.at.data(), &poly, in + done,
                                                out.place(length, scratch.data()), steps);
      counter += static_cast<std::uint32_t>(steps * kLanes) - kLanes;
      continue;
    }
    to = out.place(length, scratch.data());
    if (length == kStep) {
      make_stream<kStep / kHashLen>(words, counter, poly, in + done, stream, in + done, to);
    } else {
      poly.padded(in + done, length);
      apply(last_stream->half, in + done, to, length);
    }
    out.spread(to, length, scratch.data());
  }
  finish(poly, associated.size(), total, poly_key, tag.data());
}

}  // namespace corvane::crypto::chacha20_poly1305_avx2

#undef CORVANE_CHACHA_AVX2
#undef CORVANE_CHACHA_AVX2_INLINE

#endif
