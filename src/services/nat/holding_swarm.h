// The agent's writes. What a stream does not take at once is held back, in order, until it becomes
// writable; a stream that would hold more than `kMaxHeldBytes` is reset instead.
#pragma once

#include <cstdint>

#include "services/nat/nat_swarm.h"
#include "swarm/held_writes.h"

namespace corvane::nat {

/// Borrows both its arguments for one input of the agent. No write reports its failure: the writer
/// learns of a dead stream from the stream's events.
class HoldingSwarm {
 public:
  static constexpr std::uint64_t kMaxHeldBytes = 65536;

  HoldingSwarm(NatSwarm& swarm, swarm::HeldWrites& held) : swarm_(swarm), held_(held) {}

  void send_stream(const PeerId& peer, StreamKey key, Bytes data);
  bool write_pending(StreamKey key) const { return held_.held_bytes(key) > 0; }

  /// Closes behind the held bytes.
  void close_stream_write(const PeerId& peer, StreamKey key);

  /// Whether the connection manager accepted the reset.
  bool reset_stream(const PeerId& peer, StreamKey key);

  /// The bridge's held bytes go with it.
  Result<ConnectionId, PromoteError> promote_bridge(BridgeHandoff handoff);

  /// Writes the held bytes again. True when there were some and the transport now has them all.
  bool replay(const PeerId& peer, StreamKey key);

 private:
  SwarmResult<> write_or_hold(const PeerId& peer, StreamKey key, Bytes data);

  NatSwarm& swarm_;
  swarm::HeldWrites& held_;
};

}  // namespace corvane::nat
