#include "os/poll.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>

namespace corvane::os {
namespace {

Result<void, IoError> control(const Fd& epoll, int operation, const Fd& fd, Token token,
                              Interest interest) {
  epoll_event event{};
  event.events = EPOLLET;
  if (interest != Interest::Writable) event.events |= EPOLLIN | EPOLLRDHUP;
  if (interest != Interest::Readable) event.events |= EPOLLOUT;
  event.data.u64 = token;
  return check(::epoll_ctl(epoll.get(), operation, fd.get(), &event));
}

}  // namespace

Result<void, IoError> Registry::add(const Fd& fd, Token token, Interest interest) const {
  return control(*epoll_, EPOLL_CTL_ADD, fd, token, interest);
}

Result<void, IoError> Registry::remove(const Fd& fd) const {
  return check(::epoll_ctl(epoll_->get(), EPOLL_CTL_DEL, fd.get(), nullptr));
}

void WakeHandle::wake() const {
  // Every write is a new edge, so the counter is never read; 2^64 writes would fill it.
  ::eventfd_write(event_fd_->get(), 1);
}

}  // namespace corvane::os
