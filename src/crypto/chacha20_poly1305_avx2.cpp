#include "crypto/chacha20_poly1305_avx2.h"

#if defined(CORVANE_HAS_CHACHA20_POLY1305_AVX2)

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "crypto/secret.h"

// The steps in assembly (chacha20_poly1305_avx2_*.S). Each makes eight blocks from word 12 of
// `words` on and hashes Poly1305 blocks into `poly` (h0, h1, h2, r0, r1, s1) meanwhile, for `steps`
// steps of 512 bytes (at least one). Those that XOR the key stream from `in` to `out` hash: for
// sealing, the ciphertext of the step before `out`; for opening, that of `in`. `stream32` writes
// the key stream to `out` and hashes 32 blocks from `in`. `first_step` writes nine blocks to `out`,
// the ninth made in the general-purpose registers, and hashes nothing.
using StepFn = void(const std::uint32_t* words, void* poly, const std::uint8_t* in,
                    std::uint8_t* out, std::size_t steps);
extern "C" {
StepFn corvane_chacha20_poly1305_avx2_seal_steps;
StepFn corvane_chacha20_poly1305_avx2_open_steps;
StepFn corvane_chacha20_poly1305_avx2_stream32;
StepFn corvane_chacha20_poly1305_avx2_first_step;
// The key stream of four or six blocks from word 12 of `words` on, to `out`, for a short text;
// `poly`, `in` and `steps` are not used.
StepFn corvane_chacha20_poly1305_avx2_short4;
StepFn corvane_chacha20_poly1305_avx2_short6;
}

namespace corvane::crypto::chacha20_poly1305_avx2 {
namespace {

constexpr std::size_t kBlockLen = 64;
constexpr std::size_t kLanes = 8;                  // ChaCha20 blocks made at once
constexpr std::size_t kStep = kLanes * kBlockLen;  // bytes of key stream made at once
constexpr std::size_t kHashLen = 16;               // bytes of a Poly1305 block

// The first step's first block gives the Poly1305 key; its eight others encrypt the text's start,
// so that each later step starts on a step's edge of the text.
constexpr std::size_t kFirstStep = kStep;
constexpr std::uint32_t kFirstBlocks = kLanes + 1;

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

inline void store64(std::uint8_t* at, std::uint64_t value) {
  std::memcpy(at, &value, sizeof value);
}

/// Poly1305 in radix 2^64: the accumulator is h0 + 2^64 h1 + 2^128 h2, kept below 2^131 between
/// blocks. r1 is a multiple of four, so 2^130 = 5 turns r1 2^128 into `s1` = 5 r1 / 4.
struct Poly1305 {
  // In the order that the assembly reads and writes.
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
        : [h0] "+&r"(h0), [h1] "+&r"(h1), [h2] "+&r"(h2), [d0_high] "=&r"(d0_high), [d1] "=&r"(d1),
          [d1_high] "=&r"(d1_high), [t0] "=&r"(t0), [t1] "=&r"(t1)
        : [m0] "rm"(m0), [m1] "rm"(m1), [top] "rm"(top), [r0] "r"(r0), [r1] "r"(r1), [s1] "r"(s1)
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

static_assert(sizeof(Poly1305) == 6 * sizeof(std::uint64_t) && std::is_standard_layout_v<Poly1305>);

/// The ChaCha20 state of a key and nonce, its counter word left at zero.
struct Words {
  std::array<std::uint32_t, 16> at{};

  Words(std::span<const std::uint8_t, kKeyLen> key,
        std::span<const std::uint8_t, kNonceLen> nonce) {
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

/// Up to nine blocks of key stream, in the order of the text.
struct Stream {
  alignas(32) std::array<std::uint8_t, kStep + kBlockLen> bytes;

  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { wipe(bytes); }
};

/// `out` = `in` XOR `stream`, for `length` bytes.
[[gnu::target("avx2")]] void apply(const std::uint8_t* stream, const std::uint8_t* in,
                                   std::uint8_t* out, std::size_t length) {
  for (; length >= 32; length -= 32, in += 32, out += 32, stream += 32) {
    const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
    const __m256i key = _mm256_load_si256(reinterpret_cast<const __m256i*>(stream));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_xor_si256(text, key));
  }
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<std::uint8_t>(in[i] ^ stream[i]);
}

/// A place in a run of pieces, always in a piece that has bytes left, or at the end.
template <class Span>
class PieceCursor {
 public:
  using Pointer = decltype(std::declval<const Span&>().data());

  explicit PieceCursor(std::span<const Span> pieces)
      : piece_(pieces.data()), end_(pieces.data() + pieces.size()) {
    skip_used();
  }

