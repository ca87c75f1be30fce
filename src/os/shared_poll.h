// The endpoint's one epoll set, shared by its transports and the host's own sources, and the handle
// by which other threads interrupt its wait.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/time.h"
#include "os/poll.h"

namespace corvane::os {

/// Interrupts the endpoint's wait from any thread. It may outlive the poll.
class WaitHandle {
 public:
  WaitHandle(std::shared_ptr<const Fd> epoll, std::shared_ptr<std::atomic<bool>> interrupted,
             WakeHandle waker)
      : epoll_(std::move(epoll)), interrupted_(std::move(interrupted)), waker_(std::move(waker)) {}

  void interrupt() const {
    // While the flag is still set, the wait loop sees it before it blocks: no need to wake again.
    if (!interrupted_->exchange(true)) waker_.wake();
  }

  /// Whether an interrupt is waiting for the wait loop.
  bool is_interrupted() const { return interrupted_->load(); }

  /// Blocks for at most `timeout`, until the poll has something to harvest. It harvests nothing, so
  /// other threads may use the poll's sources meanwhile. It may return early. Says whether there is
  /// something.
  bool sleep(Millis timeout) const;

 private:
  std::shared_ptr<const Fd> epoll_;
  std::shared_ptr<std::atomic<bool>> interrupted_;
  WakeHandle waker_;
};

/// The endpoint's one readiness poll. Used by one thread at a time; its handles are for the others.
class SharedPoll {
 public:
  static Result<SharedPoll, IoError> create();

  /// Attaches the source whose events `harvest` dispatches, in space 0.
  Result<void, IoError> attach_transports(PollSource& transports);

  /// Attaches a source that reads its sockets by itself: its events only raise `take_host_ready`.
  Result<void, IoError> attach_host_source(PollSource& source);

  /// Waits once, without a timeout until something happens, and routes what did.
  Result<void, IoError> harvest(PollSource& transports, std::optional<Millis> timeout);

  /// Whether `WaitHandle::interrupt` was called since the last time. Ask before every blocking
  /// wait.
  bool take_interrupted() { return interrupted_->exchange(false); }

  /// Whether a host source or the waker became ready since the last time.
  bool take_host_ready() { return std::exchange(host_ready_, false); }

  Registry registry() const { return Registry(epoll_); }
  WakeHandle wake_handle() const { return waker_; }
  WaitHandle wait_handle() const { return {epoll_, interrupted_, waker_}; }

 private:
  SharedPoll(std::shared_ptr<const Fd> epoll, WakeHandle waker)
      : epoll_(std::move(epoll)), waker_(std::move(waker)) {}

  std::shared_ptr<const Fd> epoll_;
  WakeHandle waker_;
  std::shared_ptr<std::atomic<bool>> interrupted_ = std::make_shared<std::atomic<bool>>(false);
  std::uint64_t next_host_space_ = 1;
  bool host_ready_ = false;
};

}  // namespace corvane::os
