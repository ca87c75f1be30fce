// Ownership of OpenSSL's objects, and its error queue. The queue belongs to the thread and TLS
// reads it, so whoever lets a call fail must empty it before returning.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/params.h>

#include "core/bytes.h"

static_assert(OPENSSL_VERSION_PREREQ(3, 5), "Corvane needs OpenSSL 3.5; are Node's headers first?");

namespace corvane::crypto {

template <auto Free>
struct Deleter {
  void operator()(auto* object) const { Free(object); }
};

/// The one owner of an OpenSSL object that `Free` releases.
template <typename T, auto Free>
using Owned = std::unique_ptr<T, Deleter<Free>>;

using BignumPtr = Owned<BIGNUM, BN_clear_free>;
using BignumCtxPtr = Owned<BN_CTX, BN_CTX_free>;
using CipherCtxPtr = Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;
using MdCtxPtr = Owned<EVP_MD_CTX, EVP_MD_CTX_free>;
using PkeyPtr = Owned<EVP_PKEY, EVP_PKEY_free>;
using PkeyCtxPtr = Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free>;

/// The reason of the oldest error on this thread's queue, which is emptied.
std::string take_error_text();

/// Whether a call that may fail on bad input returned 1. If not, the error queue is emptied.
[[nodiscard]] bool succeeded(int status);

[[noreturn]] void throw_failure(std::string_view step);

/// For calls that only a lack of memory or a mistake of ours can fail: throws unless `status` is
/// positive.
inline void require(int status, std::string_view step) {
  if (status <= 0) throw_failure(step);
}

/// Likewise for calls that return an object, which is passed through.
template <typename T>
T* require(T* object, std::string_view step) {
  if (object == nullptr) throw_failure(step);
  return object;
}

/// A context of its own with the cipher, key and state of `source`, for another thread. Null when
/// memory runs out.
CipherCtxPtr copy_cipher_context(const EVP_CIPHER_CTX* source);

/// An input parameter that borrows `bytes`, which may be empty.
OSSL_PARAM bytes_param(const char* name, ByteSpan bytes);

/// An input parameter that borrows `text`.
OSSL_PARAM text_param(const char* name, const char* text);

/// Imports a key of `algorithm`; `selection` is `EVP_PKEY_PUBLIC_KEY` or `EVP_PKEY_KEYPAIR`. Null
/// when OpenSSL refuses the key.
PkeyPtr import_key(const char* algorithm, int selection, OSSL_PARAM* params);

/// A context for one operation with `key`.
PkeyCtxPtr new_context(EVP_PKEY* key);

}  // namespace corvane::crypto
