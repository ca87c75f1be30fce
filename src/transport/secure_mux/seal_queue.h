// Frames that the process's seal pool seals while their owner goes on, and the frames that the
// owner sealed itself after them, in the order of their nonces, which is the order of the stream.
//
// Memory: the frames that the owner queued, which it bounds by `length`. A posted run keeps its
// frames and its buffer until its task has finished, even after the queue is gone.
// Threads: one owner, one thread at a time; a posted run is sealed on one pool thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <span>

#include "core/bytes.h"
#include "os/poll.h"
#include "protocol/noise/session.h"
#include "protocol/yamux/frame.h"

namespace corvane::secure_mux {

class SealQueue {
 public:
  /// The most frames of one posted run: about 64 KiB of full data frames, which one pool thread
  /// seals in about as long as a writer takes to queue as much again.
  static constexpr std::size_t kRunFrames = 4;

  /// The handle that the task which finishes the last run still being sealed rings, so that the
  /// owner's poll writes what no later call of the owner came to write.
  void set_waker(os::WakeHandle waker) { waker_ = std::move(waker); }

  /// Brackets a turn in which the owner takes what is sealed. A run that finishes meanwhile
  /// leaves it to the owner and rings nobody. Says whether a run finished that the owner must
  /// still take.
  void begin_turn() { signal_->owner_in_turn.store(true); }
  [[nodiscard]] bool end_turn();

  /// Posts the sealing of `frames`, at most `kRunFrames` of them and `length` bytes once sealed,
  /// with the nonces of `pending`, which were taken for exactly these frames.
  void post(std::span<yamux::Frame> frames, noise::PendingFrames pending, std::size_t length);

  /// Queues frames that the owner sealed itself, behind what is queued.
  void push(Bytes sealed);

  bool empty() const { return pieces_.empty(); }
  /// The bytes queued, sealed or not.
  std::size_t length() const { return length_; }
  /// Whether the first piece can be taken: it is sealed, or its sealing failed.
  bool is_ready() const;

  /// Takes the first piece once it is sealed, and nothing before. Fails where its sealing failed;
  /// the queue then holds nothing more.
  noise::NoiseResult<std::optional<Bytes>> pop();

  /// Returns once every posted run has been sealed, asleep after a short spin.
  void wait() const;

  /// Drops every piece. Runs that are being sealed finish on their own and free what they hold.
  void clear();

 private:
  struct Run;
  struct Piece {
    std::shared_ptr<Run> run;  // none when `sealed` was sealed by the owner
    Bytes sealed;
    std::size_t length;
  };

  /// What the owner and its runs' tasks tell each other.
  struct Signal {
    std::atomic<std::size_t> unfinished = 0;  // of the posted runs
    std::atomic<bool> owner_in_turn = false;
  };

  std::deque<Piece> pieces_;
  std::size_t length_ = 0;
  std::optional<os::WakeHandle> waker_;
  std::shared_ptr<Signal> signal_ = std::make_shared<Signal>();
};

}  // namespace corvane::secure_mux
