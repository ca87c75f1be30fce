// The control frames that a Yamux session owes. Memory: at most `max_from_peer` frames that the
// peer provoked, besides those of this side's own calls.
#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "core/result.h"
#include "core/ring.h"
#include "protocol/yamux/error.h"
#include "protocol/yamux/frame.h"

namespace corvane::yamux {

/// Who caused a control frame.
enum class Origin : std::uint8_t { Local, Peer, Keepalive };

/// Pings, resets and go-aways that wait to be written. Holds at most `max_from_peer` of those that
/// the peer provoked.
class ControlQueue {
 public:
  struct Entry {
    Frame frame;
    Origin origin;
  };

  explicit ControlQueue(std::uint64_t max_from_peer) : max_from_peer_(max_from_peer) {}

  bool empty() const { return entries_.empty(); }

  /// Queues a frame of this side's own accord.
  void push(Frame frame, Origin origin = Origin::Local);

  /// Queues a frame that the peer provoked, unless too many of them wait.
  Result<void, YamuxError> push_answer(Frame frame);

  std::optional<Entry> pop();

  void clear() { *this = ControlQueue(max_from_peer_); }

 private:
  /// Every frame in flight for a stream that was reset provokes another reset. One is enough, and
  /// the others would use up the limit on a healthy connection.
  bool is_redundant(const Frame& frame) const {
    return frame.has(kRst) && resets_.contains(frame.stream);
  }

  std::uint64_t max_from_peer_;
  std::uint64_t from_peer_ = 0;
  Ring<Entry> entries_;
  std::set<std::uint32_t> resets_;  // the streams with a reset in `entries_`
};

}  // namespace corvane::yamux
