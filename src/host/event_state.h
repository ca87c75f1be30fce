// What a host can read without waiting for the engine: the delivery queue and two snapshots.
// Thread-safe. Its lock is taken inside the command gate's or alone, never the other way round.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "host/event_carry.h"

namespace corvane::host {

class EventState {
 public:
  explicit EventState(Texts listen_addrs) : listen_addrs_(std::move(listen_addrs)) {}

  /// Queues the records and follows their listen addresses. True when the doorbell is to ring.
  bool ingest(std::span<P2pEvent> records);
  std::vector<P2pEvent> take_delivery(std::uint32_t max);
  void mark_host_opened(ConnectionId conn);
  std::optional<std::uint64_t> abandon_stream(StreamKey key, bool engine_accepted);

  Texts listen_addrs() const;

  void publish_peers(std::vector<PeerId> peers);
  /// Nothing once the endpoint has begun to stop.
  std::optional<std::vector<PeerId>> connected_peers() const;
  void mark_stopping();

 private:
  mutable std::mutex mutex_;
  EventCarry carry_;
  Texts listen_addrs_;
  std::vector<PeerId> connected_peers_;
  bool stopping_ = false;
};

}  // namespace corvane::host
