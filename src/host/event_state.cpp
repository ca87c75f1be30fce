#include "host/event_state.h"

#include <utility>

namespace corvane::host {

bool EventState::ingest(std::span<P2pEvent> records) {
  if (records.empty()) return false;
  const std::lock_guard lock(mutex_);
  for (const P2pEvent& record : records) {
    if (const auto* changed = record.as<P2pEvent::ListenAddressesChanged>()) {
      listen_addrs_ = changed->addrs;
    }
  }
  return carry_.ingest(records);
}

std::vector<P2pEvent> EventState::take_delivery(std::uint32_t max) {
  const std::lock_guard lock(mutex_);
  return carry_.take_delivery(max);
}

void EventState::mark_host_opened(ConnectionId conn) {
  const std::lock_guard lock(mutex_);
  carry_.mark_host_opened(conn);
}

std::optional<std::uint64_t> EventState::abandon_stream(StreamKey key, bool engine_accepted) {
  const std::lock_guard lock(mutex_);
  return carry_.abandon_stream(key, engine_accepted);
}

Texts EventState::listen_addrs() const {
  const std::lock_guard lock(mutex_);
  return listen_addrs_;
}

void EventState::publish_peers(std::vector<PeerId> peers) {
  const std::lock_guard lock(mutex_);
  connected_peers_ = std::move(peers);
}

std::optional<std::vector<PeerId>> EventState::connected_peers() const {
  const std::lock_guard lock(mutex_);
  if (stopping_) return std::nullopt;
  return connected_peers_;
}

void EventState::mark_stopping() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
}

}  // namespace corvane::host
