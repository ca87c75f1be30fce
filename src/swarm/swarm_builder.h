// The settings of a connection manager, and the checks with which it is built from them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/entropy.h"
#include "core/result.h"
#include "core/time.h"
#include "identity/keypair.h"
#include "identity/peer_id.h"
#include "swarm/inbound_admission.h"
#include "swarm/swarm_core.h"
#include "swarm/swarm_error.h"
#include "swarm/swarm_timeouts.h"
#include "transport/transport.h"

namespace corvane::swarm {

inline constexpr std::string_view kDefaultVersion = "corvane/0.1.0";
inline constexpr Millis kDefaultRaceWindowMs = 5000;

/// The connection manager's configuration. Any field may be overwritten.
struct SwarmBuilder {
  explicit SwarmBuilder(const Keypair& identity);

  /// Adds a protocol that is served, advertised and may be opened, unless it is there already.
  SwarmBuilder& protocol(std::string_view id);

  /// Refuses a zero timeout and a user protocol with a built-in one's identifier.
  Result<SwarmCore, SwarmError> build_core(std::unique_ptr<Transport> transport,
                                           std::shared_ptr<EntropySource> entropy) const;

  std::string protocol_version{kDefaultVersion};
  std::string agent_version{kDefaultVersion};
  std::vector<std::string> advertised_protocols;
  std::vector<std::string> user_protocols;
  ByteVec public_key;  // protobuf-encoded
  PeerId local_peer_id;
  InboundLimits inbound_stream_limits;
  SwarmTimeouts timeouts;
  /// For this long a peer's connection races a second one; after that it is simply replaced.
  Millis race_window_ms = kDefaultRaceWindowMs;
};

}  // namespace corvane::swarm
