#include "crypto/chacha20_poly1305.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include <openssl/core_names.h>
#include <openssl/crypto.h>

#include "crypto/chacha20_poly1305_avx2.h"

namespace corvane::crypto {
namespace {

// Fetched once and never freed: other threads may still encrypt while the process exits.
const EVP_CIPHER* cipher() {
  static const EVP_CIPHER* const fetched =
      require(EVP_CIPHER_fetch(nullptr, "ChaCha20-Poly1305", nullptr), "fetching a cipher");
  return fetched;
}

template <class Span>
bool fits(std::initializer_list<Span> plaintext, ByteSpan sealed) {
  std::size_t length = ChaCha20Poly1305::kTagLen;
  for (const Span piece : plaintext) length += piece.size();
  return length == sealed.size() && std::in_range<int>(length);
}

// OpenSSL makes the key stream of a block that a piece ends inside on its own, which costs more
// than the block's share of a long run, and then starts the next piece inside that block. So the
// start of the text, up to eight blocks (the widest step of the vector code), is gathered into one
// piece when the first piece is shorter than that: the header before a payload costs nothing then.
constexpr std::size_t kGatherLen = 512;

/// The first `kGatherLen` bytes of the pieces (or all, when they are shorter), and where the
/// rest starts: the index of the piece and the offset in it.
struct Head {
  std::size_t length = 0;
  std::size_t piece = 0;
  std::size_t offset = 0;
};

template <class Span>
Head head_of(std::initializer_list<Span> pieces) {
  Head head;
  if (pieces.size() < 2 || pieces.begin()->size() >= kGatherLen) return head;
  for (const Span piece : pieces) {
    const std::size_t taken = std::min(piece.size(), kGatherLen - head.length);
    head.length += taken;
    if (taken < piece.size()) {
      head.offset = taken;
      break;
    }
    ++head.piece;
  }
  return head;
}

bool own_code_for([[maybe_unused]] ChaCha20Poly1305::Engine engine) {
#if defined(CORVANE_HAS_CHACHA20_POLY1305_AVX2)
  return engine == ChaCha20Poly1305::Engine::Best && chacha20_poly1305_avx2::supported();
#else
  return false;
#endif
}

}  // namespace

ChaCha20Poly1305::ChaCha20Poly1305(std::span<const std::uint8_t, kKeyLen> key, Engine engine)
    : context_(require(EVP_CIPHER_CTX_new(), "creating a cipher context")),
      key_(key),
      own_(own_code_for(engine)) {
  require(EVP_CipherInit_ex2(context_.get(), cipher(), key.data(), nullptr, kEncrypt, nullptr),
          "setting a cipher key");
}

ChaCha20Poly1305 ChaCha20Poly1305::clone() const {
  return ChaCha20Poly1305(
      CipherCtxPtr(require(EVP_CIPHER_CTX_dup(context_.get()), "copying a cipher context")), key_,
      own_);
}

bool ChaCha20Poly1305::seal(const Nonce& nonce, ByteSpan associated,
                            std::initializer_list<ByteSpan> plaintext, MutableByteSpan sealed) {
  if (!fits(plaintext, sealed)) return false;
#if defined(CORVANE_HAS_CHACHA20_POLY1305_AVX2)
  if (own_) {
    chacha20_poly1305_avx2::seal(key_.span(), nonce, associated, plaintext, sealed.data());
    return true;
  }
#endif
  if (!begin(kEncrypt, nonce, associated)) return false;
  std::uint8_t* out = sealed.data();
  const auto head = head_of(plaintext);
  if (head.length > 0) {
    std::array<std::uint8_t, kGatherLen> gathered;
    std::size_t at = 0;
    for (const ByteSpan piece : plaintext) {
      const ByteSpan taken = piece.first(std::min(piece.size(), head.length - at));
      if (!taken.empty()) std::memcpy(gathered.data() + at, taken.data(), taken.size());
      at += taken.size();
      if (at == head.length) break;
    }
    if (!update(std::span(gathered).first(head.length), out)) return false;
    out += head.length;
  }
  for (std::size_t i = head.piece; i < plaintext.size(); ++i) {
    const ByteSpan piece = plaintext.begin()[i].subspan(i == head.piece ? head.offset : 0);
    if (!update(piece, out)) return false;
    out += piece.size();
  }
  OSSL_PARAM tag[] = {OSSL_PARAM_construct_octet_string(OSSL_CIPHER_PARAM_AEAD_TAG, out, kTagLen),
                      OSSL_PARAM_construct_end()};
  return finish() && succeeded(EVP_CIPHER_CTX_get_params(context_.get(), tag));
}

bool ChaCha20Poly1305::open(const Nonce& nonce, ByteSpan associated, ByteSpan sealed,
                            std::initializer_list<MutableByteSpan> plaintext) {
  if (!fits(plaintext, sealed)) return false;
#if defined(CORVANE_HAS_CHACHA20_POLY1305_AVX2)
  if (own_) {
    const std::size_t length = sealed.size() - kTagLen;
    Secret<kTagLen> tag;  // what would verify a forgery of this text
    chacha20_poly1305_avx2::open(key_.span(), nonce, associated, sealed.first(length), plaintext,
                                 tag);
    return CRYPTO_memcmp(tag.data(), sealed.data() + length, kTagLen) == 0;
  }
#endif
  if (!begin(kDecrypt, nonce, associated)) return false;
  const auto head = head_of(plaintext);
  if (head.length > 0) {
    std::array<std::uint8_t, kGatherLen> gathered;
    if (!update(sealed.first(head.length), gathered.data())) return false;
    sealed = sealed.subspan(head.length);
    std::size_t at = 0;
    for (const MutableByteSpan piece : plaintext) {
      const std::size_t count = std::min(piece.size(), head.length - at);
      if (count > 0) std::memcpy(piece.data(), gathered.data() + at, count);
      at += count;
      if (at == head.length) break;
    }
  }
  for (std::size_t i = head.piece; i < plaintext.size(); ++i) {
    const MutableByteSpan piece = plaintext.begin()[i].subspan(i == head.piece ? head.offset : 0);
    if (!update(sealed.first(piece.size()), piece.data())) return false;
    sealed = sealed.subspan(piece.size());
  }
  const OSSL_PARAM tag[] = {bytes_param(OSSL_CIPHER_PARAM_AEAD_TAG, sealed),
                            OSSL_PARAM_construct_end()};
  return succeeded(EVP_CIPHER_CTX_set_params(context_.get(), tag)) && finish();
}

bool ChaCha20Poly1305::begin(Direction direction, const Nonce& nonce, ByteSpan associated) {
  return succeeded(EVP_CipherInit_ex2(context_.get(), nullptr, nullptr, nonce.data(), direction,
                                      nullptr)) &&
         update(associated, nullptr);
}

bool ChaCha20Poly1305::update(ByteSpan in, std::uint8_t* out) {
  int written = 0;
  return in.empty() || succeeded(EVP_CipherUpdate(context_.get(), out, &written, in.data(),
                                                  static_cast<int>(in.size())));
}

bool ChaCha20Poly1305::finish() {
  std::uint8_t unused = 0;  // a stream cipher holds nothing back
  int written = 0;
  return succeeded(EVP_CipherFinal_ex(context_.get(), &unused, &written));
}

}  // namespace corvane::crypto
