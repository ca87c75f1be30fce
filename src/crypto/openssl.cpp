/*
 * Shared helpers for OpenSSL's error queue, parameters and key contexts. Failures either become an
 * exception carrying the queue's text or a plain false or null with the queue emptied, so that no
 * stale entry is blamed for a later failure on the same thread.
 */
#include "crypto/openssl.h"

#include <stdexcept>

#include <openssl/err.h>

#include "core/format.h"

namespace corvane::crypto {

std::string take_error_text() {
  // Peeks at the oldest entry, usually nearest the cause. The reason is null when the queue is
  // empty or the code has no text.
  const char* reason = ERR_reason_error_string(ERR_peek_error());
  std::string text = reason != nullptr ? reason : "unknown error";
  ERR_clear_error();
  return text;
}

bool succeeded(int status) {
  // EVP calls may return 0 or a negative number on failure, so only 1 counts as success.
  if (status != 1) ERR_clear_error();
  return status == 1;
}

void throw_failure(std::string_view step) {
  throw std::runtime_error(fmt::format("OpenSSL failed {}: {}", step, take_error_text()));
}

CipherCtxPtr copy_cipher_context(const EVP_CIPHER_CTX* source) {
  CipherCtxPtr copy(EVP_CIPHER_CTX_new());
  if (copy == nullptr || !succeeded(EVP_CIPHER_CTX_copy(copy.get(), source))) return nullptr;
  return copy;
}

OSSL_PARAM bytes_param(const char* name, ByteSpan bytes) {
  static constexpr std::uint8_t kNothing = 0;  // OpenSSL takes a null pointer for "not given"
  const std::uint8_t* data = bytes.empty() ? &kNothing : bytes.data();
  return OSSL_PARAM_construct_octet_string(name, const_cast<std::uint8_t*>(data), bytes.size());
}

OSSL_PARAM text_param(const char* name, const char* text) {
  // Size 0 makes OpenSSL measure the text with strlen, so it must be null-terminated.
  return OSSL_PARAM_construct_utf8_string(name, const_cast<char*>(text), 0);
}

PkeyPtr import_key(const char* algorithm, int selection, OSSL_PARAM* params) {
  const PkeyCtxPtr context(
      require(EVP_PKEY_CTX_new_from_name(nullptr, algorithm, nullptr), "fetching a key type"));
  require(EVP_PKEY_fromdata_init(context.get()), "starting a key import");
  EVP_PKEY* key = nullptr;
  // Null means the key material was refused, which callers can treat as bad input; failures before
  // this point throw.
  if (!succeeded(EVP_PKEY_fromdata(context.get(), &key, selection, params))) return nullptr;
  return PkeyPtr(key);
}

PkeyCtxPtr new_context(EVP_PKEY* key) {
  return PkeyCtxPtr(
      require(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr), "creating a key context"));
}

}  // namespace corvane::crypto
