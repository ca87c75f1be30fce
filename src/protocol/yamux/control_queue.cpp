#include "protocol/yamux/control_queue.h"

#include <utility>

#include "core/containers.h"

namespace corvane::yamux {

void ControlQueue::push(Frame frame, Origin origin) {
  if (is_redundant(frame)) return;
  if (frame.has(kRst)) resets_.insert(frame.stream);
  if (origin == Origin::Peer) ++from_peer_;
  entries_.push_back({std::move(frame), origin});
}

Result<void, YamuxError> ControlQueue::push_answer(Frame frame) {
  if (from_peer_ >= max_from_peer_ && !is_redundant(frame)) {
    return fail(YamuxError::ControlReserveExhausted{max_from_peer_});
  }
  push(std::move(frame), Origin::Peer);
  return {};
}

std::optional<ControlQueue::Entry> ControlQueue::pop() {
  auto entry = pop_front(entries_);
  if (!entry) return std::nullopt;
  if (entry->frame.has(kRst)) resets_.erase(entry->frame.stream);
  if (entry->origin == Origin::Peer) --from_peer_;
  return entry;
}

}  // namespace corvane::yamux
