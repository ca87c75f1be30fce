// The ChaCha20-Poly1305 AEAD (RFC 8439).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "core/bytes.h"
#include "crypto/openssl.h"
#include "crypto/secret.h"

namespace corvane::crypto {

/// One key, set up once for any number of messages. A plaintext may lie in several pieces, so that
/// a header and a payload need not be copied together. One thread at a time; a clone serves
/// another thread. Where the processor has AVX2 and BMI2, texts go through code of our own, which
/// is quicker than OpenSSL's at every length; elsewhere through OpenSSL.
class ChaCha20Poly1305 {
 public:
  static constexpr std::size_t kKeyLen = 32;
  static constexpr std::size_t kTagLen = 16;
  using Nonce = std::array<std::uint8_t, 12>;

  /// Whose code seals and opens: the quickest that the processor runs, or OpenSSL's everywhere.
  enum class Engine : std::uint8_t { Best, OpenSsl };

  explicit ChaCha20Poly1305(std::span<const std::uint8_t, kKeyLen> key,
                            Engine engine = Engine::Best);

  /// An instance with the same key and a context of its own.
  ChaCha20Poly1305 clone() const;

  /// Fills `sealed`, which is `kTagLen` longer than the pieces together, with ciphertext and tag.
  [[nodiscard]] bool seal(const Nonce& nonce, ByteSpan associated,
                          std::initializer_list<ByteSpan> plaintext, MutableByteSpan sealed);

  /// Fills the pieces in turn. False when the tag does not verify or `sealed` is not `kTagLen`
  /// longer than the pieces together; what they hold then must not be used.
  [[nodiscard]] bool open(const Nonce& nonce, ByteSpan associated, ByteSpan sealed,
                          std::initializer_list<MutableByteSpan> plaintext);

 private:
  enum Direction { kDecrypt = 0, kEncrypt = 1 };

  ChaCha20Poly1305(CipherCtxPtr context, const Secret<kKeyLen>& key, bool own)
      : context_(std::move(context)), key_(key), own_(own) {}

  bool begin(Direction direction, const Nonce& nonce, ByteSpan associated);
  bool update(ByteSpan in, std::uint8_t* out);
  bool finish();

  CipherCtxPtr context_;
  Secret<kKeyLen> key_;  // for the code of our own; OpenSSL holds it in `context_`
  bool own_;             // whether the code of our own seals and opens
};

}  // namespace corvane::crypto