  /// The bytes left in the current piece.
  std::size_t left() const { return piece_ != end_ ? piece_->size() - offset_ : 0; }

  /// Where the next `length` bytes lie, if they lie in the current piece; the cursor then moves
  /// past them. Null otherwise, and the cursor stays.
  Pointer next_in_piece(std::size_t length) {
    if (piece_ == end_ || left() < length) return nullptr;
    const Pointer at = piece_->data() + offset_;
    advance(length);
    return at;
  }

  /// Copies `length` bytes between the pieces and `scratch` by `copy(piece_bytes, scratch_bytes,
  /// count)`, piece after piece.
  template <class Copy>
  void across_pieces(std::size_t length, Copy copy) {
    for (std::size_t done = 0; done < length;) {
      const std::size_t count = std::min(length - done, left());
      copy(piece_->data() + offset_, done, count);
      done += count;
      advance(count);
    }
  }

 private:
  void advance(std::size_t length) {
    offset_ += length;
    skip_used();
  }

  void skip_used() {
    while (piece_ != end_ && offset_ == piece_->size()) {
      ++piece_;
      offset_ = 0;
    }
  }

  const Span* piece_;
  const Span* end_;
  std::size_t offset_ = 0;
};

/// Reads the pieces in turn, `length` bytes at a time: in place where the piece holds them, or
/// gathered where they span pieces.
class Gather : public PieceCursor<ByteSpan> {
 public:
  using PieceCursor::PieceCursor;

  /// The bytes left in the current piece.
  std::size_t available() const { return left(); }

  const std::uint8_t* take(std::size_t length, std::uint8_t* scratch) {
    if (const std::uint8_t* at = next_in_piece(length)) return at;
    across_pieces(length, [&](const std::uint8_t* from, std::size_t done, std::size_t count) {
      std::memcpy(scratch + done, from, count);
    });
    return scratch;
  }
};

/// Writes the pieces in turn, `length` bytes at a time: in place where the piece has room, or
/// through `scratch` where they span pieces.
class Scatter : public PieceCursor<MutableByteSpan> {
 public:
  using PieceCursor::PieceCursor;

  /// The room left in the current piece.
  std::size_t room() const { return left(); }

  std::uint8_t* place(std::size_t length, std::uint8_t* scratch) {
    if (std::uint8_t* at = next_in_piece(length)) return at;
    return scratch;
  }

