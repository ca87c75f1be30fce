#include "transport/quic/engine/streams.h"

#include <algorithm>
#include <new>

#include "core/containers.h"

namespace corvane::quic {

Streams::Streams(Side side, const TransportSettings& settings, Ring<EngineEvent>& events)
    : events_(events),
      side_(side),
      send_window_(settings.send_window),
      max_bidi_streams_(clamp_stream_limit(settings.max_bidi_streams)) {}

std::optional<StreamId> Streams::open(Direction direction) {
  if (conn_ == nullptr) return std::nullopt;
  const auto open_stream = direction == Direction::Bidirectional ? ngtcp2_conn_open_bidi_stream
                                                                 : ngtcp2_conn_open_uni_stream;
  std::int64_t opened = 0;
  const int status = open_stream(conn_, &opened, nullptr);
  if (status == NGTCP2_ERR_STREAM_ID_BLOCKED) return std::nullopt;
  require_memory(status);
  const StreamId id{static_cast<std::uint64_t>(opened)};
  insert(id);
  return id;
}

std::optional<StreamId> Streams::accept(Direction direction) {
  return pop_front(unaccepted_[std::to_underlying(direction)]);
}

Result<std::size_t, WriteRefusal> Streams::write(StreamId id, const Bytes& data,
                                                 std::size_t max_length) {
  Stream* const stream = find(id);
  if (stream == nullptr || stream->sending != Sending::Open) {
    return fail(WriteRefusal{stop_code(id)});
  }
  if (conn_ == nullptr) return 0;
  const std::size_t length = std::min({data.size(), max_length, write_room(id, *stream)});
  if (length == 0) return 0;
  stream->outbound.push(data.slice(0, length));
  unsent_bytes_ += length;
  buffered_bytes_ += length;
  schedule(id, *stream);
  return length;
}

// Nothing is taken beyond the peer's credit, so whatever is buffered waits for congestion control
// alone.
std::uint64_t Streams::write_room(StreamId id, const Stream& stream) const {
  const std::uint64_t held = buffered_bytes_ + saturating_sub(abandoned_bytes_, send_window_);
  return std::min({
      saturating_sub(send_window_, held),
      saturating_sub(ngtcp2_conn_get_max_data_left(conn_), unsent_bytes_),
      saturating_sub(ngtcp2_conn_get_max_stream_data_left(conn_, wire_id(id)),
                     stream.outbound.unsent()),
  });
}

Result<void, WriteRefusal> Streams::finish(StreamId id) {
  Stream* const stream = find(id);
  if (stream == nullptr || stream->sending != Sending::Open) {
    return fail(WriteRefusal{stop_code(id)});
  }
  stream->sending = Sending::FinQueued;
  stream->done_writing = true;
  schedule(id, *stream);
  return {};
}

void Streams::reset(StreamId id, std::uint64_t code) {
  Stream* const stream = find(id);
  if (stream == nullptr) return;
  if (stream->sending != Sending::Acknowledged && stream->sending != Sending::Reset) {
    abandon_sending(*stream);
    if (stream->wire == Wire::Implied) stream->deferred_reset = code;
    if (conn_ != nullptr) {
      require_memory(ngtcp2_conn_shutdown_stream_write(conn_, 0, wire_id(id), code));
    }
  }
  stream->done_writing = true;
  forget_if_done(id, *stream);
}

std::optional<std::uint64_t> Streams::stop_code(StreamId id) const {
  const Stream* const stream = find_value(streams_, id);
  return stream == nullptr ? std::nullopt : stream->peer_stop_code;
}

StreamRead Streams::read(StreamId id, std::size_t max_length) {
  Stream* const stream = find(id);
  if (stream == nullptr || stream->done_reading) return {};
  stream->readable_reported = false;
  StreamRead result{.data = stream->inbound.take(max_length)};
  if (conn_ != nullptr && !result.data.empty()) {
    ngtcp2_conn_extend_max_offset(conn_, result.data.size());
    require_memory(ngtcp2_conn_extend_max_stream_offset(conn_, wire_id(id), result.data.size()));
  }
  result.more = stream->inbound.size() > 0;
  if (!result.more && stream->end != StreamEnd::Open) {
    result.end = stream->end;
    stream->done_reading = true;
    forget_if_done(id, *stream);
  }
  return result;
}

void Streams::stop(StreamId id, std::uint64_t code) {
  Stream* const stream = find(id);
  if (stream == nullptr || stream->done_reading) return;
  discard_inbound(*stream);
  if (stream->wire == Wire::Implied) stream->deferred_stop = code;
  if (conn_ != nullptr) {
    require_memory(ngtcp2_conn_shutdown_stream_read(conn_, 0, wire_id(id), code));
  }
  stream->done_reading = true;
  forget_if_done(id, *stream);
}

void Streams::set_max_bidi_streams(std::uint64_t limit) {
  limit = clamp_stream_limit(limit);
  const std::uint64_t granted = max_bidi_streams_ + excess_bidi_credit_;
  if (conn_ != nullptr) ngtcp2_conn_extend_max_streams_bidi(conn_, saturating_sub(limit, granted));
  excess_bidi_credit_ = saturating_sub(granted, limit);
  max_bidi_streams_ = limit;
}

bool Streams::has_unacknowledged() const {
  if (conn_ == nullptr) return false;
  return buffered_bytes_ > 0 || std::ranges::any_of(streams_, [](const auto& entry) {
           return entry.second.sending == Sending::FinQueued ||
                  entry.second.sending == Sending::FinSent;
         });
}

void Streams::require_memory(int status) {
  if (status != 0) throw std::bad_alloc();
}

Streams::Stream* Streams::find(StreamId id) { return find_value(streams_, id); }

Streams::Stream& Streams::insert(StreamId id) {
  Stream& stream = streams_[id];
  if (direction_of(id) == Direction::Unidirectional) {
    if (initiator_of(id) == side_) {
      stream.done_reading = true;
    } else {
      stream.sending = Sending::Acknowledged;
      stream.done_writing = true;
    }
  }
  return stream;
}

void Streams::schedule(StreamId id, Stream& stream) {
  if (stream.wire == Wire::Open && !std::exchange(stream.scheduled, true)) schedule_.push_back(id);
}

// What was sent stays until it is acknowledged or the stream closes: ngtcp2 still points into it.
void Streams::abandon_sending(Stream& stream) {
  stream.sending = Sending::Reset;
  unsent_bytes_ -= stream.outbound.unsent();
  buffered_bytes_ -= stream.outbound.size();
  stream.outbound.drop_unsent();
  abandoned_bytes_ += stream.outbound.size();
}

void Streams::discard_inbound(Stream& stream) {
  if (conn_ != nullptr) ngtcp2_conn_extend_max_offset(conn_, stream.inbound.size());
  stream.inbound = ReceiveBuffer();
}

void Streams::forget_if_done(StreamId id, const Stream& stream) {
  if (stream.wire != Wire::Closed || !stream.done_reading || !stream.done_writing) return;
  streams_.erase(id);
  if (conn_ != nullptr && initiator_of(id) != side_) return_stream_credit(direction_of(id));
}

void Streams::return_stream_credit(Direction direction) {
  if (direction == Direction::Unidirectional) {
    ngtcp2_conn_extend_max_streams_uni(conn_, 1);
  } else if (excess_bidi_credit_ > 0) {
    --excess_bidi_credit_;
  } else {
    ngtcp2_conn_extend_max_streams_bidi(conn_, 1);
  }
}

}  // namespace corvane::quic
