// The delivery queue between the driver thread and the host.
//
// It holds at most `kMaxDroppable` records that the host can do without. The others, which tell of
// streams and of the end of connections, are bounded by receive credit and the transports' limits.
// What opens and closes again before the host has seen it is withdrawn, so a peer cannot grow the
// queue by churning connections or empty streams. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_set>
#include <vector>

#include "host/events.h"

namespace corvane::host {

class EventCarry {
 public:
  static constexpr std::size_t kMaxDroppable = 4096;
  /// From this length on, data joins its stream's last data record even across other records.
  /// Credit bounds bytes, not records: by alternating streams, a peer could have one for every
  /// byte.
  static constexpr std::size_t kCrowdedLength = 4 * kMaxDroppable;

  /// Moves the records in. True when that took the queue from empty to non-empty.
  bool ingest(std::span<P2pEvent> records);

  bool is_empty() const { return queue_.empty() && report_.dropped == 0; }

  /// Up to `max` records, oldest first, led by `EventsDropped` when some were lost; while records
  /// are held, none of those.
  std::vector<P2pEvent> take_delivery(std::uint32_t max);

  /// Holds the records that come from now on until `release_held`, so that a host that takes
  /// records until there are none gets to an end while they keep coming.
  void hold_new_records() {
    hold_from_ = next_sequence_;
    held_ = false;
  }
  /// Whether `take_delivery` left records out since `hold_new_records`. Holds none any more.
  bool release_held();

  /// The host has opened a stream on the connection, so it must hear of the connection's end.
  void mark_host_opened(ConnectionId conn);

  /// Whether records of the stream wait for the host.
  bool holds_stream(StreamKey key) const;

  /// Withdraws the stream's records and gives the number of data bytes in them. Gives nothing, and
  /// does nothing, when the engine refused to abandon the stream and its end is not queued either.
  std::optional<std::uint64_t> abandon_stream(StreamKey key, bool engine_accepted);

 private:
  using Sequence = std::uint64_t;
  using Queue = std::map<Sequence, P2pEvent>;

  static constexpr std::size_t kMaxWithdrawn = 1024;

  void push(P2pEvent record);
  // Each of these three returns true when it has dealt with the record for good.
  bool merge(P2pEvent& record);
  bool track_stream(Sequence sequence, const P2pEvent& record);
  bool track_connections(const P2pEvent& record);

  ReceivedData* merge_target(StreamKey key);
  void substitute_connection(ConnectionId conn, ConnectionId successor);
  void withdraw_connection(ConnectionId conn);
  void mark_unseen(ConnectionId conn);
  void mark_seen(const P2pEvent& record);
  void drop_oldest();
  std::set<Sequence>* droppables_like(const P2pEvent& record);
  P2pEvent remove(Queue::iterator entry);

  Queue queue_;
  Sequence next_sequence_ = 0;
  std::optional<Sequence> hold_from_;  // the first record held
  bool held_ = false;                  // `take_delivery` left held records out
  std::set<Sequence> messages_;        // queued gossip messages, which are dropped first
  std::set<Sequence> other_droppables_;

  P2pEvent::EventsDropped report_{};  // pending while `dropped` is not zero

  // Each stream's last data record, if that was queued in a crowd and is still there.
  std::map<StreamKey, Sequence> crowded_data_;
  // Inbound streams that are neither delivered nor have carried data, with their queued records.
  std::map<StreamKey, std::vector<Sequence>> silent_streams_;
  // Connections of which nothing was delivered and nothing significant is queued.
  std::unordered_set<ConnectionId> unseen_;
  std::unordered_set<ConnectionId> host_opened_;
  // The most recently withdrawn connections, whose late records are discarded.
  std::unordered_set<ConnectionId> withdrawn_;
  std::deque<ConnectionId> withdrawal_order_;
};

}  // namespace corvane::host
