/*
 * Carries stream state between ngtcp2 and the streams' owner. The `on_` methods turn what the peer
 * did into changes of a stream's state and into events; apart from `on_open`, they look the stream
 * up with `at`, so it must already be in the table. `write_packet` goes the other way, filling one
 * packet with unsent bytes from the streams in `schedule_`, taken in turn. Both directions share
 * the byte counters, which must move together with the send buffers that they measure.
 */
#include "transport/quic/engine/wire_streams.h"

#include <algorithm>
#include <utility>

namespace corvane::quic {
namespace {

/// One frame opens every lower stream of its kind. However high the stream limit is, no more than
/// this many are announced before a frame of their own arrives.
constexpr std::size_t kMaxImpliedStreams = 1024;

// Data in more than eight pieces goes out in several frames, which may still share a packet.
constexpr std::size_t kMaxSlicesPerFrame = 8;

/// The bytes to send were written by the script's thread, on another core. This lets those of the
/// following packet cross over while the current one is being encrypted.
void prefetch_next_packet(ByteSpan unsent) {
  constexpr std::size_t kCacheLine = 64;
  const std::size_t end = std::min(unsent.size(), 2 * kMaxUdpPayload);
  // Begins one packet's length in, past what the current packet can take; a slice no longer than
  // that prefetches nothing.
  for (std::size_t at = kMaxUdpPayload; at < end; at += kCacheLine) __builtin_prefetch(&unsent[at]);
}

}  // namespace

WireStreams::WireStreams(Side side, const TransportSettings& settings, Ring<EngineEvent>& events)
    : Streams(side, settings, events) {
  // In QUIC the lowest bit of an identifier names the initiator and the next one the direction: a
  // client's peer starts at 1 and 3, a server's at 0 and 2.
  const std::uint64_t first = side == Side::Client ? 1 : 0;
  next_peer_stream_ = {first, first + 2};
}

// The streams stay in the table with what they have received; only what was to be sent goes.
void WireStreams::detach() {
  conn_ = nullptr;
  for (auto& [id, stream] : streams_) stream.outbound = SendBuffer();
  schedule_.clear();
  unsent_bytes_ = buffered_bytes_ = abandoned_bytes_ = 0;
}

void WireStreams::on_open(StreamId id) {
  if (Stream* const implied = find(id)) return catch_up(id, *implied);
  std::uint64_t& next = next_peer_stream_[std::to_underlying(direction_of(id))];
  // On a server whose peer first opens stream 8, this announces 0 and 4 as implied; 8 follows, and
  // `next` becomes 12.
  for (; next < id.value && implied_streams_ < kMaxImpliedStreams; next += kStreamIdStep) {
    announce({next}).wire = Wire::Implied;
    ++implied_streams_;
  }
  announce(id);
  // Lower streams beyond the limit are passed over. When the frame of one arrives later, `max`
  // keeps `next` from moving back.
  next = std::max(next, id.value + kStreamIdStep);
}

Streams::Stream& WireStreams::announce(StreamId id) {
  Ring<StreamId>& waiting = unaccepted_[std::to_underlying(direction_of(id))];
  // One event covers all streams that join the list before it is emptied.
  if (waiting.empty()) events_.push_back(EngineEvent::StreamsOpened{direction_of(id)});
  waiting.push_back(id);
  return insert(id);
}

// Tells ngtcp2 what the owner did with a stream before its first frame arrived.
void WireStreams::catch_up(StreamId id, Stream& stream) {
  --implied_streams_;
  stream.wire = Wire::Open;
  if (const auto code = stream.deferred_reset) {
    require_memory(ngtcp2_conn_shutdown_stream_write(conn_, 0, wire_id(id), *code));
  }
  if (const auto code = stream.deferred_stop) {
    require_memory(ngtcp2_conn_shutdown_stream_read(conn_, 0, wire_id(id), *code));
  }
  if (stream.sending == Sending::FinQueued) schedule(id, stream);
}

void WireStreams::on_data(StreamId id, ByteSpan data, bool fin) {
  Stream& stream = streams_.at(id);
  stream.inbound.push(data);
  if (fin) stream.end = StreamEnd::Finished;
  report_readable(id, stream);
}

void WireStreams::on_reset(StreamId id) {
  Stream& stream = streams_.at(id);
  if (stream.end != StreamEnd::Open) return;  // everything has arrived, so nothing is lost
  discard_inbound(stream);
  stream.end = StreamEnd::Reset;
  report_readable(id, stream);
}

void WireStreams::report_readable(StreamId id, Stream& stream) {
  if (stream.done_reading || std::exchange(stream.readable_reported, true)) return;
  events_.push_back(EngineEvent::StreamReadable{id});
}

// ngtcp2 answers with RESET_STREAM by itself.
void WireStreams::on_stop(StreamId id, std::uint64_t code) {
  Stream& stream = streams_.at(id);
  if (stream.sending == Sending::Acknowledged || stream.sending == Sending::Reset) return;
  abandon_sending(stream);
  stream.peer_stop_code = code;
  events_.push_back(EngineEvent::StreamStopped{id, code});
}

void WireStreams::on_acknowledged(StreamId id, std::size_t length) {
  Stream& stream = streams_.at(id);
  stream.outbound.acknowledge(length);
  (stream.sending == Sending::Reset ? abandoned_bytes_ : buffered_bytes_) -= length;
  // Acknowledged bytes do not prove that the FIN arrived, so ngtcp2 is asked. Leaving `FinSent`
  // keeps the event from being repeated.
  if (stream.sending == Sending::FinSent &&
      ngtcp2_conn_is_stream_fin_acked(conn_, wire_id(id)) != 0) {
    stream.sending = Sending::Acknowledged;
    events_.push_back(EngineEvent::StreamFinished{id});
  }
}

void WireStreams::on_close(StreamId id) {
  Stream& stream = streams_.at(id);
  stream.wire = Wire::Closed;
  abandoned_bytes_ -= stream.outbound.size();  // only a reset stream can have any left
  stream.outbound = SendBuffer();
  forget_if_done(id, stream);
}

bool WireStreams::share_outbound(StreamId id, std::uint64_t offset, std::size_t length,
                                 std::vector<Bytes>& out) {
  const Stream* const stream = find(id);
  return stream != nullptr && stream->outbound.share(offset, length, out);
}

ngtcp2_ssize WireStreams::write_packet(ngtcp2_path* path, ngtcp2_pkt_info* info,
                                       MutableByteSpan out, Nanos now) {
  // `NGTCP2_ERR_WRITE_MORE` means that the frame went in and the packet has room, so the next one
  // must go into the same `out`.
  while (Stream* const stream = next_scheduled()) {
    const ngtcp2_ssize written = write_frame(schedule_.front(), *stream, path, info, out, now);
    if (written != NGTCP2_ERR_WRITE_MORE) return written;
  }
  // Also completes a packet that the loop began but did not fill.
  return ngtcp2_conn_write_pkt(conn_, path, info, out.data(), out.size(), now);
}

Streams::Stream* WireStreams::next_scheduled() {
  for (; !schedule_.empty(); schedule_.pop_front()) {
    Stream* const stream = find(schedule_.front());
    if (stream == nullptr) continue;
    if (stream->outbound.unsent() > 0 || stream->sending == Sending::FinQueued) return stream;
    // Dropped from the schedule only now, so the flag is cleared for it to be queued again.
    stream->scheduled = false;
  }
  return nullptr;
}

ngtcp2_ssize WireStreams::write_frame(StreamId id, Stream& stream, ngtcp2_path* path,
                                      ngtcp2_pkt_info* info, MutableByteSpan out, Nanos now) {
  std::array<ByteSpan, kMaxSlicesPerFrame> slices;
  std::array<ngtcp2_vec, kMaxSlicesPerFrame> vectors;
  const std::size_t count = stream.outbound.peek_unsent(slices, out.size());
  std::size_t offered = 0;
  for (std::size_t i = 0; i < count; ++i) {
    vectors[i] = {const_cast<std::uint8_t*>(slices[i].data()), slices[i].size()};
    offered += slices[i].size();
  }
  // The FIN may go only with the last byte: if the slices stop short of the unsent data, it waits.
  // With nothing unsent, 0 equals 0 and a bare FIN is offered.
  const bool fin = stream.sending == Sending::FinQueued && offered == stream.outbound.unsent();

  if (count > 0) prefetch_next_packet(slices[0]);

  ngtcp2_ssize taken = -1;
  const ngtcp2_ssize written = ngtcp2_conn_writev_stream(
      conn_, path, info, out.data(), out.size(), &taken,
      NGTCP2_WRITE_STREAM_FLAG_MORE | (fin ? NGTCP2_WRITE_STREAM_FLAG_FIN : 0), wire_id(id),
      vectors.data(), count, now);
  // No STREAM frame was written, so the stream keeps its bytes and its place. A bare FIN gives 0,
  // not a negative count.
  if (taken < 0) return written;

  stream.outbound.mark_sent(static_cast<std::size_t>(taken));
  unsent_bytes_ -= static_cast<std::size_t>(taken);
  // ngtcp2 may take less than offered: of 1000 bytes with a FIN it takes 600, and the stream stays
  // `FinQueued` for the other 400.
  if (fin && stream.outbound.unsent() == 0) stream.sending = Sending::FinSent;
  schedule_.push_back(id);
  schedule_.pop_front();
  return written;
}

}  // namespace corvane::quic
