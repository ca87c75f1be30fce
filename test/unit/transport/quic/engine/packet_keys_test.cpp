/*
 * Compares the ngtcp2 crypto calls as the program links them with OpenSSL alone, which the __real_
 * symbols reach. Both sides get the same key, nonce and header, so their output must match byte
 * for byte, whether or not a key of our own is attached to the OpenSSL context. Contexts made
 * through one set of functions are freed through the same set. The last test seals with a copied
 * key after its source has been destroyed.
 */
#include "transport/quic/engine/packet_keys.h"

#include <array>
#include <memory>

#include <gtest/gtest.h>
#include <ngtcp2/ngtcp2_crypto.h>

#include "crypto/aes128_gcm.h"
#include "support/hex.h"
#include "transport/quic/engine/train_sealer.h"

// What the linker's wrapping leaves of ngtcp2's own: OpenSSL alone.
extern "C" decltype(ngtcp2_crypto_aead_ctx_encrypt_init) __real_ngtcp2_crypto_aead_ctx_encrypt_init;
extern "C" decltype(ngtcp2_crypto_aead_ctx_free) __real_ngtcp2_crypto_aead_ctx_free;
extern "C" decltype(ngtcp2_crypto_cipher_ctx_encrypt_init)
    __real_ngtcp2_crypto_cipher_ctx_encrypt_init;
extern "C" decltype(ngtcp2_crypto_cipher_ctx_free) __real_ngtcp2_crypto_cipher_ctx_free;
extern "C" decltype(ngtcp2_crypto_hp_mask) __real_ngtcp2_crypto_hp_mask;

namespace corvane::quic {
namespace {

using test::from_hex;

const ByteVec kKey = from_hex("feffe9928665731c6d6a8f9467308308");
const ByteVec kNonce = from_hex("cafebabefacedbaddecaf888");
// Passed as associated data: the tag covers it but it is not encrypted, so sealed output is the
// text plus a 16-byte tag.
const ByteVec kHeader = from_hex("41 0102030405060708 00a1");

/// ngtcp2's handles of a key, made and freed as ngtcp2 does.
struct Key {
  Key(const EVP_CIPHER* cipher, bool sealing) : aead{const_cast<EVP_CIPHER*>(cipher), 16} {
    const auto init =
        sealing ? ngtcp2_crypto_aead_ctx_encrypt_init : ngtcp2_crypto_aead_ctx_decrypt_init;
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_EQ(init(&context, &aead, kKey.data(), kNonce.size()), 0);
  }
  ~Key() { ngtcp2_crypto_aead_ctx_free(&context); }
  // The destructor frees the context, so a copy would free the same handle twice.
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // The nonce is the same in every call, so the result depends on the key and the text alone and
  // can be compared with another implementation's.
  ByteVec seal(ByteSpan text) const {
    ByteVec sealed(text.size() + 16);
    EXPECT_EQ(ngtcp2_crypto_encrypt(sealed.data(), &aead, &context, text.data(), text.size(),
                                    kNonce.data(), kNonce.size(), kHeader.data(), kHeader.size()),
              0);
    return sealed;
  }
  /// Null when the tag does not verify.
  std::optional<ByteVec> open(ByteSpan sealed) const {
    // The input must hold at least the 16-byte tag, or this subtraction wraps around.
    ByteVec text(sealed.size() - 16);
    if (ngtcp2_crypto_decrypt(text.data(), &aead, &context, sealed.data(), sealed.size(),
                              kNonce.data(), kNonce.size(), kHeader.data(), kHeader.size()) != 0) {
      return std::nullopt;
    }
    return text;
  }
  // Our own key hangs on the OpenSSL context as its app data; null means that OpenSSL does the
  // work.
  bool has_ours() const {
    return EVP_CIPHER_CTX_get_app_data(static_cast<EVP_CIPHER_CTX*>(context.native_handle)) !=
           nullptr;
  }

