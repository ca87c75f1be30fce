/*
 * Puts one lock around the delivery queue, the credit ledger and the snapshots that the driver and
 * the host's threads share. The driver announces and ingests batches; the host awaits, begins a
 * turn, takes records and ends the turn. `announced_` is atomic so that the host can spin on it
 * without the lock, while the turn flags decide whether a ring goes out at once or is kept for the
 * end of the turn.
 */
#include "host/event_state.h"

#include <utility>

#include "os/spin.h"

namespace corvane::host {

bool EventState::ingest(std::span<P2pEvent> records) {
  if (records.empty()) {
    announced_ = false;
    return false;
  }
  const std::lock_guard lock(mutex_);
  // Must run before the carry moves the records out. With several changes in a batch, the last one
  // stays.
  for (const P2pEvent& record : records) {
    if (const auto* changed = record.as<P2pEvent::ListenAddressesChanged>()) {
      listen_addrs_ = changed->addrs;
    }
  }
  const bool filled = carry_.ingest(records);
  // The ring of the announcement is still to reach the host's thread, or that thread waits for
  // this batch: either way it looks at the queue once the announcement is withdrawn.
  const bool ring = !announced_.exchange(false) && filled;
  held_ring_ = held_ring_ || (ring && in_turn_);
  return ring && !in_turn_;
}

bool EventState::announce_batch() {
  const std::lock_guard lock(mutex_);
  bool announced = false;
  // The exchange comes last, so the flag is set only when the other conditions hold.
  return !in_turn_ && carry_.is_empty() && announced_.compare_exchange_strong(announced, true);
}

bool EventState::await_delivery(std::chrono::microseconds patience) {
  if (!os::spin_until(patience, [&] { return !announced_; })) {
    // Given up: unless the batch has just ended, it rings when it does.
    bool announced = true;
    announced_.compare_exchange_strong(announced, false);
  }
  // The driver clears the flag for a filled batch while it holds this lock, so its records are
  // queued by the time the lock is free.
  const std::lock_guard lock(mutex_);
  return !carry_.is_empty();
}

std::vector<P2pEvent> EventState::take_delivery(std::uint32_t max) {
  const std::lock_guard lock(mutex_);
  // Holding starts once per turn; moving the mark at each call would let new records in again.
  // With a turn begun at 0, a call at 400 µs holds nothing, while one at 1200 µs leaves records
  // that come afterwards for the next turn.
  if (in_turn_ && !holding_ && std::chrono::steady_clock::now() - turn_began_ >= kMaxTurn) {
    carry_.hold_new_records();
    holding_ = true;
  }
  std::vector<P2pEvent> delivery = carry_.take_delivery(max);
  for (const P2pEvent& record : delivery) ledger_.deliver(record);
  return delivery;
}

void EventState::begin_turn() {
  // Read before locking, so a wait for the lock counts towards the turn.
  const auto began = std::chrono::steady_clock::now();
  const std::lock_guard lock(mutex_);
  in_turn_ = true;
  turn_began_ = began;
}

bool EventState::end_turn() {
  const std::lock_guard lock(mutex_);
  in_turn_ = holding_ = false;
  const bool held_back = carry_.release_held();
  const bool held_ring = std::exchange(held_ring_, false);
  // A ring that was held back is void if the host has emptied the queue since.
  return (held_back || held_ring) && !carry_.is_empty();
}

void EventState::mark_host_opened(ConnectionId conn) {
  const std::lock_guard lock(mutex_);
  carry_.mark_host_opened(conn);
}

std::optional<std::uint64_t> EventState::abandon_stream(StreamKey key, bool engine_accepted) {
  const std::lock_guard lock(mutex_);
  auto unread = carry_.abandon_stream(key, engine_accepted);
  if (unread) ledger_.forget(key);
  return unread;
}

void EventState::debit_credit(StreamKey key, std::uint64_t bytes, bool engine_credits) {
  const std::lock_guard lock(mutex_);
  // The scan of the whole queue stands last, so it runs only when the cheaper tests fail.
  ledger_.debit(key, bytes, ledger_.lists(key) || engine_credits || carry_.holds_stream(key));
}

void EventState::refund_credit(StreamKey key, std::uint64_t bytes) {
  const std::lock_guard lock(mutex_);
  ledger_.refund(key, bytes);
}

void EventState::retire_credit(StreamKey key, bool engine_credits) {
  const std::lock_guard lock(mutex_);
  ledger_.retire(key, ledger_.lists(key) || engine_credits || carry_.holds_stream(key));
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
  // No value says that the endpoint is stopping, whereas an empty list says that no peers are
  // connected.
  if (stopping_) return std::nullopt;
  return connected_peers_;
}

void EventState::mark_stopping() {
  const std::lock_guard lock(mutex_);
  stopping_ = true;
  ledger_.disable();
}

}  // namespace corvane::host
