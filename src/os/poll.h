// How the owners of sockets join the endpoint's one readiness poll.
#pragma once

#include <cstdint>
#include <memory>

#include "core/io_error.h"
#include "core/result.h"
#include "os/fd.h"
#include "os/token_space.h"

namespace corvane::os {

enum class Interest : std::uint8_t { Readable = 1, Writable = 2, Both = 3 };

struct ReadinessEvent {
  Token token = 0;
  bool readable = false;
  bool writable = false;
  bool read_closed = false;  // the peer half-closed, or the socket is hung up
  bool error = false;
};

/// A shared handle to the poll, which it keeps open. Registrations are edge-triggered: a source
/// that leaves a socket before it would block must come back to it by itself.
class Registry {
 public:
  explicit Registry(std::shared_ptr<const Fd> epoll) : epoll_(std::move(epoll)) {}

  Result<void, IoError> add(const Fd& fd, Token token, Interest interest) const;
  Result<void, IoError> remove(const Fd& fd) const;

 private:
  std::shared_ptr<const Fd> epoll_;
};

/// Ends the poll's current or next wait. For any thread; it may outlive the poll.
class WakeHandle {
 public:
  explicit WakeHandle(std::shared_ptr<const Fd> event_fd) : event_fd_(std::move(event_fd)) {}

  void wake() const;

 private:
  std::shared_ptr<const Fd> event_fd_;
};

class PollSource {
 public:
  virtual ~PollSource() = default;

  /// Registers the source's sockets, under tokens of `space` only.
  virtual Result<void, IoError> attach(Registry registry, TokenSpace space, WakeHandle waker) = 0;

  /// Records the readiness of one of its sockets; reading and writing wait for the owner's next
  /// turn. Unknown tokens are ignored.
  virtual void dispatch(const ReadinessEvent& event) = 0;
};

}  // namespace corvane::os
