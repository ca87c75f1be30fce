#include "protocol/noise/cipher_state.h"

#include <algorithm>

#include "core/saturating.h"
#include "os/seal_pool.h"

namespace corvane::noise {
namespace {

// Below this much, a batch stays on the caller's thread: a pool thread takes about as long to
// wake as one 16 KiB frame takes to seal, and small messages must not wait for one.
constexpr std::size_t kMinSharedLen = 64 * 1024;

// Four zero bytes, then the count in little-endian order.
crypto::ChaCha20Poly1305::Nonce nonce_of(std::uint64_t count) {
  crypto::ChaCha20Poly1305::Nonce nonce{};
  for (std::size_t i = 0; i < sizeof count; ++i) {
    nonce[4 + i] = static_cast<std::uint8_t>(count >> 8 * i);
  }
  return nonce;
}

auto encrypt_failed() { return fail(NoiseErrorKind::EncryptFailed, "Noise encryption failed"); }
auto decrypt_failed() { return fail(NoiseErrorKind::DecryptFailed, "Noise decryption failed"); }

}  // namespace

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
  const std::size_t tasks = tasks_for(jobs);
  if (tasks < 2) {
    for (const SealJob& job : jobs) {
      if (auto sealed = encrypt_with_ad({}, {job.head, job.body}, job.sealed); !sealed) {
        return sealed;
      }
    }
    return {};
  }
  const std::size_t done = run_tasks(jobs, tasks, [](auto& cipher, const auto& nonce, auto& job) {
    return cipher.seal(nonce, {}, {job.head, job.body}, job.sealed);
  });
  nonce_ += done;
  if (done < jobs.size()) return encrypt_failed();
  return {};
}

NoiseResult<> CipherState::decrypt_each(std::span<const OpenJob> jobs) {
  const std::size_t tasks = tasks_for(jobs);
  if (tasks < 2) {
    for (const OpenJob& job : jobs) {
      if (auto opened = decrypt_with_ad({}, job.sealed, {job.head, job.body}); !opened) {
        return opened;
      }
    }
    return {};
  }
  const std::size_t done = run_tasks(jobs, tasks, [](auto& cipher, const auto& nonce, auto& job) {
    return cipher.open(nonce, {}, job.sealed, {job.head, job.body});
  });
  nonce_ += done;
  if (done < jobs.size()) return decrypt_failed();
  return {};
}

// A batch that would reach the reserved nonce goes the single way, which fails where it does.
template <class Job>
std::size_t CipherState::tasks_for(std::span<const Job> jobs) {
  if (jobs.size() < 2 || jobs.size() > kMaxU64 - nonce_) return 1;
  std::size_t length = 0;
  for (const Job& job : jobs) length += job.sealed.size();
  if (length < kMinSharedLen) return 1;
  // The pool starts with its first batch; where it could start no thread, the caller runs every
  // task itself.
  const std::size_t helpers = os::SealPool::shared().helpers();
  return std::min(jobs.size(), (helpers > 0 ? helpers : os::SealPool::kMaxHelpers) + 1);
}

template <class Job, class Step>
std::size_t CipherState::run_tasks(std::span<const Job> jobs, std::size_t tasks, Step step) {
  while (clones_.size() + 1 < tasks) clones_.push_back(cipher_.clone());
  // Each task writes only its own entry: the first of its jobs that failed.
  std::vector<std::size_t> failed(tasks, jobs.size());
  const std::uint64_t first_nonce = nonce_;
  os::SealPool::shared().run(tasks, [&](std::size_t task) {
    crypto::ChaCha20Poly1305& cipher = task == 0 ? cipher_ : clones_[task - 1];
    const std::size_t end = jobs.size() * (task + 1) / tasks;
    for (std::size_t i = jobs.size() * task / tasks; i < end; ++i) {
      if (!step(cipher, nonce_of(first_nonce + i), jobs[i])) {
        failed[task] = i;
        return;
      }
    }
  });
  return *std::ranges::min_element(failed);
}

// The framework reserves the last value.
NoiseResult<crypto::ChaCha20Poly1305::Nonce> CipherState::next_nonce() const {
  if (nonce_ == kMaxU64)
    return fail(NoiseErrorKind::NonceExhausted, "Noise cipher nonce exhausted");
  return nonce_of(nonce_);
}

}  // namespace corvane::noise
