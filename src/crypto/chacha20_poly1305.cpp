#include "crypto/chacha20_poly1305.h"

#include <utility>

#include <openssl/core_names.h>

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

}  // namespace

ChaCha20Poly1305::ChaCha20Poly1305(std::span<const std::uint8_t, kKeyLen> key)
    : context_(require(EVP_CIPHER_CTX_new(), "creating a cipher context")) {
  require(EVP_CipherInit_ex2(context_.get(), cipher(), key.data(), nullptr, kEncrypt, nullptr),
          "setting a cipher key");
}

bool ChaCha20Poly1305::seal(const Nonce& nonce, ByteSpan associated,
                            std::initializer_list<ByteSpan> plaintext, MutableByteSpan sealed) {
  if (!fits(plaintext, sealed) || !begin(kEncrypt, nonce, associated)) return false;
  std::uint8_t* out = sealed.data();
  for (const ByteSpan piece : plaintext) {
    if (!update(piece, out)) return false;
    out += piece.size();
  }
  OSSL_PARAM tag[] = {OSSL_PARAM_construct_octet_string(OSSL_CIPHER_PARAM_AEAD_TAG, out, kTagLen),
                      OSSL_PARAM_construct_end()};
  return finish() && succeeded(EVP_CIPHER_CTX_get_params(context_.get(), tag));
}

bool ChaCha20Poly1305::open(const Nonce& nonce, ByteSpan associated, ByteSpan sealed,
                            std::initializer_list<MutableByteSpan> plaintext) {
  if (!fits(plaintext, sealed) || !begin(kDecrypt, nonce, associated)) return false;
  for (const MutableByteSpan piece : plaintext) {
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
