// Bytes that the transport did not take, and later writes of the same stream that must wait behind
// them. The owner bounds what one stream may hold, with `held_bytes`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/bytes.h"
#include "core/ids.h"
#include "swarm/swarm_event.h"

namespace corvane::swarm {

struct HeldStream {
  std::vector<Bytes> chunks;  // oldest first
  /// The write side closes once the chunks are out.
  bool close_after = false;
};

class HeldWrites {
 public:
  /// Appends `bytes`, the unsent part of a write of `whole_len` bytes. A mere rest is copied, so
  /// that it does not keep the whole write's buffer alive.
  void push(StreamKey key, Bytes bytes, std::size_t whole_len);

  std::optional<HeldStream> take(StreamKey key);

  /// Notes that the write side closes after the held bytes. False, and no effect, without any.
  bool close_after(StreamKey key);

  bool is_held(StreamKey key) const { return streams_.contains(key); }
  /// Whether bytes are held with a close waiting behind them.
  bool is_closing(StreamKey key) const;
  std::uint64_t held_bytes(StreamKey key) const;

  void forget_stream(StreamKey key) { streams_.erase(key); }
  void forget_connection(ConnectionId connection);

  /// Forgets what `event` says can no longer be written.
  void observe(const SwarmEvent& event);

 private:
  struct Entry {
    HeldStream held;
    std::uint64_t bytes = 0;  // the sum over `held.chunks`
  };

  std::map<StreamKey, Entry> streams_;
};

}  // namespace corvane::swarm
