// Keeps the part of the host's writes that the transport did not take, and writes it when the
// stream becomes writable again. New bytes never overtake queued ones, and neither does a
// half-close.
//
// All streams together hold at most the budget, counted as the memory that their chunks keep alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/result.h"
#include "core/ring.h"
#include "engine/endpoint_event.h"
#include "identity/peer_id.h"
#include "swarm/swarm_core.h"
#include "swarm/swarm_error.h"
#include "swarm/swarm_event.h"

namespace corvane::engine {

/// The queue's own refusals hand the data back.
struct SendErrorKinds {
  struct Driver {
    swarm::DriverError error;
  };
  /// More than is left of the budget.
  struct Full {
    Bytes data;
    std::uint64_t room;
  };
  /// More than the whole budget.
  struct ExceedsBudget {
    Bytes data;
    std::uint64_t budget;
  };
  /// A half-close waits behind the stream's queued bytes.
  struct Closing {
    Bytes data;
    StreamKey key;
  };

  using Variant = std::variant<Driver, Full, ExceedsBudget, Closing>;
};
using SendError = OneOf<SendErrorKinds>;

class WriteQueue {
 public:
  /// Small queued writes are joined up to this length.
  static constexpr std::size_t kMaxJoinedLen = 16 * 1024;

  /// What the queue made of an event of the connection manager.
  struct Observed {
    bool consumed = false;
    std::vector<EndpointEvent> events = {};
  };

  WriteQueue(swarm::SwarmCore& swarm, std::uint64_t budget) : swarm_(swarm), budget_(budget) {}

  /// On success the transport has taken every byte, or `is_pending` holds.
  Result<void, SendError> send(StreamKey key, const PeerId& peer, Bytes data);

  /// Makes the half-close follow the queued bytes. False, and no effect, when there are none.
  bool defer_close(StreamKey key);

  /// Writes on a stream that has become writable, and drops the bytes of one that has ended.
  Observed observe(const swarm::SwarmEvent& event);

  /// Drops the stream's queued bytes. Gives their `StreamWritesDiscarded`, if there were any.
  std::optional<EndpointEvent> forget(StreamKey key);

  /// The same for each stream whose queued bytes the transport has refused.
  std::vector<EndpointEvent> take_failed();
  std::vector<EndpointEvent> forget_all();

  bool is_pending(StreamKey key) const { return queues_.contains(key); }
  bool is_closing(StreamKey key) const;
  bool empty() const { return queues_.empty(); }

 private:
  /// One write as it was given, or several small ones joined; never both.
  struct Chunk {
    std::size_t size() const { return given.size() + joined.size(); }

    Bytes given;
    std::size_t footprint;
    ByteVec joined = {};
  };

  struct Held {
    PeerId peer;
    Ring<Chunk> chunks = {};  // never empty
    bool close_after = false;
  };

  void enqueue(Held& held, Bytes data, std::size_t footprint);
  void set_footprint(Chunk& chunk, std::size_t footprint);
  Observed resume(StreamKey key);
  bool write_front(StreamKey key, Held& held);
  std::vector<EndpointEvent> forget_between(StreamKey first, StreamKey last);

  swarm::SwarmCore& swarm_;
  std::uint64_t budget_;
  std::uint64_t queued_ = 0;  // the sum of all footprints
  std::map<StreamKey, Held> queues_;
  std::set<StreamKey> failed_;  // keys of `queues_`
};

}  // namespace corvane::engine