  ngtcp2_crypto_aead aead;
  ngtcp2_crypto_aead_ctx context{};
};

// The bytes that leave are OpenSSL's whichever seals them, at every size of a packet; a packet
// that was altered is refused.
TEST(PacketKeys, SealAndOpenAsOpenSslDoesWhicheverCipherServes) {
  for (const EVP_CIPHER* cipher : {EVP_aes_128_gcm(), EVP_chacha20_poly1305()}) {
    const bool aes = cipher == EVP_aes_128_gcm();
    const Key sealing(cipher, true), opening(cipher, false);
#if defined(CORVANE_HAS_AES128_GCM)
    EXPECT_EQ(sealing.has_ours(), aes && crypto::aes128_gcm_supported());
    EXPECT_EQ(opening.has_ours(), aes && crypto::aes128_gcm_supported());
#endif
    // Made by the unwrapped function, so it carries no key of ours, and the same
    // ngtcp2_crypto_encrypt below gives the reference bytes.
    ngtcp2_crypto_aead_ctx plain{};
    ASSERT_EQ(__real_ngtcp2_crypto_aead_ctx_encrypt_init(&plain, &sealing.aead, kKey.data(), 12),
              0);

    // Most of these end in a partial 16-byte block: 37 is two blocks and 5 bytes, 1452 is 90
    // blocks and 12, while 128 is exactly eight.
    for (const std::size_t length : {1, 37, 128, 1000, 1452}) {
      const ByteVec text(length, 0x3c);
      const ByteVec sealed = sealing.seal(text);
      ByteVec expected(length + 16);
      ASSERT_EQ(ngtcp2_crypto_encrypt(expected.data(), &sealing.aead, &plain, text.data(), length,
                                      kNonce.data(), 12, kHeader.data(), kHeader.size()),
                0);
      EXPECT_EQ(sealed, expected) << aes << " " << length;
      EXPECT_EQ(opening.open(sealed), text) << aes << " " << length;
      ByteVec altered = sealed;
      // length / 2 is below length, so the flipped bit lies in the ciphertext, even at length 1,
      // and not in the tag.
      altered[length / 2] ^= 0x40;
      EXPECT_EQ(opening.open(altered), std::nullopt) << aes << " " << length;
    }
    __real_ngtcp2_crypto_aead_ctx_free(&plain);
  }
}

// A header's mask is OpenSSL's whichever makes it.
TEST(PacketKeys, MaskHeadersAsOpenSslDoes) {
  // 32 bytes for ChaCha20; AES-128 reads just the first 16.
  const ByteVec header_key =
      from_hex("9f50449e04a0e810283a1e9933adedd2 9f50449e04a0e810283a1e9933adedd2");
  const ByteVec sample = from_hex("d1b1c98dd7689fb8ec11d242b123dc9b");
  for (const EVP_CIPHER* cipher : {EVP_aes_128_ecb(), EVP_chacha20()}) {
    const ngtcp2_crypto_cipher hp{const_cast<EVP_CIPHER*>(cipher)};
    ngtcp2_crypto_cipher_ctx ours{}, plain{};
    ASSERT_EQ(ngtcp2_crypto_cipher_ctx_encrypt_init(&ours, &hp, header_key.data()), 0);
    ASSERT_EQ(__real_ngtcp2_crypto_cipher_ctx_encrypt_init(&plain, &hp, header_key.data()), 0);
#if defined(CORVANE_HAS_AES128_GCM)
    EXPECT_EQ(own_key(*static_cast<EVP_CIPHER_CTX*>(ours.native_handle)) != nullptr,
              cipher == EVP_aes_128_ecb() && crypto::aes128_gcm_supported());
#endif
    std::array<std::uint8_t, NGTCP2_HP_SAMPLELEN> mask{}, expected{};
    ASSERT_EQ(ngtcp2_crypto_hp_mask(mask.data(), &hp, &ours, sample.data()), 0);
    ASSERT_EQ(__real_ngtcp2_crypto_hp_mask(expected.data(), &hp, &plain, sample.data()), 0);
    // Header protection needs five mask bytes, one for the first byte and up to four for the
    // packet number. What lies beyond them may differ by cipher and is not compared.
    EXPECT_EQ(ByteVec(mask.begin(), mask.begin() + NGTCP2_HP_MASKLEN),
              ByteVec(expected.begin(), expected.begin() + NGTCP2_HP_MASKLEN));
    // The known answer holds for AES alone. It also catches a mistake that both sides share, which
    // comparing them with each other cannot.
    if (cipher == EVP_aes_128_ecb()) {
      EXPECT_EQ(test::to_hex(ByteSpan(mask).first(5)), "437b9aec36");  // RFC 9001, appendix A.2
    }
    ngtcp2_crypto_cipher_ctx_free(&ours);
    __real_ngtcp2_crypto_cipher_ctx_free(&plain);
  }
}

// The seal pool seals with copies of a key, which may outlive it.
TEST(PacketKeys, ACopyOfAKeySealsAfterTheKeyIsGone) {
  auto key = std::make_unique<Key>(EVP_aes_128_gcm(), true);
  const ByteVec text(300, 0x11);
  const ByteVec expected = key->seal(text);
  const std::shared_ptr<SealingKey> copy = SealingKey::copy_of(key->context.native_handle);
  ASSERT_NE(copy, nullptr);
  // Copied out before the reset, since it is a member of the key being destroyed. The cipher it
  // points to belongs to OpenSSL and outlives the key.
  const ngtcp2_crypto_aead aead = key->aead;
  key.reset();

  crypto::CipherCtxPtr context = copy->take();
  ASSERT_NE(context, nullptr);
  // This handle only borrows the context, which `context` owns until it is given back, so it must
  // not be freed or used after that.
  const ngtcp2_crypto_aead_ctx handle{context.get()};
  ByteVec sealed(text.size() + 16);
  ASSERT_EQ(ngtcp2_crypto_encrypt(sealed.data(), &aead, &handle, text.data(), text.size(),
                                  kNonce.data(), kNonce.size(), kHeader.data(), kHeader.size()),
            0);
  EXPECT_EQ(sealed, expected);
  copy->give_back(std::move(context));
}

}  // namespace
}  // namespace corvane::quic
