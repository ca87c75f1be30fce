/*
 * Seals and opens Noise messages under one key with a counted nonce, singly or in batches. A small
 * batch takes the single-message path; a large one spreads over the process's seal pool, where job
 * i gets the starting nonce plus i whichever thread runs it. Threads borrow cipher copies from
 * `CipherLanes`, which the state shares with its batches and reservations. `open_later` and
 * `reserve` let work go on apart from the state, and advance the counter before they return so
 * that later calls start past those nonces.
 */
#include "protocol/noise/cipher_state.h"

#include <algorithm>

#include "core/result.h"
#include "core/saturating.h"
#include "os/seal_pool.h"
#include "os/spin.h"

namespace corvane::noise {
namespace {

// Four zero bytes, then the count in little-endian order.
crypto::ChaCha20Poly1305::Nonce nonce_of(std::uint64_t count) {
  crypto::ChaCha20Poly1305::Nonce nonce{};
  for (std::size_t i = 0; i < sizeof count; ++i) {
    // The multiplication binds before the shift. A count of 258 puts 2 into byte 4 and 1 into byte
    // 5.
    nonce[4 + i] = static_cast<std::uint8_t>(count >> 8 * i);
  }
  return nonce;
}

auto encrypt_failed() { return fail(NoiseErrorKind::EncryptFailed, "Noise encryption failed"); }
auto nonce_exhausted() {
  return fail(NoiseErrorKind::NonceExhausted, "Noise cipher nonce exhausted");
}
auto decrypt_failed() { return fail(NoiseErrorKind::DecryptFailed, "Noise decryption failed"); }

}  // namespace

// No more tasks run at once than there are threads to run them: the pool's, and the caller's of
// a batch. The pool may start fewer threads than it could.
CipherLanes::CipherLanes(const crypto::ChaCha20Poly1305& cipher) {
  const std::size_t helpers = os::SealPool::shared().helpers();
  // The bound is inclusive, which adds a lane for the caller: 3 helpers give 4 lanes. It also
  // means that there is at least one lane, which `with_lane` needs.
  for (std::size_t i = 0; i <= (helpers > 0 ? helpers : os::SealPool::kMaxHelpers); ++i) {
    lanes_.push_back(std::make_unique<Lane>(cipher.clone()));
  }
}

NoiseResult<> ReservedNonces::seal(std::span<const SealJob> jobs) {
  // One lane is held for the whole run, so the jobs are sealed in order with a single cipher copy.
  const bool sealed = jobs.size() <= count_ && lanes_->with_lane([&](auto& cipher) {
    for (const SealJob& job : jobs) {
      if (!cipher.seal(nonce_of(next_), {}, {job.head, job.body}, job.sealed)) return false;
      ++next_;
      --count_;
    }
    return true;
  });
  if (sealed) return {};
  // Giving up the remaining nonces makes every later call that has jobs fail as well.
  count_ = 0;
  return encrypt_failed();
}

NoiseResult<> CipherState::encrypt_with_ad(ByteSpan ad, std::initializer_list<ByteSpan> plaintext,
                                           MutableByteSpan sealed) {
  const auto nonce = next_nonce();
  if (!nonce) return fail(nonce.error());
  if (!cipher_.seal(*nonce, ad, plaintext, sealed)) return encrypt_failed();
  ++nonce_;
  return {};
}

NoiseResult<> CipherState::decrypt_with_ad(ByteSpan ad, ByteSpan sealed,
                                           std::initializer_list<MutableByteSpan> plaintext) {
  const auto nonce = next_nonce();
  if (!nonce) return fail(nonce.error());
  if (!cipher_.open(*nonce, ad, sealed, plaintext)) return decrypt_failed();
  ++nonce_;
  return {};
}

NoiseResult<> CipherState::encrypt_each(std::span<const SealJob> jobs) {
  if (!is_bulk(jobs)) {
    for (const SealJob& job : jobs) {
      if (auto sealed = encrypt_with_ad({}, {job.head, job.body}, job.sealed); !sealed) {
        return sealed;
      }
    }
    return {};
  }
  const std::size_t done = run_shared(jobs, [](auto& cipher, const auto& nonce, auto& job) {
    return cipher.seal(nonce, {}, {job.head, job.body}, job.sealed);
  });
  nonce_ += done;
  if (done < jobs.size()) return encrypt_failed();
  return {};
}

NoiseResult<> CipherState::decrypt_each(std::span<const OpenJob> jobs) {
  if (!is_bulk(jobs)) {
    for (const OpenJob& job : jobs) {
      if (auto opened = decrypt_with_ad({}, job.sealed, {job.head, job.body}); !opened) {
        return opened;
      }
    }
    return {};
  }
  const std::size_t done = run_shared(jobs, [](auto& cipher, const auto& nonce, auto& job) {
    return cipher.open(nonce, {}, job.sealed, {job.head, job.body});
  });
  // `done` is the index of the first failure, or the number of jobs. If job 4 of 10 fails, the
  // counter moves by 4, just as single calls would have left it.
  nonce_ += done;
  if (done < jobs.size()) return decrypt_failed();
  return {};
}

void CipherState::open_later(std::shared_ptr<OpeningBatch> batch,
                             std::optional<os::WakeHandle> waker) {
  if (!may_open_later(batch->jobs())) {
    broken_invariant("a batch opened later is one worth sharing out");
  }
  batch->lanes_ = lanes();
  batch->first_nonce_ = nonce_;
  batch->waker_ = std::move(waker);
  // The nonces of all jobs are taken before it is known whether they open, whereas `decrypt_each`
  // stops the counter at a failure.
  nonce_ += batch->jobs().size();
  os::SealPool& pool = os::SealPool::shared();
  // A task is not tied to one job; each keeps taking jobs until none is left. If `start` returns 3
  // for 40 jobs, three tasks are posted, and if it returns 0, still one.
  const std::size_t tasks = std::clamp<std::size_t>(pool.start(), 1, batch->jobs().size());
  for (std::size_t i = 0; i < tasks; ++i) {
    pool.post([batch] {
      // `help` returns true only to the thread that completed the last job, so the waker rings at
      // most once, and not at all if the owner completes it in `finish`.
      if (batch->help() && batch->waker_) batch->waker_->wake();
    });
  }
}

bool OpeningBatch::help() {
  bool finished_last = false;
  // The atomic add gives each index to one thread. It can be relaxed because results are published
  // through `unfinished_`, not through `next_`.
  for (std::size_t i = next_.fetch_add(1, std::memory_order_relaxed); i < jobs_.size();
       i = next_.fetch_add(1, std::memory_order_relaxed)) {
    // What follows a failed job stays unopened, as it would in turn.
    if (i < first_failed_.load(std::memory_order_relaxed)) {
      const OpenJob& job = jobs_[i];
      const bool opened = lanes_->with_lane([&](auto& cipher) {
        return cipher.open(nonce_of(first_nonce_ + i), {}, job.sealed, {job.head, job.body});
      });
      if (!opened) {
        std::size_t failed = first_failed_.load(std::memory_order_relaxed);
        // Keeps the lowest failed index: a failure at 4 replaces a recorded 7 but leaves a
        // recorded 2. A failed exchange reloads `failed` for the next test.
        while (i < failed && !first_failed_.compare_exchange_weak(failed, i)) {
        }
      }
    }
    // Skipped jobs count down too, or the batch would never finish. The release half publishes the
    // plaintext and `first_failed_` to whoever reads zero with acquire.
    if (unfinished_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      finished_last = true;
      unfinished_.notify_all();
    }
  }
  return finished_last;
}

NoiseResult<> OpeningBatch::outcome() const {
  // A relaxed load is enough because the caller must have seen the batch finished first, and that
  // acquire load orders this one.
  if (first_failed_.load(std::memory_order_relaxed) < jobs_.size()) return decrypt_failed();
  return {};
}

void OpeningBatch::finish() {
  help();
  if (os::spin_until(os::SealPool::kPatience, [&] { return finished(); })) return;
  // Other threads may still be inside their last jobs. The count is read again after each wait,
  // since only zero means done.
  for (std::size_t left = unfinished_.load(std::memory_order_acquire); left != 0;
       left = unfinished_.load(std::memory_order_acquire)) {
    unfinished_.wait(left, std::memory_order_acquire);
  }
}

NoiseResult<ReservedNonces> CipherState::reserve(std::size_t count) {
  // Subtracting avoids an overflow in the check. At `kMaxU64 - 3` a request for 3 succeeds and
  // leaves the counter on the reserved value, while one for 4 fails.
  if (count > kMaxU64 - nonce_) return nonce_exhausted();
  const std::uint64_t first = nonce_;
  nonce_ += count;
  return ReservedNonces(lanes(), first, count);
}

const std::shared_ptr<CipherLanes>& CipherState::lanes() {
  if (!lanes_) lanes_ = std::make_shared<CipherLanes>(cipher_);
  return lanes_;
}

// A batch that would reach the reserved nonce goes the single way, which fails where it does.
template <class Job>
bool CipherState::is_bulk(std::span<const Job> jobs, std::size_t min_length) const {
  // A single job gains nothing from sharing. The length below includes the tags, so eight sealed
  // messages of 16 KiB just reach the 128 KiB default.
  if (jobs.size() < 2 || jobs.size() > kMaxU64 - nonce_) return false;
  std::size_t length = 0;
  for (const Job& job : jobs) length += job.sealed.size();
  return length >= min_length;
}

// Each message is a task of its own, so that the caller goes on with the next while pool threads
// wake up.
template <class Job, class Step>
std::size_t CipherState::run_shared(std::span<const Job> jobs, Step step) {
  CipherLanes& shared = *lanes();
  std::atomic<std::size_t> first_failed = jobs.size();
  const std::uint64_t first_nonce = nonce_;
  os::SealPool::shared().run(jobs.size(), [&](std::size_t i) {
    // Jobs before the recorded failure still run, since one of them may fail too and become the
    // first.
    if (i > first_failed.load(std::memory_order_relaxed)) return;
    const bool done = shared.with_lane(
        [&](auto& cipher) { return step(cipher, nonce_of(first_nonce + i), jobs[i]); });
    if (done) return;
    std::size_t failed = first_failed.load(std::memory_order_relaxed);
    while (i < failed && !first_failed.compare_exchange_weak(failed, i)) {
    }
  });
  return first_failed.load(std::memory_order_relaxed);
}

// The framework reserves the last value.
NoiseResult<crypto::ChaCha20Poly1305::Nonce> CipherState::next_nonce() const {
  // The last nonce handed out is `kMaxU64 - 1`. This call does not advance the counter; its
  // callers do so once the cipher has succeeded.
  if (nonce_ == kMaxU64) return nonce_exhausted();
  return nonce_of(nonce_);
}

}  // namespace corvane::noise
