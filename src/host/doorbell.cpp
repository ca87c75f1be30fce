#include "host/doorbell.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "os/thread.h"

namespace corvane::host {
namespace {

bool try_ring(EventDoorbell& doorbell) noexcept {
  try {
    doorbell.on_events_ready();
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

class DoorbellSender::Channel {
 public:
  void send() { raise(pending_); }
  void close() { raise(closed_); }

  /// Waits for a ring; false once the channel is closed and empty.
  bool receive() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending_ || closed_; });
    return std::exchange(pending_, false);
  }

 private:
  void raise(bool& flag) {
    {
      const std::lock_guard lock(mutex_);
      flag = true;
    }
    changed_.notify_one();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool pending_ = false;
  bool closed_ = false;
};

Result<DoorbellSender, IoError> DoorbellSender::spawn(std::shared_ptr<EventDoorbell> doorbell) {
  auto channel = std::make_shared<Channel>();
  auto spawned = os::spawn_detached("corvane-doorbell", [channel, doorbell = std::move(doorbell)] {
    while (channel->receive()) {
      // There is no further ring until the host drains, so a failed one gets a second chance.
      if (!try_ring(*doorbell)) try_ring(*doorbell);
    }
  });
  if (!spawned) return fail(spawned.error());
  return DoorbellSender(std::move(channel));
}

DoorbellSender::~DoorbellSender() {
  if (channel_) channel_->close();
}

void DoorbellSender::on_events_ready() { channel_->send(); }

}  // namespace corvane::host
