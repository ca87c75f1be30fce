// The streams of one connection: their buffers, their credit and what is sent next.
//
// Memory: `send_window` bytes to send, as much again for reset streams that ngtcp2 still points
// into, and per stream one receive window.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include <ngtcp2/ngtcp2.h>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/ring.h"
#include "transport/quic/engine/events.h"
#include "transport/quic/engine/receive_buffer.h"
#include "transport/quic/engine/send_buffer.h"
#include "transport/quic/engine/settings.h"

namespace corvane::quic {

/// What follows the bytes that were read.
enum class StreamEnd : std::uint8_t { Open, Finished, Reset };

struct StreamRead {
  Bytes data;
  StreamEnd end = StreamEnd::Open;
  /// Whether the limit left bytes behind.
  bool more = false;
};

struct WriteRefusal {
  /// The code with which the peer stopped the stream; absent when it is closed for another reason.
  std::optional<std::uint64_t> stop_code;
};

/// A stream is remembered until its owner is done with both halves: it has read the end or called
/// `stop`, and has called `finish` or `reset`. Only then does a peer's stream give its credit back.
/// Every call takes any identifier; an unknown stream behaves as a closed one.
class Streams {
 public:
  /// Opens our next stream; nothing while the peer allows no more.
  std::optional<StreamId> open(Direction direction);
  /// The next stream that the peer opened.
  std::optional<StreamId> accept(Direction direction);

  /// Takes as much of `data` as flow control and the send window allow, and returns how much.
  Result<std::size_t, WriteRefusal> write(StreamId id, const Bytes& data,
                                          std::size_t max_length = std::dynamic_extent);
  /// Sends FIN after what has been written.
  Result<void, WriteRefusal> finish(StreamId id);
  /// Abandons the sending half.
  void reset(StreamId id, std::uint64_t code);
  std::optional<std::uint64_t> stop_code(StreamId id) const;

  /// Takes up to `max_length` bytes and gives their credit back to the peer. The end is reported
  /// once; after it, the stream reads as empty and open.
  StreamRead read(StreamId id, std::size_t max_length = std::dynamic_extent);
  /// Abandons the receiving half.
  void stop(StreamId id, std::uint64_t code);
  /// Abandons both halves.
  void abort(StreamId id, std::uint64_t code) {
    stop(id, code);
    reset(id, code);
  }

  /// Changes how many bidirectional streams the peer may have open. A lower limit takes hold as
  /// streams close.
  void set_max_bidi_streams(std::uint64_t limit);

  /// Whether a stream that was not reset has bytes or a FIN that the peer has not acknowledged.
  bool has_unacknowledged() const;
  /// Bytes written and not yet sent, over all streams.
  std::uint64_t unsent() const { return unsent_bytes_; }

 protected:
  Streams(Side side, const TransportSettings& settings, Ring<EngineEvent>& events);

  enum class Wire : std::uint8_t {
    Implied,  // opened by a later stream's frame; ngtcp2 does not know it yet
    Open,
    Closed,
  };
  enum class Sending : std::uint8_t { Open, FinQueued, FinSent, Acknowledged, Reset };

  struct Stream {
    SendBuffer outbound;
    ReceiveBuffer inbound;
    std::optional<std::uint64_t> peer_stop_code;
    // Ours, for ngtcp2 once it knows the stream.
    std::optional<std::uint64_t> deferred_reset;
    std::optional<std::uint64_t> deferred_stop;
    Wire wire = Wire::Open;
    Sending sending = Sending::Open;
    StreamEnd end = StreamEnd::Open;
    bool done_writing = false;
    bool done_reading = false;
    bool scheduled = false;
    bool readable_reported = false;
  };

  static std::int64_t wire_id(StreamId id) { return static_cast<std::int64_t>(id.value); }
  /// For ngtcp2 calls that nothing but a lack of memory can fail.
  static void require_memory(int status);

  Stream* find(StreamId id);
  Stream& insert(StreamId id);
  void schedule(StreamId id, Stream& stream);
  void abandon_sending(Stream& stream);
  void discard_inbound(Stream& stream);
  void forget_if_done(StreamId id, const Stream& stream);

  ngtcp2_conn* conn_ = nullptr;  // null once the connection is lost
  Ring<EngineEvent>& events_;
  std::map<StreamId, Stream> streams_;
  Ring<StreamId> schedule_;  // streams with something unsent, in turn
  std::array<Ring<StreamId>, 2> unaccepted_;
  std::uint64_t unsent_bytes_ = 0;
  std::uint64_t buffered_bytes_ = 0;   // of streams that were not reset; includes the unsent
  std::uint64_t abandoned_bytes_ = 0;  // of those that were

 private:
  std::uint64_t write_room(StreamId id, const Stream& stream) const;
  void return_stream_credit(Direction direction);

  Side side_;
  std::uint64_t send_window_;
  std::uint64_t max_bidi_streams_;
  std::uint64_t excess_bidi_credit_ = 0;  // granted before the limit was lowered
};

/// No more than 2^60 streams of one kind can exist, and a peer refuses a higher limit.
constexpr std::uint64_t clamp_stream_limit(std::uint64_t limit) {
  return std::min(limit, std::uint64_t{1} << 60);
}

}  // namespace corvane::quic
