#include "protocol/yamux/stream_state.h"

#include <algorithm>
#include <utility>

#include "core/saturating.h"

namespace corvane::yamux {
namespace {

std::uint16_t take_opening_flag(StreamState::Opening& opening) {
  using enum StreamState::Opening;
  const auto owed = std::exchange(opening, Done);
  if (owed == SynOwed) return kSyn;
  return owed == AckOwed ? kAck : 0;
}

}  // namespace

// A slice that has to wait for credit must not pin a much larger buffer for as long as the peer
// likes. One that the window covers is about to be encrypted from where it lies, and is left alone.
void StreamState::enqueue(Bytes chunk) {
  const bool covered = send_queue.size() + chunk.size() <= send_window;
  send_queue.push_back(covered ? std::move(chunk) : retained(std::move(chunk)));
}

Frame StreamState::take_window_update(std::uint32_t id) {
  const auto increment = saturating_cast<std::uint32_t>(pending_credit);
  pending_credit -= increment;
  receive_window = saturating_cast<std::uint32_t>(std::uint64_t{receive_window} + increment);
  return {FrameType::WindowUpdate, take_opening_flag(opening), id, increment};
}

Frame StreamState::take_data_frame(std::uint32_t id, std::uint32_t max_len) {
  Frame frame{.flags = take_opening_flag(opening), .stream = id};
  if (can_send_payload()) {
    frame.payload = send_queue.take_chunk(std::min(send_window, max_len));
    frame.length = static_cast<std::uint32_t>(frame.payload.size());
    send_window -= frame.length;
    if (send_window == 0 && !send_queue.empty()) {
      send_queue.push_front(retained(send_queue.take_chunk()));
    }
  }
  if (writing == Writing::FinPending && send_queue.empty()) {
    frame.flags |= kFin;
    writing = Writing::FinSent;
  }
  return frame;
}

}  // namespace corvane::yamux
