/*
 * Queues the engine's records under rising sequence numbers until the host takes them, and thins
 * them out on the way in. `ingest` pushes each record, which may join earlier data, cancel out
 * with records still queued, or force the oldest droppable one out. `take_delivery` removes from
 * the front and marks what the host has now seen, which decides whether a later end is reported or
 * withdrawn. The side tables refer to queue entries by sequence number, so they must change
 * together with the queue.
 */
#include "host/event_carry.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/containers.h"
#include "core/saturating.h"

namespace corvane::host {
namespace {

using E = P2pEvent;
using NamedConnections = std::array<std::optional<ConnectionId>, 2>;

// Finds the ids by member name: a record with `conn_id` gives one, a record with `old_conn_id`
// gives two, and the rest give none. `EndpointError` may leave its id empty, so callers test each
// entry.
NamedConnections connections_of(const P2pEvent& record) {
  return match(record, [](const auto& kind) -> NamedConnections {
    if constexpr (requires { kind.conn_id; }) return {kind.conn_id};
    if constexpr (requires { kind.old_conn_id; }) return {kind.old_conn_id, kind.new_conn_id};
    return {};
  });
}

/// The stream of one of the six stream records.
std::optional<StreamKey> stream_of(const P2pEvent& record) {
  // `EndpointError` needs its own case because its ids are optional and do not fit a `StreamKey`.
  // It therefore never counts as a stream record.
  return match(
      record, [](const E::EndpointError&) -> std::optional<StreamKey> { return std::nullopt; },
      [](const auto& kind) -> std::optional<StreamKey> {
        if constexpr (requires { kind.stream_id; }) return StreamKey{kind.conn_id, kind.stream_id};
        return std::nullopt;
      });
}

/// The connect attempt that the record ends.
std::optional<ConnectId> attempt_ended_by(const P2pEvent& record) {
  if (const auto* established = record.as<E::PathEstablished>()) return established->connect_id;
  if (const auto* failed = record.as<E::ConnectFailed>()) return failed->connect_id;
  if (const auto* cancelled = record.as<E::ConnectCancelled>()) return cancelled->connect_id;
  return std::nullopt;
}

// A stream that the host opened itself does not qualify, since the host waits for news of it.
bool opens_inbound_stream(const P2pEvent& record) {
  const auto* ready = record.as<E::StreamReady>();
  return ready && !ready->initiated_locally;
}

/// Whether the record alone is no reason to show the host a connection that has gone again.
bool is_incidental(const P2pEvent& record) {
  return opens_inbound_stream(record) ||
         record.is<E::PeerReady, E::IdentifyReceived, E::IdentifyFailed, E::EndpointError,
                   E::StreamRemoteWriteClosed, E::StreamClosed>();
}

}  // namespace

bool EventCarry::ingest(std::span<P2pEvent> records) {
  const bool was_empty = queue_.empty();
  auto& ended = report_.terminal_connect_ids;
  const std::size_t ended_before = ended.size();
  for (P2pEvent& record : records) push(std::move(record));
  // Sorts just the ids that this batch added; ids from earlier batches keep their place in front.
  std::ranges::sort(std::span(ended).subspan(ended_before));
  return was_empty && !queue_.empty();
}

std::vector<P2pEvent> EventCarry::take_delivery(std::uint32_t max) {
  std::vector<P2pEvent> delivery;
  if (max == 0) return delivery;
  if (report_.dropped != 0) {
    // Resets the count and the ids but carries the running total on. The report takes one of the
    // `max` places, so with `max` 10 at most nine queued records follow it.
    delivery.push_back(std::exchange(report_, {.total_dropped = report_.total_dropped}));
  }
  delivery.reserve(std::min<std::size_t>(max, delivery.size() + queue_.size()));
  while (delivery.size() < max && !queue_.empty()) {
    if (hold_from_ && queue_.begin()->first >= *hold_from_) {
      held_ = true;
      break;
    }
    const P2pEvent& record = delivery.emplace_back(remove(queue_.begin()));
    // Once the host knows of the stream, its end can no longer be withdrawn silently.
    if (record.is<E::StreamReady>()) silent_streams_.erase(*stream_of(record));
    mark_seen(record);
  }
  return delivery;
}

bool EventCarry::release_held() {
  hold_from_.reset();
  return std::exchange(held_, false);
}

// Remembering the id as well keeps a `ConnectionEstablished` that is pushed later from making the
// connection unseen again.
void EventCarry::mark_host_opened(ConnectionId conn) {
  unseen_.erase(conn);
  host_opened_.insert(conn);
}

bool EventCarry::holds_stream(StreamKey key) const {
  return std::ranges::any_of(queue_,
                             [&](const auto& entry) { return stream_of(entry.second) == key; });
}

std::optional<std::uint64_t> EventCarry::abandon_stream(StreamKey key, bool engine_accepted) {
  const auto ends_stream = [&](const Queue::value_type& entry) {
    return entry.second.is<E::StreamClosed>() && stream_of(entry.second) == key;
  };
  // Zero unread bytes and no value differ: zero means that the stream was abandoned with no data
  // queued.
  if (!engine_accepted && std::ranges::none_of(queue_, ends_stream)) return std::nullopt;

  std::uint64_t unread = 0;
  for (auto next = queue_.begin(); next != queue_.end();) {
    // The iterator moves on first, because `remove` takes the entry out of the map.
    const auto entry = next++;
    if (stream_of(entry->second) != key) continue;
    if (const auto* data = entry->second.as<E::StreamData>()) unread += data->data.size();
    remove(entry);
  }
  silent_streams_.erase(key);
  return unread;
}

void EventCarry::push(P2pEvent record) {
  if (merge(record)) return;
  // A record that is swallowed below still uses up its number. Gaps do no harm, as only the order
  // counts.
  const Sequence sequence = next_sequence_++;
  // Connections come first: a record of a withdrawn connection must not start or extend a silent
  // stream.
  if (track_connections(record) || track_stream(sequence, record)) return;

  if (auto* droppables = droppables_like(record)) droppables->insert(droppables->end(), sequence);
  if (queue_.size() >= kCrowdedLength && record.is<E::StreamData>()) {
    crowded_data_.emplace(*stream_of(record), sequence);
  }
  queue_.emplace_hint(queue_.end(), sequence, std::move(record));
  // One push adds at most one droppable record, so dropping one restores the bound.
  if (messages_.size() + other_droppables_.size() > kMaxDroppable) drop_oldest();
}

bool EventCarry::merge(P2pEvent& record) {
  auto* later = record.as<E::StreamData>();
  ReceivedData* earlier = later ? merge_target({later->conn_id, later->stream_id}) : nullptr;
  return earlier && earlier->try_append(later->data);
}

/// The queued data that more of the stream's is appended to; null when that needs a new record.
ReceivedData* EventCarry::merge_target(StreamKey key) {
  if (queue_.empty()) return nullptr;
  const Sequence* crowded = find_value(crowded_data_, key);
  P2pEvent& candidate = crowded ? queue_.at(*crowded) : queue_.rbegin()->second;
  auto* queued = candidate.as<E::StreamData>();
  return queued && stream_of(candidate) == key ? &queued->data : nullptr;
}

bool EventCarry::track_stream(Sequence sequence, const P2pEvent& record) {
  const auto key = stream_of(record);
  if (!key) return false;
  if (opens_inbound_stream(record)) {
    silent_streams_[*key] = {sequence};
    return false;
  }
  const auto silent = silent_streams_.find(*key);
  if (silent == silent_streams_.end()) return false;
  if (!record.is<E::StreamData, E::StreamClosed>()) {
    silent->second.push_back(sequence);
    return false;
  }

  const bool withdrawn = record.is<E::StreamClosed>();
  if (withdrawn) {
    // Erasing directly is enough here: stream records are in neither droppable set, and a silent
    // stream has no data record to be listed as crowded. For example, `StreamReady` at 7 and
    // `StreamRemoteWriteClosed` at 8 both go when `StreamClosed` arrives, which is not queued
    // either.
    for (const Sequence queued : silent->second) queue_.erase(queued);
  }
  silent_streams_.erase(silent);
  return withdrawn;
}

bool EventCarry::track_connections(const P2pEvent& record) {
  // The end of a connect attempt is owed to the host whatever became of its connection.
  if (!attempt_ended_by(record)) {
    for (const auto conn : connections_of(record)) {
      if (conn && withdrawn_.contains(*conn)) return true;
    }
  }

  if (const auto* established = record.as<E::ConnectionEstablished>()) {
    mark_unseen(established->conn_id);
  } else if (const auto* closed = record.as<E::ConnectionClosed>()) {
    host_opened_.erase(closed->conn_id);
    // The host has seen the connection or is about to, so the end is queued like other records.
    if (unseen_.erase(closed->conn_id) == 0) return false;
    withdraw_connection(closed->conn_id);
    return true;
  } else if (const auto* replaced = record.as<E::ConnectionReplaced>()) {
    host_opened_.erase(replaced->old_conn_id);
    if (unseen_.erase(replaced->old_conn_id) == 0) return false;
    substitute_connection(replaced->old_conn_id, replaced->new_conn_id);
    return true;
  } else if (!is_incidental(record)) {
    mark_seen(record);
  }
  return false;
}

/// Makes it look as if `successor` had been the peer's connection from the start.
void EventCarry::substitute_connection(ConnectionId conn, ConnectionId successor) {
  // The rename must precede the withdrawal, which would otherwise remove this record too. It keeps
  // its sequence number, and so its place in the queue.
  for (auto& [sequence, record] : queue_) {
    auto* established = record.as<E::ConnectionEstablished>();
    if (established && established->conn_id == conn) {
      established->conn_id = successor;
      break;
    }
  }
  withdraw_connection(conn);
  // The successor can in turn be withdrawn or replaced before delivery.
  mark_unseen(successor);
}

void EventCarry::withdraw_connection(ConnectionId conn) {
  for (auto next = queue_.begin(); next != queue_.end();) {
    const auto entry = next++;
    if (contains(connections_of(entry->second), conn)) remove(entry);
  }
  // Relies on `StreamKey` ordering by connection first, so that one range covers all its streams.
  // Their queued records went in the loop above.
  silent_streams_.erase(silent_streams_.lower_bound({conn, {0}}),
                        silent_streams_.upper_bound({conn, {kMaxU64}}));

  // At 1024 remembered ids the oldest is forgotten to make room.
  if (withdrawal_order_.size() == kMaxWithdrawn) withdrawn_.erase(*pop_front(withdrawal_order_));
  withdrawal_order_.push_back(conn);
  withdrawn_.insert(conn);
}

void EventCarry::mark_unseen(ConnectionId conn) {
  if (!host_opened_.contains(conn)) unseen_.insert(conn);
}

void EventCarry::mark_seen(const P2pEvent& record) {
  for (const auto conn : connections_of(record)) {
    if (conn) unseen_.erase(*conn);
  }
}

void EventCarry::drop_oldest() {
  const auto& victims = messages_.empty() ? other_droppables_ : messages_;
  // The sets are ordered by sequence, so the first entry is the oldest. Each number in them must
  // have its record in the queue, or `find` would give the end.
  const P2pEvent dropped = remove(queue_.find(*victims.begin()));
  if (const auto attempt = attempt_ended_by(dropped)) {
    report_.terminal_connect_ids.push_back(*attempt);
  }
  ++report_.dropped;
  ++report_.total_dropped;
}

/// The set that counts the record against the bound; null when it is never dropped.
std::set<EventCarry::Sequence>* EventCarry::droppables_like(const P2pEvent& record) {
  if (record.is<E::ConnectionClosed, E::ConnectionReplaced>() || stream_of(record)) return nullptr;
  return record.is<E::Message>() ? &messages_ : &other_droppables_;
}

// Clears the side tables while the entry is still in the map, then moves the record out.
P2pEvent EventCarry::remove(Queue::iterator entry) {
  if (auto* droppables = droppables_like(entry->second)) droppables->erase(entry->first);
  if (const auto key = stream_of(entry->second)) {
    const Sequence* crowded = find_value(crowded_data_, *key);
    if (crowded && *crowded == entry->first) crowded_data_.erase(*key);
  }
  return std::move(queue_.extract(entry).mapped());
}

}  // namespace corvane::host
