// AES-128 and AES-128-GCM (NIST SP 800-38D) on the processor's AES and carry-less multiply
// instructions, for QUIC's packets: OpenSSL's call costs more than a short packet's cipher does.
// On an AMD Zen 3 core, where OpenSSL seals a 30-byte packet in about 160 ns and a 1,424-byte one
// in 480, these take 43 and 215 with VAES, and 43 and 365 without it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#if defined(__x86_64__)
#define CORVANE_HAS_AES128_GCM 1
#endif

namespace corvane::crypto {

#if defined(CORVANE_HAS_AES128_GCM)

/// Whether this processor has the instructions, asked once.
bool aes128_gcm_supported();

/// An expanded AES-128 key. Immutable once made, so any number of threads may use it at once.
class Aes128 {
 public:
  static constexpr std::size_t kKeyLen = 16;
  static constexpr std::size_t kBlockLen = 16;

  /// Null without the instructions.
  static std::unique_ptr<Aes128> create(std::span<const std::uint8_t, kKeyLen> key);
  ~Aes128();
  Aes128(const Aes128&) = delete;
  Aes128& operator=(const Aes128&) = delete;

  /// Encrypts the `kBlockLen` bytes at `in` into `out`.
  void encrypt_block(const std::uint8_t* in, std::uint8_t* out) const;

 private:
  friend class Aes128Gcm;
  Aes128() = default;
  void expand(const std::uint8_t* key);

  alignas(16) std::array<std::array<std::uint8_t, 16>, 11> round_keys_{};
};

/// An AES-128-GCM key with a 96-bit nonce and a 128-bit tag. Any number of threads may use it at
/// once: it only changes to keep the tables that the first long packet made. Input and output may
/// be the same buffer.
class Aes128Gcm {
 public:
  static constexpr std::size_t kKeyLen = 16;
  static constexpr std::size_t kNonceLen = 12;
  static constexpr std::size_t kTagLen = 16;

  /// Which of three copies of the same cipher seals and opens. `Vaes` takes two blocks to an
  /// instruction in 256-bit registers (VAES, VPCLMULQDQ and AVX2), and is `Avx` for packets of up
  /// to four blocks sealed or three opened, where that is as fast; `Avx` takes one block to an
  /// instruction in the three-operand forms; `Legacy` any processor with the AES instructions can
  /// run. `Best` is the first of these that this processor has.
  enum class Encoding : std::uint8_t { Best, Vaes, Avx, Legacy };

  /// Null without the instructions, or without those that `encoding` names.
  static std::unique_ptr<Aes128Gcm> create(std::span<const std::uint8_t, kKeyLen> key,
                                           Encoding encoding = Encoding::Best);

  /// The copy that seals and opens, `Best` resolved.
  Encoding encoding() const { return encoding_; }
  ~Aes128Gcm();
  Aes128Gcm(const Aes128Gcm&) = delete;
  Aes128Gcm& operator=(const Aes128Gcm&) = delete;

  /// The same key, for an owner that may outlive this one's.
  std::unique_ptr<Aes128Gcm> clone() const;

  /// The block cipher under the same key.
  const Aes128& cipher() const { return cipher_; }

  /// Writes `length` bytes of ciphertext and then the tag to `out`.
  void seal(std::uint8_t* out, const std::uint8_t* plaintext, std::size_t length,
            const std::uint8_t* nonce, const std::uint8_t* aad, std::size_t aad_length) const;

  /// Plaintext that lies apart from the output: `length` bytes at `source`, which belong `offset`
  /// bytes into it.
  struct Gathered {
    std::size_t offset;
    const std::uint8_t* source;
    std::size_t length;
  };

  /// As `seal` in place, of the `length` bytes at `out`, but for `pieces`, whose bytes are read
  /// where they lie instead: they are in ascending order, apart, within `length`, and none overlaps
  /// `out`. The 256-bit copy reads each piece once, as it encrypts it, so that data from memory
  /// is not first copied in; the others write the pieces into `out` and seal it there.
  void seal_gathered(std::uint8_t* out, std::size_t length, std::span<const Gathered> pieces,
                     const std::uint8_t* nonce, const std::uint8_t* aad,
                     std::size_t aad_length) const;

  /// Writes `length - kTagLen` bytes of plaintext to `out`; `sealed` ends with the tag. False when
  /// the tag does not verify, and then what `out` holds must not be used: the ciphertext is
  /// decrypted as it is hashed, so in place it is gone as well.
  [[nodiscard]] bool open(std::uint8_t* out, const std::uint8_t* sealed, std::size_t length,
                          const std::uint8_t* nonce, const std::uint8_t* aad,
                          std::size_t aad_length) const;

 private:
  // Blocks hashed with one reduction: eight in the bulk, and at the end up to eight and the
  // lengths.
  static constexpr std::size_t kPowers = 9;

  Aes128Gcm() = default;

  Aes128 cipher_;
  /// H to H^9, byte-reversed and divided by x, lowest power first.
  alignas(16) std::array<std::array<std::uint8_t, 16>, kPowers> powers_{};
  /// The halves of each power XORed, as Karatsuba's middle product takes them.
  alignas(16) std::array<std::array<std::uint8_t, 16>, kPowers> folded_{};

  // The 256-bit copy hashes sixteen blocks with one reduction, two to a register, and at the end
  // up to seventeen: the rest, the lengths and a short packet's AAD.
  static constexpr std::size_t kHighestPower = 17;
  using DescendingPowers = std::array<std::array<std::uint8_t, 16>, kHighestPower + 1>;
  struct PowerPairs {
    /// H^17 down to H, and then 0 for no power: two blocks in a register take H^n in the lower
    /// half and H^(n-1) in the upper one, which lie side by side here. The last register of an odd
    /// count of blocks takes H and 0, its upper half not being a block.
    alignas(32) DescendingPowers powers;
    /// Their halves XORed, for the middle products.
    alignas(32) DescendingPowers folded;

    void wipe();
  };

  /// The pairs, made for the first packet that needs them and then kept; null where there was no
  /// memory for them. Many keys never take a long packet, such as the next keys that a connection
  /// holds ready for a key update.
  const PowerPairs* power_pairs() const {
    const PowerPairs* made = pairs_.load(std::memory_order_acquire);
    return made != nullptr ? made : make_power_pairs();
  }
  const PowerPairs* make_power_pairs() const;

  mutable std::atomic<PowerPairs*> pairs_ = nullptr;
  Encoding encoding_ = Encoding::Legacy;
};

#endif

}  // namespace corvane::crypto
