// A Noise cipher: one key and the nonce that it counts up, for the handshake's messages or for one
// direction of the channel after it.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "crypto/chacha20_poly1305.h"
#include "os/poll.h"
#include "protocol/noise/error.h"

namespace corvane::noise {

inline constexpr std::size_t kKeyLen = crypto::ChaCha20Poly1305::kKeyLen;
inline constexpr std::size_t kTagLen = crypto::ChaCha20Poly1305::kTagLen;

/// Below this much, a batch stays on the caller's thread. Each pool thread that helps costs its
/// wake-up and its wait for the next batch, which is more than it saves on fewer than eight 16 KiB
/// frames; batches that large come when a writer or a reader has fallen behind.
inline constexpr std::size_t kMinSharedLen = 128 * 1024;
/// A batch that the caller does not wait for pays for a pool thread's wake-up from less on.
inline constexpr std::size_t kMinDeferredLen = 128 * 1024;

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

/// Copies of one cipher, each used by one thread at a time. Enough for every thread that can run a
/// task of the process's seal pool, and one more.
class CipherLanes {
 public:
  explicit CipherLanes(const crypto::ChaCha20Poly1305& cipher);

  /// Calls `use(cipher)` with a copy that no other thread uses meanwhile.
  template <class Use>
  decltype(auto) with_lane(Use use) {
    std::size_t lane = 0;
    while (lanes_[lane]->busy.test_and_set(std::memory_order_acquire)) {
      lane = (lane + 1) % lanes_.size();
    }
    struct Release {
      std::atomic_flag& busy;
      ~Release() { busy.clear(std::memory_order_release); }
    } release{lanes_[lane]->busy};
    return use(lanes_[lane]->cipher);
  }

 private:
  struct Lane {
    explicit Lane(crypto::ChaCha20Poly1305 copy) : cipher(std::move(copy)) {}
    crypto::ChaCha20Poly1305 cipher;
    std::atomic_flag busy;
  };

  std::vector<std::unique_ptr<Lane>> lanes_;
};

/// A run of nonces taken from a `CipherState`, for messages that are sealed later, in order, on
/// any one thread at a time. It shares the state's cipher copies and may outlive the state.
class ReservedNonces {
 public:
  ReservedNonces() = default;

  std::size_t remaining() const { return count_; }

  /// Seals each job with the next of the nonces. Fails, and leaves nothing more to seal, when
  /// fewer are left than there are jobs or the cipher failed.
  NoiseResult<> seal(std::span<const SealJob> jobs);

 private:
  friend class CipherState;
  ReservedNonces(std::shared_ptr<CipherLanes> lanes, std::uint64_t first, std::size_t count)
      : lanes_(std::move(lanes)), next_(first), count_(count) {}

  std::shared_ptr<CipherLanes> lanes_;
  std::uint64_t next_ = 0;
  std::size_t count_ = 0;
};

/// A batch of messages that the seal pool opens while their owner goes on, with the nonces that
/// `decrypt_each` would have given them in turn. Owned jointly by the owner and the pool's tasks,
/// so that what the jobs point into, which the owner keeps beside it, lives as long as any task.
class OpeningBatch {
 public:
  explicit OpeningBatch(std::vector<OpenJob> jobs)
      : jobs_(std::move(jobs)), unfinished_(jobs_.size()), first_failed_(jobs_.size()) {}

  std::span<const OpenJob> jobs() const { return jobs_; }
  /// Whether every message opened or failed. Once it is, `opened` and the plaintexts are final.
  bool finished() const { return unfinished_.load(std::memory_order_acquire) == 0; }
  /// Opens the messages that no pool thread took yet on this thread, then waits for the rest.
  void finish();
  /// Once finished: fails, as `decrypt_each` would, where a message did not open. The plaintexts
  /// are then not to be used.
  NoiseResult<> outcome() const;

 private:
  friend class CipherState;

  /// Opens messages until none is left to take. Whether this call finished the batch.
  bool help();

  std::vector<OpenJob> jobs_;
  // Set before the batch is posted.
  std::shared_ptr<CipherLanes> lanes_;
  std::uint64_t first_nonce_ = 0;
  std::optional<os::WakeHandle> waker_;
  std::atomic<std::size_t> next_ = 0;  // the first job not yet taken
  std::atomic<std::size_t> unfinished_;
  std::atomic<std::size_t> first_failed_;
};

/// One key and the count of the messages that it protected. There is no rekeying.
///
/// The messages of a large batch are shared out over the process's seal pool, the caller's thread
/// included, and the call returns when all are done. Each thread works with a cipher context of
/// its own. Memory: a context per thread that the pool may lend, once a batch was large or nonces
/// were reserved.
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

  /// Whether `open_later` may take these jobs: they are worth sharing out, and none of them would
  /// reach the nonce that the framework reserves.
  bool may_open_later(std::span<const OpenJob> jobs) const {
    return is_bulk(jobs, kMinDeferredLen);
  }

  /// Hands the batch to the seal pool, which opens its jobs as `decrypt_each` would, while the
  /// caller goes on, and takes their nonces. The pool thread that finishes the batch rings
  /// `waker`. Where the pool has no threads, the batch is opened before this returns. Once a job
  /// failed, the cipher must not be used again. Only for jobs that `may_open_later` takes.
  void open_later(std::shared_ptr<OpeningBatch> batch, std::optional<os::WakeHandle> waker);

  /// Takes the next `count` nonces for messages without associated data that are sealed later,
  /// as many calls of `encrypt_with_ad` in turn would seal them. Fails where the last of those
  /// calls would, and then takes none.
  NoiseResult<ReservedNonces> reserve(std::size_t count);

 private:
  /// Whether `jobs` are worth sharing out.
  template <class Job>
  bool is_bulk(std::span<const Job> jobs, std::size_t min_length = kMinSharedLen) const;

  /// Runs `step(cipher, nonce, job)` for every job on the pool, and returns the index of the
  /// first job for which it returned false, or `jobs.size()`.
  template <class Job, class Step>
  std::size_t run_shared(std::span<const Job> jobs, Step step);

  const std::shared_ptr<CipherLanes>& lanes();

  NoiseResult<crypto::ChaCha20Poly1305::Nonce> next_nonce() const;

  crypto::ChaCha20Poly1305 cipher_;
  std::shared_ptr<CipherLanes> lanes_;  // created with the first large batch or reservation
  std::uint64_t nonce_;
};

}  // namespace corvane::noise
