// The send buffers, and the choice of the next frame.
#include <algorithm>

#include "core/containers.h"
#include "protocol/yamux/session.h"

namespace corvane::yamux {
namespace {

void set_member(std::set<std::uint32_t>& set, std::uint32_t id, bool member) {
  if (member) {
    set.insert(id);
  } else {
    set.erase(id);
  }
}

// Ordinary streams leave the reserve free: with a total of 1000 and a reserve of 100, they may
// fill the session up to 900, control streams up to 1000.
std::uint64_t session_cap(const YamuxConfig& config, const StreamState& stream) {
  return config.max_total_buffered_send - (stream.control ? 0 : config.control_stream_reserve);
}

}  // namespace

YamuxSession::Status YamuxSession::send(std::uint32_t id, Bytes bytes) {
  auto found = find_in_open_session(id);
  if (!found) return fail(std::move(found.error()));
  StreamState& stream = **found;
  if (stream.writing != StreamState::Writing::Open) return fail(YamuxError::StreamWriteClosed{id});

  // A stream without a slot takes nothing. Otherwise the part that fits is queued: of 100 bytes
  // with room for 60, 40 go back in `Full`.
  if (Bytes taken = bytes.take_front(waiting_.contains(id) ? 0 : send_room(stream));
      !taken.empty()) {
    total_queued_ += taken.size();
    stream.enqueue(std::move(taken));
    update_work(id, stream);
  }
  if (bytes.empty()) return {};
  blocked_.insert(id);
  return fail(YamuxError::Full{id, std::move(bytes)});
}

YamuxSession::Status YamuxSession::close_write(std::uint32_t id) {
  auto found = find_in_open_session(id);
  if (!found) return fail(std::move(found.error()));
  StreamState& stream = **found;
  if (stream.writing == StreamState::Writing::Open)
    stream.writing = StreamState::Writing::FinPending;
  // The FIN is now owed even when no data is queued. An unannounced stream is skipped here and
  // gets its turn in `announce`.
  update_work(id, stream);
  blocked_.erase(id);
  outputs_.withdraw_writable(id);
  return {};
}

void YamuxSession::set_control(std::uint32_t id, bool control) {
  StreamState* stream = find_value(streams_, id);
  if (!stream) return;
  stream->control = control;
  wake_blocked_writers();
}

std::optional<Frame> YamuxSession::poll_frame() {
  if (auto entry = control_.pop()) {
    // The answer time should not include the ping's wait in this queue.
    if (entry->origin == Origin::Keepalive) keepalive_.on_ping_taken();
    return std::move(entry->frame);
  }
  if (can_announce()) return announce();
  if (!control_work_.empty()) return window_update(*control_work_.begin());
  if (data_work_.empty()) return std::nullopt;

  // Round robin by identifier: with work for 1, 3 and 5, stream 5 follows 3, and after 5 the
  // search finds nothing and starts over at 1.
  const auto next = data_work_.upper_bound(last_served_);
  Frame frame = data_frame(next != data_work_.end() ? *next : *data_work_.begin());
  wake_blocked_writers();
  return frame;
}

bool YamuxSession::has_frame() const {
  return !control_.empty() || can_announce() || !control_work_.empty() || !data_work_.empty();
}

bool YamuxSession::has_unsent() const {
  // The last test finds streams that still wait for a slot and owe a FIN without data, which
  // neither the byte total nor `has_frame` shows.
  return total_queued_ > 0 || has_frame() || std::ranges::any_of(unannounced_, [&](auto id) {
           return streams_.at(id).writing != StreamState::Writing::Open;
         });
}

std::uint64_t YamuxSession::send_room(const StreamState& stream) const {
  // The total can exceed an ordinary stream's cap when control streams use the reserve: a cap of
  // 900 with 950 queued gives 0 and does not wrap.
  return std::min(saturating_sub(session_cap(config_, stream), total_queued_),
                  saturating_sub(config_.max_buffered_send, stream.send_queue.size()));
}

// A writer is not woken for a few bytes, but for half of the most that it can count on.
bool YamuxSession::is_writable_again(const StreamState& stream) const {
  std::uint64_t cap = std::min(session_cap(config_, stream), config_.max_buffered_send);
  // Ordinary streams can fill everything but the reserve, so a control stream can count on no more
  // than that. With a reserve of 100 and 300 per stream, it is woken at 50 free bytes, an ordinary
  // one at 150.
  if (stream.control && config_.control_stream_reserve > 0) {
    cap = std::min(cap, config_.control_stream_reserve);
  }
  // At least 1, since a cap of 1 halves to 0 and would wake a writer that has no room.
  return send_room(stream) >= std::max<std::uint64_t>(cap / 2, 1);
}

void YamuxSession::wake_blocked_writers() {
  // Streams get their slots in order, so every local one from here on still waits for its own.
  const std::uint64_t first_waiting = waiting_.empty() ? kMaxU64 : *waiting_.begin();
  for (auto it = blocked_.begin(); it != blocked_.end();) {
    const bool has_slot = *it < first_waiting || !is_local(*it);
    // Waking reserves nothing, so several writers may be woken for the same room and a later one
    // refused again.
    if (has_slot && is_writable_again(streams_.at(*it))) {
      outputs_.push(YamuxOutput::StreamWritable{*it});
      it = blocked_.erase(it);
    } else {
      ++it;
    }
  }
}

void YamuxSession::update_work(std::uint32_t id, const StreamState& stream) {
  // The first frame must come from `announce`, so an unannounced stream stays out of both work
  // sets.
  if (unannounced_.contains(id)) return;
  set_member(control_work_, id, stream.owes_window_update());
  set_member(data_work_, id, stream.owes_data_frame());
}

bool YamuxSession::can_announce() const {
  // Looking at the lowest identifier is enough: once one stream waits, all opened after it wait
  // too.
  return !unannounced_.empty() && (!waiting_.contains(*unannounced_.begin()) || has_free_slot());
}

Frame YamuxSession::announce() {
  // Taken out first, because `update_work` ignores a stream that is still in `unannounced_`.
  const std::uint32_t id = unannounced_.extract(unannounced_.begin()).value();
  waiting_.erase(id);
  outputs_.push(YamuxOutput::OutboundStreamOpened{id});
  Frame frame = streams_.at(id).owes_window_update() ? window_update(id) : data_frame(id);
  // The stream now has its slot, so a writer refused while it waited can be told to go on.
  wake_blocked_writers();
  return frame;
}

Frame YamuxSession::window_update(std::uint32_t id) {
  StreamState& stream = streams_.at(id);
  Frame frame = stream.take_window_update(id);
  update_work(id, stream);
  return frame;
}

Frame YamuxSession::data_frame(std::uint32_t id) {
  // Set for a stream's announcing data frame too, so the round continues after the new stream.
  last_served_ = id;
  StreamState& stream = streams_.at(id);
  Frame frame = stream.take_data_frame(id, config_.max_frame_len);
  total_queued_ -= frame.length;
  if (stream.is_finished()) {
    remove_stream(id);
  } else {
    update_work(id, stream);
  }
  return frame;
}

}  // namespace corvane::yamux
