// Limits how many streams that peers opened on one protocol the owner handles at once. Streams
// beyond the limit are not refused: they wait, with their events held back, and enter in arrival
// order.
//
// What a waiting stream has received stays charged to its receive window, so the transport's
// windows and stream limits bound the memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/ring.h"
#include "swarm/swarm_event.h"

namespace corvane::swarm {

/// The limit of each protocol that has one.
using InboundLimits = std::map<std::string, std::uint64_t, std::less<>>;

class InboundAdmission {
 public:
  explicit InboundAdmission(const InboundLimits& limits);

  /// A newly negotiated stream: `ready` goes to `out`, or waits for a free slot.
  void admit(SwarmEvent::StreamReady ready, Ring<SwarmEvent>& out);

  /// A later event of a user stream: it goes to `out` unless the stream waits.
  void queue_inbound_event(StreamKey key, SwarmEvent event, Ring<SwarmEvent>& out);

  bool is_waiting(StreamKey key) const { return queued_.contains(key); }

  /// Frees the stream's slot or ends its wait. Returns how many received bytes were dropped with
  /// its held events; their credit is the caller's to return.
  [[nodiscard]] std::uint64_t release(StreamKey key);

  /// Admits waiting streams into the slots freed since the last call.
  void promote(Ring<SwarmEvent>& out);

  void migrate_peer(const PeerId& from, const PeerId& to);

 private:
  struct Gate {
    std::uint64_t limit;
    std::uint64_t admitted = 0;
    std::map<std::uint64_t, StreamKey> waiting = {};  // by ticket
  };
  struct HeldEvent {
    SwarmEvent event;
    ByteVec data = {};  // of a run of `StreamData` events, joined
  };
  struct QueuedInbound {
    std::string protocol;
    std::uint64_t ticket;
    std::vector<HeldEvent> events = {};  // the first is its `StreamReady`
  };

  void admit_first_waiting(Gate& gate, Ring<SwarmEvent>& out);

  std::map<std::string, Gate, std::less<>> gates_;
  std::map<StreamKey, std::string> admitted_;
  std::map<StreamKey, QueuedInbound> queued_;
  std::set<std::string> promotable_;
  std::uint64_t next_ticket_ = 0;
};

}  // namespace corvane::swarm
