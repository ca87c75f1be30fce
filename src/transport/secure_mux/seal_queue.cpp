#include "transport/secure_mux/seal_queue.h"

#include <utility>

#include "core/result.h"
#include "os/seal_pool.h"
#include "os/spin.h"

namespace corvane::secure_mux {

/// What a posted task owns, shared with the queue until the queue takes or drops it.
struct SealQueue::Run {
  std::array<yamux::Frame, kRunFrames> frames;
  std::array<yamux::EncodedHeader, kRunFrames> headers;
  std::size_t count = 0;
  noise::PendingFrames pending;
  ByteBlock sealed;
  noise::NoiseResult<> outcome;  // written before `done`
  std::atomic<bool> done = false;
  std::shared_ptr<Signal> signal;
  std::optional<os::WakeHandle> waker;

  void seal() {
    std::array<noise::Plaintext, kRunFrames> plaintexts;
    for (std::size_t i = 0; i < count; ++i) plaintexts[i] = {headers[i], frames[i].payload};
    outcome = pending.seal(std::span(plaintexts).first(count), sealed.span());
    done.store(true);
    done.notify_all();  // a system call only when the owner sleeps in `wait`
    // An owner in its turn looks at the queue after it leaves the turn, and so sees `done`; one
    // that has left it needs the wake. Only the last run rings: while runs follow each other, the
    // owner's next turn takes what the earlier ones sealed.
    if (signal->unfinished.fetch_sub(1) == 1 && waker && !signal->owner_in_turn.load()) {
      waker->wake();
    }
  }
};

bool SealQueue::end_turn() {
  signal_->owner_in_turn.store(false);
  return !pieces_.empty() && pieces_.front().run && pieces_.front().run->done.load();
}

void SealQueue::post(std::span<yamux::Frame> frames, noise::PendingFrames pending,
                     std::size_t length) {
  if (frames.empty() || frames.size() > kRunFrames) {
    broken_invariant("a sealing run holds between one and four frames");
  }
  auto run = std::make_shared<Run>();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    run->frames[i] = std::move(frames[i]);
    run->headers[i] = run->frames[i].encode_header();
  }
  run->count = frames.size();
  run->pending = std::move(pending);
  run->sealed = ByteBlock(length);
  run->signal = signal_;
  run->waker = waker_;
  signal_->unfinished.fetch_add(1, std::memory_order_relaxed);
  pieces_.push_back({run, {}, length});
  length_ += length;
  os::SealPool::shared().post([run = std::move(run)] { run->seal(); });
}

void SealQueue::push(Bytes sealed) {
  const std::size_t length = sealed.size();
  pieces_.push_back({nullptr, std::move(sealed), length});
  length_ += length;
}

bool SealQueue::is_ready() const {
  return !pieces_.empty() &&
         (!pieces_.front().run || pieces_.front().run->done.load(std::memory_order_acquire));
}

noise::NoiseResult<std::optional<Bytes>> SealQueue::pop() {
  if (!is_ready()) return std::nullopt;
  Piece piece = std::move(pieces_.front());
  pieces_.pop_front();
  length_ -= piece.length;
  if (!piece.run) return std::move(piece.sealed);
  if (!piece.run->outcome) {
    clear();
    return fail(std::move(piece.run->outcome.error()));
  }
  return std::move(piece.run->sealed).freeze(piece.length);
}

// Rare: only a session that must write all it has at once waits. A run that waits for a pool
// thread is sealed within a few of the pool's tasks.
void SealQueue::wait() const {
  for (const Piece& piece : pieces_) {
    if (!piece.run) continue;
    const std::atomic<bool>& done = piece.run->done;
    if (!os::spin_until(os::SealPool::kPatience,
                        [&] { return done.load(std::memory_order_acquire); })) {
      done.wait(false, std::memory_order_acquire);
    }
  }
}

void SealQueue::clear() {
  pieces_.clear();
  length_ = 0;
}

}  // namespace corvane::secure_mux
