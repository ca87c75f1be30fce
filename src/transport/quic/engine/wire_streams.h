// The streams of one connection as ngtcp2 sees them: fed by its callbacks, drained into its
// packets. Used only inside the engine's connection.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "transport/quic/engine/streams.h"

namespace corvane::quic {

/// The face that `Streams` turns to ngtcp2: it records what the callbacks report, and fills
/// packets. The connection's owner sees only the base class.
class WireStreams : public Streams {
 public:
  WireStreams(Side side, const TransportSettings& settings, Ring<EngineEvent>& events);

  void attach(ngtcp2_conn* conn) { conn_ = conn; }
  /// After ngtcp2's connection is deleted. Frees what was to be sent and keeps what was received.
  void detach();

  void on_open(StreamId id);
  void on_data(StreamId id, ByteSpan data, bool fin);
  void on_reset(StreamId id);
  void on_stop(StreamId id, std::uint64_t code);
  void on_acknowledged(StreamId id, std::size_t length);
  void on_close(StreamId id);

  /// Adds to `out` what keeps the stream's outbound bytes from `offset` on, `length` of them,
  /// alive and unchanged, as `SendBuffer::share` does. False when the stream no longer has them.
  bool share_outbound(StreamId id, std::uint64_t offset, std::size_t length,
                      std::vector<Bytes>& out);

  /// Writes one packet, giving each stream with unsent bytes its turn. Returns as
  /// `ngtcp2_conn_write_pkt` does.
  ngtcp2_ssize write_packet(ngtcp2_path* path, ngtcp2_pkt_info* info, MutableByteSpan out,
                            Nanos now);

 private:
  Stream& announce(StreamId id);
  void catch_up(StreamId id, Stream& stream);
  void report_readable(StreamId id, Stream& stream);
  Stream* next_scheduled();
  ngtcp2_ssize write_frame(StreamId id, Stream& stream, ngtcp2_path* path, ngtcp2_pkt_info* info,
                           MutableByteSpan out, Nanos now);

  std::array<std::uint64_t, 2> next_peer_stream_;  // by direction
  std::size_t implied_streams_ = 0;
};

}  // namespace corvane::quic
