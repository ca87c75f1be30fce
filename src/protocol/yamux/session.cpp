// The stream table and the session's life. Sending and receiving have their own files.
#include "protocol/yamux/session.h"

#include "core/containers.h"

namespace corvane::yamux {

YamuxSession::YamuxSession(const YamuxConfig& config, Side side)
    : config_(config),
      decoder_(config.receive_window),
      control_(config.max_pending_control),
      next_id_(side == Side::Dialer ? 1 : 2) {}

Result<std::uint32_t, YamuxError> YamuxSession::open_stream() {
  if (auto open = check_open(); !open) return fail(std::move(open.error()));
  // The counter has 64 bits, so adding 2 to the last identifier goes past the 32-bit range instead
  // of wrapping around to one in use.
  if (!std::in_range<std::uint32_t>(next_id_)) return fail(YamuxError::StreamsExhausted{});
  const auto id = static_cast<std::uint32_t>(std::exchange(next_id_, next_id_ + 2));
  // A new stream also waits when a slot is free but others are queued for it. This keeps slots in
  // identifier order, which `can_announce` and `wake_blocked_writers` rely on.
  if (!waiting_.empty() || !has_free_slot()) waiting_.insert(id);
  insert_stream(id, StreamState::Opening::SynOwed);
  unannounced_.insert(id);
  return id;
}

YamuxSession::Status YamuxSession::reset(std::uint32_t id) {
  // The stream is already gone and only its byte count is left. This comes before the state check,
  // so it works in a closed session too.
  if (unsettled_.erase(id) > 0) return {};
  auto stream = find_in_open_session(id);
  if (!stream) return fail(std::move(stream.error()));
  // Read before `remove_stream`, which erases the identifier from `unannounced_`. A peer that
  // never saw the SYN needs no reset.
  const bool known_to_peer = !unannounced_.contains(id);
  (*stream)->unacknowledged = 0;
  remove_stream(id);
  if (!known_to_peer) return {};
  if (is_local(id)) {
    control_.push(Frame::reset(id));
  } else if (auto queued = control_.push_answer(Frame::reset(id)); !queued) {
    return fail_with_go_away(std::move(queued.error()));
  }
  return {};
}

YamuxSession::Status YamuxSession::ack(std::uint32_t id, std::uint64_t count) {
  StreamState* stream = find_value(streams_, id);
  std::uint32_t* unacknowledged = stream ? &stream->unacknowledged : find_value(unsettled_, id);
  if (!unacknowledged) return {};
  // Refused before anything changes, so the counts stay intact after a wrong `ack`.
  if (count > *unacknowledged) {
    return fail(YamuxError::AckExceedsDelivered{id, count, *unacknowledged});
  }
  *unacknowledged -= static_cast<std::uint32_t>(count);
  if (!stream) {
    if (*unacknowledged == 0) unsettled_.erase(id);
    return {};
  }
  stream->acknowledged += count;
  // Credit is handed back in batches, to avoid a window update for every small `ack`. With a
  // window of 262144 bytes, one falls due at 65536 acknowledged bytes.
  if (stream->acknowledged >= config_.receive_window / 4) {
    stream->pending_credit += std::exchange(stream->acknowledged, 0);
    update_work(id, *stream);
  }
  return {};
}

void YamuxSession::go_away(std::uint32_t code) {
  if (state_ == State::Closing || state_ == State::Failed) return;
  // Control frames queued earlier are kept and leave before the go-away.
  state_ = State::Closing;
  close_all_streams();
  control_.push(Frame::go_away(code));
}

YamuxSession::Status YamuxSession::poll(Millis now) {
  if (auto open = check_open(); !open) return open;
  const Keepalive::Verdict verdict = keepalive_.poll(now);
  if (verdict == Keepalive::Verdict::TimedOut) {
    // No go-away is queued here, unlike after a protocol violation.
    enter_failed();
    return fail(YamuxError::KeepaliveTimeout{});
  }
  if (verdict == Keepalive::Verdict::SendPing) {
    control_.push(Frame::ping(kSyn, keepalive_.ping_value()), Origin::Keepalive);
  }
  return {};
}

Deadline YamuxSession::next_deadline() const {
  return state_ == State::Open ? keepalive_.next_deadline() : std::nullopt;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> YamuxSession::unsettled_streams() const {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> counts;
  for (const auto& [id, stream] : streams_) {
    if (stream.unacknowledged > 0) counts.emplace_back(id, stream.unacknowledged);
  }
  // No identifier appears twice: a stream enters `unsettled_` as it leaves `streams_`, and
  // `on_syn` refuses one that is still in either.
  counts.insert(counts.end(), unsettled_.begin(), unsettled_.end());
  return counts;
}

YamuxSession::Status YamuxSession::check_open() const {
  if (state_ == State::Open) return {};
  if (state_ == State::Failed) return fail(YamuxError::Failed{});
  return fail(YamuxError::SessionClosed{});
}

Result<StreamState*, YamuxError> YamuxSession::find_in_open_session(std::uint32_t id) {
  if (auto open = check_open(); !open) return fail(std::move(open.error()));
  StreamState* stream = find_value(streams_, id);
  if (!stream) return fail(YamuxError::UnknownStream{id});
  return stream;
}

bool YamuxSession::has_free_slot() const {
  // A removed stream keeps its slot until its bytes are acknowledged, so reopening streams cannot
  // pile up unread data. Waiting streams are in `streams_` but hold no slot: with a limit of 2,
  // two live streams and one waiting give 3 + 0 - 1 = 2, which is full.
  return streams_.size() + unsettled_.size() - waiting_.size() < config_.max_streams;
}

StreamState& YamuxSession::insert_stream(std::uint32_t id, StreamState::Opening opening) {
  StreamState& stream = streams_[id];
  stream.opening = opening;
  // A stream starts with the protocol's initial window; the rest of the configured one is owed to
  // the peer as credit.
  stream.pending_credit = config_.receive_window - kInitialWindow;
  return stream;
}

// Destroys the `StreamState`, so a caller's reference to it is dead afterwards. The identifier
// must leave every set here, since `wake_blocked_writers` looks its entries up with `at`.
void YamuxSession::remove_stream(std::uint32_t id) {
  const std::optional<StreamState> stream = take_value(streams_, id);
  if (!stream) return;
  for (auto* set : {&unannounced_, &waiting_, &blocked_, &control_work_, &data_work_}) {
    set->erase(id);
  }
  if (stream->unacknowledged > 0) unsettled_[id] = stream->unacknowledged;
  total_queued_ -= stream->send_queue.size();
  outputs_.withdraw_writable(id);
  outputs_.push(YamuxOutput::StreamClosed{id});
  if (!stream->send_queue.empty()) wake_blocked_writers();
}

void YamuxSession::close_all_streams() {
  blocked_.clear();  // the room that each removal frees is for nobody
  while (!streams_.empty()) remove_stream(streams_.begin()->first);
  decoder_.clear();
}

void YamuxSession::enter_failed() {
  state_ = State::Failed;
  close_all_streams();
  control_.clear();
  // The queued events are dropped, so nobody will acknowledge the data among them.
  while (auto output = outputs_.pop()) {
    const auto* data = output->as<YamuxOutput::StreamData>();
    std::uint32_t* count = data ? find_value(unsettled_, data->stream) : nullptr;
    // The count covers delivered and queued bytes alike. Of 5000 unacknowledged bytes with 2000
    // still queued, 3000 remain for the owner to `ack`.
    if (!count) continue;
    *count = static_cast<std::uint32_t>(saturating_sub(*count, data->bytes.size()));
    if (*count == 0) unsettled_.erase(data->stream);
  }
}

YamuxSession::Status YamuxSession::fail_with_go_away(YamuxError error) {
  enter_failed();
  // Pushed after `enter_failed`, which empties the control queue.
  control_.push(Frame::go_away(kGoAwayProtocolError));
  return fail(std::move(error));
}

}  // namespace corvane::yamux
