#include "swarm/held_writes.h"

#include <utility>

#include "core/containers.h"
#include "core/saturating.h"

namespace corvane::swarm {

void HeldWrites::push(StreamKey key, Bytes bytes, std::size_t whole_len) {
  if (bytes.size() < whole_len) bytes = Bytes::copy_of(bytes.span());
  Entry& entry = streams_[key];
  entry.bytes += bytes.size();
  entry.held.chunks.push_back(std::move(bytes));
}

std::optional<HeldStream> HeldWrites::take(StreamKey key) {
  auto entry = take_value(streams_, key);
  if (!entry) return std::nullopt;
  return std::move(entry->held);
}

bool HeldWrites::close_after(StreamKey key) {
  Entry* entry = find_value(streams_, key);
  if (entry) entry->held.close_after = true;
  return entry != nullptr;
}

bool HeldWrites::is_closing(StreamKey key) const {
  const Entry* entry = find_value(streams_, key);
  return entry && entry->held.close_after;
}

std::uint64_t HeldWrites::held_bytes(StreamKey key) const {
  const Entry* entry = find_value(streams_, key);
  return entry ? entry->bytes : 0;
}

void HeldWrites::forget_connection(ConnectionId connection) {
  streams_.erase(streams_.lower_bound({connection, StreamId{0}}),
                 streams_.upper_bound({connection, StreamId{kMaxU64}}));
}

void HeldWrites::observe(const SwarmEvent& event) {
  match(
      event,
      [&](const SwarmEvent::StreamWriteStopped& e) { forget_stream({e.connection, e.stream}); },
      [&](const SwarmEvent::StreamClosed& e) { forget_stream({e.connection, e.stream}); },
      [&](const SwarmEvent::ConnectionClosed& e) { forget_connection(e.connection); },
      [&](const SwarmEvent::ConnectionReplaced& e) { forget_connection(e.old_connection); },
      [](const auto&) {});
}

}  // namespace corvane::swarm
