/*
 * Gathers events in order and hands them over in one `take`. Dropping a writable event only erases
 * its key from `writable_`; `take` then filters out the events whose key is gone.
 */
#include "transport/event_queue.h"

#include <utility>

#include "core/saturating.h"

namespace corvane {

void TransportEventQueue::push(TransportEvent event) {
  if (const auto* writable = event.as<TransportEvent::StreamWritable>()) {
    writable_.insert({writable->conn, writable->stream});
  }
  events_.push_back(std::move(event));
}

void TransportEventQueue::drop_writable(ConnectionId conn, StreamId stream) {
  writable_.erase({conn, stream});
}

void TransportEventQueue::drop_writable(ConnectionId conn) {
  // Spans stream 0 to the largest identifier, which relies on keys sorting by connection first.
  writable_.erase(writable_.lower_bound({conn, {0}}), writable_.upper_bound({conn, {kMaxU64}}));
}

std::vector<TransportEvent> TransportEventQueue::take() {
  std::erase_if(events_, [&](const TransportEvent& event) {
    const auto* writable = event.as<TransportEvent::StreamWritable>();
    return writable && !writable_.contains({writable->conn, writable->stream});
  });
  // Must follow the filter, which reads these keys.
  writable_.clear();
  return std::exchange(events_, {});
}

}  // namespace corvane
