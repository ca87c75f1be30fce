// The settings of the gossipsub router.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"
#include "core/time.h"

namespace corvane::pubsub {

struct GossipsubConfigError {
  std::string_view field;  // both are literals
  std::string_view rule;

  bool operator==(const GossipsubConfigError&) const = default;
};

std::string to_string(const GossipsubConfigError& error);

struct GossipsubConfig {
  /// The mesh size aimed at, and the number of peers that a publish picks outside a mesh.
  std::uint64_t d = 6;
  /// A smaller mesh grafts peers.
  std::uint64_t d_low = 4;
  /// A larger mesh prunes peers; one of this size refuses a GRAFT.
  std::uint64_t d_high = 12;
  /// Peers outside the mesh that get gossip, per topic and heartbeat. 0 turns gossip off.
  std::uint64_t d_lazy = 6;
  Millis heartbeat_interval_ms = 1000;

  /// Heartbeats for which a message can be served.
  std::uint64_t mcache_len = 5;
  /// Heartbeats for which it is advertised.
  std::uint64_t mcache_gossip = 3;
  std::uint64_t max_mcache_messages = 512;

  /// How long a fanout set outlives the last publish. 0 picks new peers every time.
  Millis fanout_ttl_ms = 60'000;
  /// Sent with our PRUNEs, and assumed for a received one that names no backoff.
  Millis prune_backoff_ms = 60'000;
  /// Sent to the mesh of a topic that we leave.
  Millis unsubscribe_backoff_ms = 10'000;
  /// The longest backoff that a peer can impose.
  Millis max_backoff_ms = 3'600'000;

  /// Identifiers per IHAVE, sent and accepted.
  std::uint64_t max_ihave_length = 5000;
  /// IHAVE entries accepted from one peer.
  std::uint64_t max_ihave_messages_per_heartbeat = 10;
  /// Identifiers requested from all peers together.
  std::uint64_t max_iwant_ids_per_heartbeat = 5000;
  /// Messages served to one peer.
  std::uint64_t max_iwant_serves_per_heartbeat = 32;

  Millis seen_ttl_ms = 120'000;
  std::uint64_t max_seen_messages = 4096;

  /// Bounds the frames queued for one peer and, separately, its control items.
  std::uint64_t max_pending_per_peer = 32;
  /// Bounds a peer's subscriptions, and the topics that we remember having withdrawn from it.
  std::uint64_t max_topics_per_peer = 256;
  std::uint64_t max_inbound_streams_per_peer = 4;
  /// For opening and negotiating a send stream. A write has no time limit.
  Millis send_timeout_ms = 10'000;

  bool allow_unsigned = false;
  /// Accepts only messages that are signed with a hybrid post-quantum key.
  bool require_pq_auth = false;

  /// Fails with the first rule that is broken.
  Result<void, GossipsubConfigError> validate() const;
};

}  // namespace corvane::pubsub
