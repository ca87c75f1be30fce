// A Noise cipher: one key and the nonce that it counts up, for the handshake's messages or for one
// direction of the channel after it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/bytes.h"
#include "crypto/chacha20_poly1305.h"
#include "protocol/noise/error.h"

namespace corvane::noise {

inline constexpr std::size_t kKeyLen = crypto::ChaCha20Poly1305::kKeyLen;
inline constexpr std::size_t kTagLen = crypto::ChaCha20Poly1305::kTagLen;

/// One message of a batch to seal without associated data: its plaintext in two pieces, and
/// `sealed`, which is `kTagLen` longer than they are together.
struct SealJob {
  ByteSpan head;
  ByteSpan body;
  MutableByteSpan sealed;
};

/// One message of a batch to open without associated data, into two pieces in turn.
struct OpenJob {
  ByteSpan sealed;
  MutableByteSpan head;
  MutableByteSpan body;
};

/// One key and the count of the messages that it protected. There is no rekeying.
///
/// A large batch is spread over the process's seal pool, each of whose tasks works through a run
/// of consecutive messages with a cipher context of its own; the caller's thread takes part and
/// the call returns when the batch is done. Memory: one context per pool thread that was used.
class CipherState {
 public:
  explicit CipherState(std::span<const std::uint8_t, kKeyLen> key, std::uint64_t nonce = 0)
      : cipher_(key), nonce_(nonce) {}

  /// Fills `sealed`, which is `kTagLen` longer than the pieces of the plaintext together.
  NoiseResult<> encrypt_with_ad(ByteSpan ad, std::initializer_list<ByteSpan> plaintext,
                                MutableByteSpan sealed);

  /// Fills the pieces in turn. A failure does not use up the nonce.
  NoiseResult<> decrypt_with_ad(ByteSpan ad, ByteSpan sealed,
                                std::initializer_list<MutableByteSpan> plaintext);

  /// Seals every job with the next nonces, as many calls of `encrypt_with_ad` in turn would.
  NoiseResult<> encrypt_each(std::span<const SealJob> jobs);

  /// Opens every job with the next nonces, as many calls of `decrypt_with_ad` in turn would: the
  /// error is that of the first job that fails, which uses up no nonce, and what it and the jobs
  /// after it hold must then not be used.
  NoiseResult<> decrypt_each(std::span<const OpenJob> jobs);

 private:
  /// How many tasks share out `jobs`: one keeps them on this thread.
  template <class Job>
  std::size_t tasks_for(std::span<const Job> jobs);

  /// Runs `step(cipher, nonce, job)` for every job over `tasks` tasks, and returns the index of
  /// the first job for which it returned false, or `jobs.size()`.
  template <class Job, class Step>
  std::size_t run_tasks(std::span<const Job> jobs, std::size_t tasks, Step step);

  NoiseResult<crypto::ChaCha20Poly1305::Nonce> next_nonce() const;

  crypto::ChaCha20Poly1305 cipher_;
  std::vector<crypto::ChaCha20Poly1305> clones_;  // for the tasks after the first
  std::uint64_t nonce_;
};

}  // namespace corvane::noise