  /// Spreads what `place` put in `scratch` over the pieces.
  void spread(const std::uint8_t* written, std::size_t length, const std::uint8_t* scratch) {
    if (written != scratch) return;
    across_pieces(length, [&](std::uint8_t* to, std::size_t done, std::size_t count) {
      std::memcpy(to, scratch + done, count);
    });
  }
};

template <class Span>
std::size_t total_of(std::initializer_list<Span> pieces) {
  std::size_t total = 0;
  for (const Span piece : pieces) total += piece.size();
  return total;
}

/// Runs `steps` steps of `step` from block `counter` on.
void run(StepFn* step, Words& words, std::uint32_t counter, Poly1305& poly, const std::uint8_t* in,
         std::uint8_t* out, std::size_t steps = 1) {
  words.at[12] = counter;
  step(words.at.data(), &poly, in, out, steps);
}

/// The first step: the Poly1305 key, hashing of the associated data, and the key stream of the
/// text's first `kFirstStep` bytes (or of all `total`, if fewer) from `stream.bytes[kBlockLen]`
/// on. A text of up to five blocks takes four or six blocks, two to a register, which cost less
/// than a step; a longer one nine, the ninth made in the integer units while the vector units make
/// the others.
void begin(Words& words, ByteSpan associated, std::size_t total, Poly1305& poly, Stream& stream,
           Secret<32>& poly_key) {
  StepFn* const first = total <= 3 * kBlockLen   ? corvane_chacha20_poly1305_avx2_short4
                        : total <= 5 * kBlockLen ? corvane_chacha20_poly1305_avx2_short6
                                                 : corvane_chacha20_poly1305_avx2_first_step;
  run(first, words, 0, poly, nullptr, stream.bytes.data());
  std::copy_n(stream.bytes.begin(), poly_key.size(), poly_key.begin());
  poly.set_key(poly_key.data());
  poly.padded(associated.data(), associated.size());
}

/// Writes the tag, then wipes the Poly1305 state.
void finish(Poly1305& poly, std::size_t associated, std::size_t text, const Secret<32>& poly_key,
            std::uint8_t* tag) {
  poly.absorb(associated, text, 1);
  poly.finish(poly_key.data(), tag);
  wipe({reinterpret_cast<std::uint8_t*>(&poly), sizeof poly});
}

}  // namespace

bool supported() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
  return has;
}

void seal(std::span<const std::uint8_t, kKeyLen> key,
          std::span<const std::uint8_t, kNonceLen> nonce, ByteSpan associated,
          std::initializer_list<ByteSpan> plaintext, std::uint8_t* sealed) {
  Words words(key, nonce);
  const std::size_t total = total_of(plaintext);
  Poly1305 poly;
  Stream stream;
  Secret<32> poly_key;
  begin(words, associated, total, poly, stream, poly_key);

  // Each step's ciphertext is hashed while the next step's key stream is made; the last step's
  // after it. `length` is the last step's.
  Gather in({plaintext.begin(), plaintext.size()});
  alignas(32) std::array<std::uint8_t, kStep> scratch;
  std::size_t length = std::min(total, kFirstStep);
  apply(stream.bytes.data() + kBlockLen, in.take(length, scratch.data()), sealed, length);
  std::size_t done = length;
  std::uint32_t counter = kFirstBlocks;
  while (done < total) {
    std::uint8_t* const to = sealed + done;
    if (total - done < kStep) {
      run(corvane_chacha20_poly1305_avx2_stream32, words, counter, poly, to - length,
          stream.bytes.data());
      length = total - done;
      const std::uint8_t* from = in.take(length, scratch.data());
      apply(stream.bytes.data(), from, to, length);
      done = total;
    } else {
      // As many steps at once as one piece holds; a step that spans pieces is gathered.
      const std::size_t steps =
          std::max<std::size_t>(1, std::min(total - done, in.available()) / kStep);
      run(corvane_chacha20_poly1305_avx2_seal_steps, words, counter, poly,
          in.take(steps * kStep, scratch.data()), to, steps);
      length = kStep;
      done += steps * kStep;
      counter += static_cast<std::uint32_t>(steps * kLanes);
    }
  }
  poly.padded(sealed + done - length, length);
  finish(poly, associated.size(), total, poly_key, sealed + total);
}

void open(std::span<const std::uint8_t, kKeyLen> key,
          std::span<const std::uint8_t, kNonceLen> nonce, ByteSpan associated, ByteSpan ciphertext,
          std::initializer_list<MutableByteSpan> plaintext, std::span<std::uint8_t, kTagLen> tag) {
  Words words(key, nonce);
  const std::size_t total = ciphertext.size();
  Poly1305 poly;
  Stream stream;
  Secret<32> poly_key;
  begin(words, associated, total, poly, stream, poly_key);

  // Each step's ciphertext is hashed while its key stream is made, before the plaintext that may
  // lie over it is written. The first step's is hashed once the key is known: while the key stream
  // of a last, partial step is made, when there is one.
  Scatter out({plaintext.begin(), plaintext.size()});
  alignas(32) std::array<std::uint8_t, kStep> scratch;
  const std::uint8_t* in = ciphertext.data();
  const std::size_t first = std::min(total, kFirstStep);
  const std::size_t whole = total > kFirstStep ? (total - kFirstStep) / kStep : 0;
  const std::size_t last = total > kFirstStep ? (total - kFirstStep) % kStep : 0;
  std::optional<Stream> last_stream;  // wiped only where it was made
  if (last > 0) {
    run(corvane_chacha20_poly1305_avx2_stream32, words,
        static_cast<std::uint32_t>(kFirstBlocks + kLanes * whole), poly, in,
        last_stream.emplace().bytes.data());
  } else {
    poly.padded(in, first);
  }
  std::uint8_t* to = out.place(first, scratch.data());
  apply(stream.bytes.data() + kBlockLen, in, to, first);
  out.spread(to, first, scratch.data());
  std::size_t done = first;
  std::uint32_t counter = kFirstBlocks;
  while (total - done >= kStep) {
    // As many steps at once as one piece has room for; a step that spans pieces goes through
    // `scratch`.
    const std::size_t steps = std::max<std::size_t>(1, std::min(total - done, out.room()) / kStep);
    to = out.place(steps * kStep, scratch.data());
    run(corvane_chacha20_poly1305_avx2_open_steps, words, counter, poly, in + done, to, steps);
    out.spread(to, steps * kStep, scratch.data());
    done += steps * kStep;
    counter += static_cast<std::uint32_t>(steps * kLanes);
  }
  if (last > 0) {
    poly.padded(in + done, last);
    to = out.place(last, scratch.data());
    apply(last_stream->bytes.data(), in + done, to, last);
    out.spread(to, last, scratch.data());
  }
  finish(poly, associated.size(), total, poly_key, tag.data());
}

}  // namespace corvane::crypto::chacha20_poly1305_avx2

#endif
