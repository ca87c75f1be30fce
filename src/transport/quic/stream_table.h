// The streams of one QUIC connection as the transport contract has them: identifiers that are valid
// before the peer allows the stream, capped send queues, and delivery against explicit credit.
//
// Memory: `max_pending_connection_bytes` of queued writes, and `max_streams_per_connection` streams
// opened by the peer.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/byte_queue.h"
#include "core/ring.h"
#include "transport/quic/engine/stream_rules.h"
#include "transport/quic/engine/streams.h"
#include "transport/quic/limits.h"
#include "transport/send_caps.h"
#include "transport/transport.h"
#include "transport/unsettled_connections.h"

namespace corvane::quic {

class StreamTable {
 public:
  /// Keeps `engine` and `events`.
  StreamTable(ConnectionId conn, Side side, const QuicLimits& limits, Streams& engine,
              std::vector<TransportEvent>& events);
  StreamTable(const StreamTable&) = delete;
  StreamTable& operator=(const StreamTable&) = delete;

  /// Replaces plain QUIC's rules. Keeps the reference.
  void follow(StreamRules& rules) { rules_ = &rules; }

  // The transport's operations. `pump` has to follow them.
  StreamId open();
  TransportResult<> send(StreamId id, Bytes data);
  TransportResult<> close_write(StreamId id);
  TransportResult<> reset(StreamId id);
  /// Whether it made work for `pump` or for the engine.
  TransportResult<bool> ack(StreamId id, std::uint64_t count);
  void set_control(StreamId id, bool is_control);

  /// Takes a bidirectional stream of the authenticated peer, or refuses one too many.
  void admit(StreamId id, HeldStream held = {});
  void refuse(StreamId id);
  void on_readable(StreamId id);
  void on_stopped(StreamId id, std::uint64_t code);

  /// Opens waiting streams, hands queued writes to the engine and reports writable streams. An
  /// error is fatal to the connection.
  Result<void, std::string> pump();

  /// The peer is gone, so credit holds nothing back: delivers all that it had sent.
  void deliver_remainder();
  /// Drops every queued write. Nothing is opened, read or written afterwards.
  void shut_down();
  /// Also resets every stream, for a connection that stays open a little longer.
  void abort_all();

  bool has_queued_writes() const { return !send_order_.empty(); }
  UnsettledConnections::Counts unacknowledged() const;

 private:
  struct Stream {
    // Sent in this order. The stream is in `send_order_` exactly while `has_queued()`.
    Bytes header;
    ByteQueue queue;
    bool fin_queued = false;

    Bytes held;  // delivered before anything from the engine
    StreamEnd held_end = StreamEnd::Open;
    std::uint64_t unacknowledged = 0;
    bool credit_blocked = false;

    bool write_closed = false;
    bool read_finished = false;
    bool closed_reported = false;
    bool stop_received = false;
    bool writable_reported = false;  // so its `StreamWritable` may still be in `events_`
    bool control = false;

    bool has_queued() const { return !header.empty() || !queue.empty() || fin_queued; }
  };

  bool is_local(StreamId id) const { return initiator_of(id) == side_; }
  /// Whether it was handed out and the engine has yet to open it.
  bool is_unbound(StreamId id) const { return is_local(id) && id.value >= next_unbound_id_; }

  // Sending
  std::uint64_t send_room(StreamId id, const Stream& stream) const;
  Result<std::size_t, WriteRefusal> write_data(StreamId id, const Bytes& data, std::size_t limit);
  Result<void, std::string> bind_pending_opens();
  Result<void, std::string> run_scheduler();
  Result<bool, std::string> visit(StreamId id, Stream& stream);
  Result<std::size_t, WriteRefusal> write_queued(StreamId id, Stream& stream);
  void wake_writable();
  void withdraw_writable(StreamId id, Stream& stream);
  void abandon_writes(StreamId id, Stream& stream);
  void handle_stop(StreamId id, Stream& stream, std::uint64_t code);

  // Receiving
  void scan(StreamId id, Stream& stream, std::uint64_t window);
  StreamEnd deliver(StreamId id, Stream& stream, std::uint64_t window);

  void check_closed(StreamId id, Stream& stream);
  /// Erases a stream that is closed and owes nothing. Only the entry points call it, as their last
  /// use of the stream.
  bool sweep(StreamId id, const Stream& stream);

  ConnectionId conn_;
  Side side_;
  std::uint64_t max_streams_;
  std::uint64_t receive_window_;
  SendCaps send_caps_;
  Streams& engine_;
  std::vector<TransportEvent>& events_;
  StreamRules plain_rules_;
  StreamRules* rules_ = &plain_rules_;

  std::map<StreamId, Stream> streams_;
  // Those between the two wait to be opened; one that is not in `streams_` was reset meanwhile.
  std::uint64_t next_unbound_id_;
  std::uint64_t next_local_id_;
  std::uint64_t open_local_streams_ = 0;  // bound and not yet swept
  std::uint64_t peer_streams_ = 0;
  Ring<StreamId> send_order_;
  std::uint64_t pending_bytes_ = 0;  // in every `Stream::queue`
  std::set<StreamId> writable_waiters_;
  bool shut_down_ = false;
};

}  // namespace corvane::quic
