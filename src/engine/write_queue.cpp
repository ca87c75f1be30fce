#include "engine/write_queue.h"

#include <utility>

#include "core/containers.h"
#include "core/saturating.h"

namespace corvane::engine {

using swarm::DriverError;
using swarm::SwarmEvent;

Result<void, SendError> WriteQueue::send(StreamKey key, const PeerId& peer, Bytes data) {
  Held* held = find_value(queues_, key);
  std::size_t footprint = data.size();
  const std::uint64_t room = budget_ - queued_;
  if (held && held->close_after) return fail(SendError::Closing{std::move(data), key});
  if (footprint > budget_) return fail(SendError::ExceedsBudget{std::move(data), budget_});
  if (footprint > room) return fail(SendError::Full{std::move(data), room});

  if (held) {
    if (!data.empty()) enqueue(*held, std::move(data), footprint);
    return {};
  }
  auto sent = swarm_.send_stream(peer, key.conn, key.stream, std::move(data));
  if (sent) return {};
  auto* full = sent.error().as<DriverError::SendFull>();
  if (!full) return fail(SendError::Driver{std::move(sent.error())});
  if (full->unsent.empty()) return {};
  retain_slice(full->unsent, footprint);
  enqueue(queues_.emplace(key, Held{peer}).first->second, std::move(full->unsent), footprint);
  return {};
}

bool WriteQueue::defer_close(StreamKey key) {
  Held* held = find_value(queues_, key);
  if (held) held->close_after = true;
  return held != nullptr;
}

bool WriteQueue::is_closing(StreamKey key) const {
  const Held* held = find_value(queues_, key);
  return held && held->close_after;
}

WriteQueue::Observed WriteQueue::observe(const SwarmEvent& event) {
  if (queues_.empty()) return {};
  const auto end_stream = [this](StreamKey key) {
    return Observed{.events = forget_between(key, key)};
  };
  const auto end_connection = [this](ConnectionId connection) {
    return Observed{.events = forget_between({connection, {0}}, {connection, {kMaxU64}})};
  };
  return match(
      event, [&](const SwarmEvent::StreamWritable& e) { return resume({e.connection, e.stream}); },
      [&](const SwarmEvent::StreamWriteStopped& e) { return end_stream({e.connection, e.stream}); },
      [&](const SwarmEvent::StreamClosed& e) { return end_stream({e.connection, e.stream}); },
      [&](const SwarmEvent::ConnectionClosed& e) { return end_connection(e.connection); },
      [&](const SwarmEvent::ConnectionReplaced& e) { return end_connection(e.old_connection); },
      [](const auto&) { return Observed{}; });
}

std::optional<EndpointEvent> WriteQueue::forget(StreamKey key) {
  failed_.erase(key);
  const std::optional<Held> held = take_value(queues_, key);
  if (!held) return std::nullopt;
  std::uint64_t bytes = 0;
  for (const Chunk& chunk : held->chunks) {
    bytes += chunk.size();
    queued_ -= chunk.footprint;
  }
  return EndpointEvent::StreamWritesDiscarded{held->peer, key.conn, key.stream, bytes};
}

std::vector<EndpointEvent> WriteQueue::take_failed() {
  std::vector<EndpointEvent> events;
  while (!failed_.empty()) events.push_back(forget(*failed_.begin()).value());
  return events;
}

std::vector<EndpointEvent> WriteQueue::forget_all() {
  return forget_between({}, {{kMaxU64}, {kMaxU64}});
}

void WriteQueue::enqueue(Held& held, Bytes data, std::size_t footprint) {
  if (held.chunks.empty() || held.chunks.back().size() + data.size() > kMaxJoinedLen) {
    queued_ += footprint;
    held.chunks.push_back({std::move(data), footprint});
    return;
  }
  Chunk& last = held.chunks.back();
  append(last.joined, std::exchange(last.given, {}).span());
  append(last.joined, data.span());
  set_footprint(last, last.size());
}

void WriteQueue::set_footprint(Chunk& chunk, std::size_t footprint) {
  queued_ = queued_ - std::exchange(chunk.footprint, footprint) + footprint;
}

WriteQueue::Observed WriteQueue::resume(StreamKey key) {
  Held* held = find_value(queues_, key);
  if (!held) return {};
  Observed observed{.consumed = true};
  if (failed_.contains(key)) return observed;
  while (!held->chunks.empty()) {
    if (!write_front(key, *held)) return observed;
  }
  // A refusal means that the stream has ended, which its own event reports.
  if (held->close_after) (void)swarm_.close_stream_write(held->peer, key.conn, key.stream);
  observed.events.push_back(EndpointEvent::StreamWriteAccepted{held->peer, key.conn, key.stream});
  queues_.erase(key);
  return observed;
}

/// Whether the transport took all of the oldest chunk.
bool WriteQueue::write_front(StreamKey key, Held& held) {
  Chunk& chunk = held.chunks.front();
  if (!chunk.joined.empty()) chunk.given = std::exchange(chunk.joined, {});
  auto sent = swarm_.send_stream(held.peer, key.conn, key.stream, chunk.given);
  if (sent) {
    queued_ -= chunk.footprint;
    held.chunks.pop_front();
  } else if (auto* full = sent.error().as<DriverError::SendFull>()) {
    std::size_t footprint = chunk.footprint;
    chunk.given = std::move(full->unsent);
    retain_slice(chunk.given, footprint);
    set_footprint(chunk, footprint);
  } else {
    failed_.insert(key);
  }
  return sent.has_value();
}

std::vector<EndpointEvent> WriteQueue::forget_between(StreamKey first, StreamKey last) {
  std::vector<EndpointEvent> events;
  for (auto it = queues_.lower_bound(first); it != queues_.end() && it->first <= last;) {
    events.push_back(forget((it++)->first).value());
  }
  return events;
}

}  // namespace corvane::engine
