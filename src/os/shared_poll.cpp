/*
 * Runs one epoll set for several sources by giving each its own top-level token space, so that an
 * event's token alone says where it belongs. `create` registers the eventfd behind the wake
 * handles, and the attach calls hand each source its space. `harvest` then waits once, dispatches
 * transport events directly and folds all others into one flag, which stays up until the owner
 * takes it.
 */
#include "os/shared_poll.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>

#include <array>
#include <cerrno>
#include <span>

#include "os/std_clock.h"

namespace corvane::os {
namespace {

// Host sources get the spaces between these two, 1 to 14.
constexpr std::uint64_t kTransportSpace = 0;
constexpr std::uint64_t kWakerSpace = 15;
constexpr std::size_t kMaxEventsPerWait = 128;

/// A wait that a signal interrupts goes on for the time that remains.
Result<std::span<epoll_event>, IoError> wait(const Fd& epoll, std::span<epoll_event> events,
                                             std::optional<Millis> timeout) {
  std::optional<StdClock> since_start;
  // An absent timeout compares less than zero, so neither an endless wait nor a mere look at what
  // is ready starts a clock.
  if (timeout > 0) since_start.emplace();
  int wait_ms = timeout ? saturating_cast<int>(*timeout) : -1;
  while (true) {
    const int count =
        ::epoll_wait(epoll.get(), events.data(), static_cast<int>(events.size()), wait_ms);
    if (count >= 0) return events.first(static_cast<std::size_t>(count));
    if (errno != EINTR) return fail(IoError::last());
    if (since_start) {
      // Counted from the full timeout each time, so repeated signals don't stretch the wait: 100
      // ms interrupted after 30 goes on for 70.
      wait_ms = saturating_cast<int>(saturating_sub(*timeout, since_start->now().monotonic_ms));
    }
  }
}

ReadinessEvent readiness_of(const epoll_event& event) {
  return {
      .token = event.data.u64,
      .readable = (event.events & EPOLLIN) != 0,
      .writable = (event.events & EPOLLOUT) != 0,
      .read_closed = (event.events & (EPOLLRDHUP | EPOLLHUP)) != 0,
      .error = (event.events & EPOLLERR) != 0,
  };
}

}  // namespace

bool WaitHandle::sleep(Millis timeout) const {
  pollfd readiness{.fd = epoll_->get(), .events = POLLIN};
  // An epoll descriptor is itself readable while its set has events to report, so this sees them
  // without taking them. A signal makes `poll` return -1, which counts as nothing ready.
  return ::poll(&readiness, 1, saturating_cast<int>(timeout)) > 0;
}

Result<SharedPoll, IoError> SharedPoll::create() {
  auto epoll = Fd::adopt(::epoll_create1(EPOLL_CLOEXEC));
  if (!epoll) return fail(epoll.error());
  auto opened = Fd::adopt(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!opened) return fail(opened.error());

  // Shared with the wake handles, so the eventfd stays open, and therefore registered, for as long
  // as the poll or a handle exists.
  const auto event_fd = std::make_shared<const Fd>(std::move(*opened));
  SharedPoll poll(std::make_shared<const Fd>(std::move(*epoll)), WakeHandle(event_fd));
  const Token token = TokenSpace::top_level(kWakerSpace).token(0);
  if (auto added = poll.registry().add(*event_fd, token, Interest::Readable); !added) {
    return fail(added.error());
  }
  return poll;
}

Result<void, IoError> SharedPoll::attach_transports(PollSource& transports) {
  return transports.attach(registry(), TokenSpace::top_level(kTransportSpace), waker_);
}

Result<void, IoError> SharedPoll::attach_host_source(PollSource& source) {
  if (next_host_space_ >= kWakerSpace) return fail(subspace_out_of_range(next_host_space_, 4));
  auto attached = source.attach(registry(), TokenSpace::top_level(next_host_space_), waker_);
  // Raised only on success, so a source that fails to attach leaves its space to the next one.
  if (attached) ++next_host_space_;
  return attached;
}

Result<void, IoError> SharedPoll::harvest(PollSource& transports, std::optional<Millis> timeout) {
  // Events beyond the buffer's 128 stay in the epoll set for the next call.
  std::array<epoll_event, kMaxEventsPerWait> buffer;
  const auto events = wait(*epoll_, buffer, timeout);
  if (!events) return fail(events.error());
  const TokenSpace transport_space = TokenSpace::top_level(kTransportSpace);
  for (const epoll_event& event : *events) {
    if (transport_space.index_of(event.data.u64)) {
      transports.dispatch(readiness_of(event));
    } else {
      // The waker's token lands here too, so a wake raises the flag just as a host source does.
      host_ready_ = true;
    }
  }
  return {};
}

}  // namespace corvane::os
