/*
 * Moves stream data between the transport's callers and the QUIC engine, and tells the callers
 * what happened by appending to the shared event list. Writes go straight to the engine when
 * nothing is queued; otherwise they wait in per-stream queues that `pump` drains in turn. Received
 * data becomes events only as far as unacknowledged bytes leave room in the window, and `ack`
 * makes room for more. A stream leaves the table once both directions have ended, its data is
 * acknowledged and its queue is empty.
 */
#include "transport/quic/stream_table.h"

#include <algorithm>
#include <utility>

#include "core/containers.h"

namespace corvane::quic {
namespace {

/// What one stream may hand to the engine before the next has its turn.
constexpr std::size_t kVisitBudget = 64 * 1024;

constexpr char kWriteClosed[] = "local stream write side is already closed";

}  // namespace

StreamTable::StreamTable(ConnectionId conn, Side side, const QuicLimits& limits, Streams& engine,
                         std::vector<TransportEvent>& events)
    : conn_(conn),
      side_(side),
      max_streams_(limits.max_streams_per_connection),
      receive_window_(limits.stream_receive_window),
      send_caps_{limits.max_pending_bytes_per_stream, limits.max_pending_connection_bytes,
                 limits.control_stream_reserve_bytes},
      engine_(engine),
      events_(events),
      next_unbound_id_(std::to_underlying(side)),
      next_local_id_(next_unbound_id_) {}

// Does not touch the engine: the identifier is usable at once, and `bind_pending_opens` later
// opens the stream under the same number. A header from the rules is queued here, so it precedes
// all data.
StreamId StreamTable::open() {
  const StreamId id{std::exchange(next_local_id_, next_local_id_ + kStreamIdStep)};
  Stream& stream = streams_[id];
  stream.header = rules_->header();
  if (stream.has_queued()) send_order_.push_back(id);
  return id;
}

TransportResult<> StreamTable::send(StreamId id, Bytes data) {
  Stream* const stream = find_value(streams_, id);
  if (stream == nullptr) return fail(TransportError::StreamNotFound{conn_, id});
  if (stream->write_closed) return fail(TransportError::StreamSendFailed{conn_, id, kWriteClosed});

  // Writing directly is allowed only while no stream has anything queued. Otherwise these bytes
  // could overtake the stream's own header or earlier data, or jump ahead of streams that wait
  // their turn.
  if (send_order_.empty() && !is_unbound(id)) {
    const auto written = write_data(id, data, data.size());
    if (!written) {
      const std::optional<std::uint64_t> code = written.error().stop_code;
      if (!code) return fail(TransportError::StreamSendFailed{conn_, id, "stream is closed"});
      // This may erase the stream, so `stream` must not be used afterwards.
      on_stopped(id, *code);
      return fail(TransportError::StreamSendFailed{
          conn_, id, fmt::format("stream stopped by peer: code {}", *code)});
    }
    data.drop_front(*written);
  }

  // What the engine left is queued as far as the caps allow, and the rest goes back to the caller
  // in `StreamFull`. Of 100 bytes with 30 written and room for 50, 50 are queued and 20 returned.
  // An unbound stream has no room, so all its data is returned.
  if (Bytes queued = data.take_front(send_room(id, *stream)); !queued.empty()) {
    // Tested before the push, while it still tells whether the stream is in `send_order_`; a
    // second entry would give it two turns a round.
    if (!stream->has_queued()) send_order_.push_back(id);
    pending_bytes_ += queued.size();
    stream->queue.push_back(retained(std::move(queued)));
  }
  if (data.empty()) return {};
  writable_waiters_.insert(id);
  return fail(TransportError::StreamFull{conn_, id, std::move(data)});
}

TransportResult<> StreamTable::close_write(StreamId id) {
  Stream* const stream = find_value(streams_, id);
  if (stream == nullptr) return fail(TransportError::StreamNotFound{conn_, id});
  if (stream->write_closed) {
    return fail(TransportError::StreamCloseWriteFailed{conn_, id, kWriteClosed});
  }
  // The end of the stream takes a place in the queue like data, also on an unbound stream, and
  // `visit` sends it once header and queue are empty.
  if (!stream->has_queued()) send_order_.push_back(id);
  stream->fin_queued = true;
  stream->write_closed = true;
  withdraw_writable(id, *stream);
  return {};
}

TransportResult<> StreamTable::reset(StreamId id) {
  Stream* const stream = find_value(streams_, id);
  if (stream == nullptr) return fail(TransportError::StreamNotFound{conn_, id});
  abandon_writes(id, *stream);
  if (!is_unbound(id)) engine_.abort(id, rules_->reset_code());
  // Clearing the debt and ending both directions meets every condition of `sweep`, so the stream
  // is always erased here. If it was unbound, its number is still used up later by
  // `bind_pending_opens`.
  stream->unacknowledged = 0;
  stream->read_finished = true;
  check_closed(id, *stream);
  sweep(id, *stream);
  return {};
}

TransportResult<bool> StreamTable::ack(StreamId id, std::uint64_t count) {
  Stream* const stream = find_value(streams_, id);
  // An acknowledgement may arrive after the stream was erased, for instance by a reset, so an
  // unknown stream is no error.
  if (stream == nullptr) return false;
  if (count > stream->unacknowledged) {
    return fail(TransportError::AckExceedsUnacknowledged{conn_, id, count, stream->unacknowledged});
  }
  stream->unacknowledged -= count;
  // Only a stream that credit held back is read again; for others, the engine's next report of
  // readable data does it.
  const bool resumes = count > 0 && stream->credit_blocked;
  if (resumes) scan(id, *stream, receive_window_);
  return sweep(id, *stream) || resumes;
}

void StreamTable::set_control(StreamId id, bool is_control) {
  if (Stream* const stream = find_value(streams_, id)) {
    stream->control = is_control;
    // The flag changes both the room and the threshold, so a waiting stream may have become
    // writable without any byte leaving.
    wake_writable();
  }
}

void StreamTable::admit(StreamId id, HeldStream held) {
  if (peer_streams_ >= max_streams_) return refuse(id);
  ++peer_streams_;
  Stream& stream = streams_[id];
  // Pushed before the held data and stop are handled, so that the stream is announced before any
  // other event names it.
  events_.push_back(TransportEvent::IncomingStream{conn_, id});
  stream.held = std::move(held.data);
  stream.held_end = held.end;
  if (held.stop_code) handle_stop(id, stream, *held.stop_code);
  on_readable(id);
}

void StreamTable::refuse(StreamId id) { engine_.abort(id, rules_->refusal_code()); }

void StreamTable::on_readable(StreamId id) {
  if (Stream* const stream = find_value(streams_, id)) {
    scan(id, *stream, receive_window_);
    sweep(id, *stream);
  }
}

void StreamTable::on_stopped(StreamId id, std::uint64_t code) {
  Stream* const stream = find_value(streams_, id);
  if (stream == nullptr) return engine_.reset(id, code);
  handle_stop(id, *stream, code);
  sweep(id, *stream);
}

Result<void, std::string> StreamTable::pump() {
  if (shut_down_) return {};
  // Flushing the last bytes of one stream can free its place for the next.
  std::uint64_t open_before = 0;
  do {
    if (auto bound = bind_pending_opens(); !bound) return bound;
    // `run_scheduler` lowers this count when it sweeps a finished local stream. With a limit of 2,
    // two open and a third waiting, finishing one gives 1 < 2, and another round binds the third.
    open_before = open_local_streams_;
    if (auto written = run_scheduler(); !written) return written;
  } while (open_local_streams_ < open_before);
  wake_writable();
  return {};
}

void StreamTable::deliver_remainder() {
  for (auto& [id, stream] : streams_) {
    // Nothing is swept in this loop, as erasing a stream would invalidate the iteration.
    if (stream.credit_blocked) scan(id, stream, kMaxU64);
  }
}

void StreamTable::shut_down() {
  // From here on `pump` and `scan` return at once. Streams stay in the table, so `unacknowledged`
  // can still count what they owe.
  shut_down_ = true;
  send_order_.clear();
  for (auto& [id, stream] : streams_) abandon_writes(id, stream);
}

void StreamTable::abort_all() {
  shut_down();
  for (const auto& [id, stream] : streams_) {
    if (!is_unbound(id)) refuse(id);
  }
}

UnsettledConnections::Counts StreamTable::unacknowledged() const {
  UnsettledConnections::Counts counts;
  for (const auto& [id, stream] : streams_) counts.emplace(id, stream.unacknowledged);
  return counts;
}

std::uint64_t StreamTable::send_room(StreamId id, const Stream& stream) const {
  return is_unbound(id) ? 0 : send_caps_.room(stream.queue.size(), pending_bytes_, stream.control);
}

Result<std::size_t, WriteRefusal> StreamTable::write_data(StreamId id, const Bytes& data,
                                                          std::size_t limit) {
  // The rules limit and count data only. `write_queued` passes the header to the engine directly,
  // outside this allowance.
  auto written = engine_.write(id, data, std::min(limit, rules_->data_room()));
  if (written) rules_->on_data_sent(*written);
  return written;
}

Result<void, std::string> StreamTable::bind_pending_opens() {
  while (next_unbound_id_ < next_local_id_ && open_local_streams_ < max_streams_ &&
         rules_->may_open_stream()) {
    const std::optional<StreamId> opened = engine_.open(Direction::Bidirectional);
    if (!opened) break;
    rules_->on_stream_opened();
    const StreamId id{std::exchange(next_unbound_id_, next_unbound_id_ + kStreamIdStep)};
    // Callers already hold the identifiers, so the engine has to assign the same ones in the same
    // order; a mismatch cannot be repaired and ends the connection.
    if (*opened != id) {
      return fail(fmt::format("engine opened stream {} where {} was expected", *opened, id));
    }
    if (streams_.contains(id)) {
      ++open_local_streams_;
      events_.push_back(TransportEvent::OutboundStreamOpened{conn_, id});
    } else {
      // The stream was reset before it was bound. It is opened and aborted all the same, to keep
      // the engine's numbering in step, and does not count as open.
      engine_.abort(id, rules_->reset_code());
    }
  }
  return {};
}

// Round robin, until a whole round makes no progress.
Result<void, std::string> StreamTable::run_scheduler() {
  // Each visit without progress counts, and any progress starts the count again. With three
  // blocked streams it ends after three visits. Unbound streams count as idle and keep their place
  // in the ring.
  for (std::size_t idle_visits = 0; idle_visits < send_order_.size();) {
    const StreamId id = *pop_front(send_order_);
    Stream& stream = streams_.at(id);
    const auto progressed = is_unbound(id) ? false : visit(id, stream);
    if (!progressed) return fail(progressed.error());
    // Back in the ring before the sweep, which spares a stream with anything queued. So every
    // identifier in `send_order_` is found in `streams_`.
    if (stream.has_queued()) send_order_.push_back(id);
    idle_visits = *progressed ? 0 : idle_visits + 1;
    sweep(id, stream);
  }
  return {};
}

// Whether the stream's queue got shorter.
Result<bool, std::string> StreamTable::visit(StreamId id, Stream& stream) {
  const auto refused = [&](std::string_view step,
                           const WriteRefusal& refusal) -> Result<bool, std::string> {
    // A refusal without a stop code is fatal to the connection. With one, only this stream's
    // writes are dropped, which counts as progress because its queue is now empty.
    if (!refusal.stop_code) return fail(fmt::format("{} failed on {}: closed stream", step, id));
    handle_stop(id, stream, *refusal.stop_code);
    return true;
  };

  const auto written = write_queued(id, stream);
  if (!written) return refused("write", written.error());
  if (!stream.fin_queued || !stream.header.empty() || !stream.queue.empty()) return *written > 0;

  if (const auto finished = engine_.finish(id); !finished) {
    return refused("finish", finished.error());
  }
  // Cleared first, so that the sweep after this visit no longer sees anything queued and can erase
  // a closed stream.
  stream.fin_queued = false;
  check_closed(id, stream);
  return true;
}

Result<std::size_t, WriteRefusal> StreamTable::write_queued(StreamId id, Stream& stream) {
  std::size_t total = 0;
  if (!stream.header.empty()) {
    const auto written = engine_.write(id, stream.header);
    if (!written) return written;
    total = *written;
    stream.header.drop_front(total);
  }
  // A header that went out only in part keeps data back until the next visit. Header bytes count
  // towards the budget: without a header, and with chunks of 40,000 bytes, the second write is
  // limited to 65,536 - 40,000 = 25,536.
  while (stream.header.empty() && !stream.queue.empty() && total < kVisitBudget) {
    const auto written = write_data(id, stream.queue.chunks().front(), kVisitBudget - total);
    if (!written) return written;
    if (*written == 0) break;
    stream.queue.drop_front(*written);
    pending_bytes_ -= *written;
    total += *written;
  }
  return total;
}

void StreamTable::wake_writable() {
  std::erase_if(writable_waiters_, [&](StreamId id) {
    // A waiter is always in the table: a stream is erased only after its write side closed, and
    // closing that withdraws the waiter.
    Stream& stream = streams_.at(id);
    if (send_room(id, stream) < send_caps_.writable_threshold(stream.control)) return false;
    stream.writable_reported = true;
    events_.push_back(TransportEvent::StreamWritable{conn_, id});
    return true;
  });
}

void StreamTable::withdraw_writable(StreamId id, Stream& stream) {
  writable_waiters_.erase(id);
  // Skips the search through the events unless a report was made. The caller may have taken the
  // event already, in which case nothing is found.
  if (!std::exchange(stream.writable_reported, false)) return;
  std::erase_if(events_, [&](const TransportEvent& event) {
    const auto* const writable = event.as<TransportEvent::StreamWritable>();
    return writable != nullptr && writable->conn == conn_ && writable->stream == id;
  });
}

void StreamTable::abandon_writes(StreamId id, Stream& stream) {
  // The ring entry and the byte count are settled before the queue is cleared, since both are
  // worked out from what it still holds.
  if (stream.has_queued()) send_order_.erase_if([id](StreamId queued) { return queued == id; });
  pending_bytes_ -= stream.queue.size();
  stream.header = {};
  stream.queue.clear();
  stream.fin_queued = false;
  stream.write_closed = true;
  withdraw_writable(id, stream);
}

void StreamTable::handle_stop(StreamId id, Stream& stream, std::uint64_t code) {
  engine_.reset(id, code);
  // The engine is answered each time, but the writes are dropped and the stop reported only once.
  // It never erases the stream, so callers may go on using it and sweep at their end.
  if (std::exchange(stream.stop_received, true)) return;
  abandon_writes(id, stream);
  if (stream.closed_reported) return;
  events_.push_back(TransportEvent::StreamWriteStopped{conn_, id, rules_->reported_code(code)});
  check_closed(id, stream);
}

void StreamTable::scan(StreamId id, Stream& stream, std::uint64_t window) {
  if (shut_down_ || stream.read_finished) return;
  // A stop that came with a reset is reported before the stream closes.
  if (const auto code = engine_.stop_code(id)) handle_stop(id, stream, *code);

  switch (deliver(id, stream, window)) {
    case StreamEnd::Open: return;
    case StreamEnd::Finished:
      events_.push_back(TransportEvent::StreamRemoteWriteClosed{conn_, id});
      break;
    case StreamEnd::Reset:
      // A reset by the peer ends both directions: abandoning the writes closes the write side, so
      // the check below can report the stream closed. After a plain finish, the local side may go
      // on writing.
      engine_.reset(id, rules_->reset_code());
      abandon_writes(id, stream);
      break;
  }
  stream.read_finished = true;
  check_closed(id, stream);
}

// Delivers as much as leaves no more than `window` bytes unacknowledged.
StreamEnd StreamTable::deliver(StreamId id, Stream& stream, std::uint64_t window) {
  // Worked out anew at each call, since `emit` raises the debt. With a window of 100 and 60
  // unacknowledged, 40 may go out; of 50 held bytes, 10 stay and the engine is not read yet.
  const auto budget = [&] { return saturating_sub(window, stream.unacknowledged); };
  const auto emit = [&](Bytes data) {
    if (data.empty()) return;
    stream.unacknowledged += data.size();
    events_.push_back(TransportEvent::StreamData{conn_, id, std::move(data)});
  };

  emit(stream.held.take_front(budget()));
  stream.credit_blocked = !stream.held.empty();
  if (stream.credit_blocked) return StreamEnd::Open;
  // The held bytes were the whole stream, so its end is reported only now that they are all
  // delivered.
  if (stream.held_end != StreamEnd::Open) return stream.held_end;

  StreamRead read = engine_.read(id, budget());
  emit(std::move(read.data));
  // `ack` relies on this flag to know that more is waiting than credit allowed.
  stream.credit_blocked = read.more;
  return read.end;
}

// `StreamClosed` does not wait for the queue, which goes on draining.
void StreamTable::check_closed(StreamId id, Stream& stream) {
  // The exchange comes last, so the flag is set only when both sides have ended, and the event is
  // pushed at most once.
  if (stream.write_closed && stream.read_finished && !std::exchange(stream.closed_reported, true)) {
    events_.push_back(TransportEvent::StreamClosed{conn_, id});
  }
}

bool StreamTable::sweep(StreamId id, const Stream& stream) {
  if (!stream.closed_reported || stream.unacknowledged > 0 || stream.has_queued()) return false;
  // Returns the stream's place under the limit it was counted against. An unbound stream was never
  // counted, so nothing is subtracted for it.
  if (!is_local(id)) {
    --peer_streams_;
  } else if (!is_unbound(id)) {
    --open_local_streams_;
  }
  streams_.erase(id);
  return true;
}

}  // namespace corvane::quic
