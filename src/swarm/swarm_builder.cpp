#include "swarm/swarm_builder.h"

#include <utility>

#include "core/containers.h"
#include "protocol/identify/identify_protocol.h"
#include "protocol/ping/ping_protocol.h"

namespace corvane::swarm {

SwarmBuilder::SwarmBuilder(const Keypair& identity)
    : advertised_protocols{std::string(identify::kProtocolId), std::string(ping::kProtocolId)},
      public_key(identity.public_key().encode_protobuf()),
      local_peer_id(identity.peer_id()) {}

SwarmBuilder& SwarmBuilder::protocol(std::string_view id) {
  if (!contains(advertised_protocols, id)) advertised_protocols.emplace_back(id);
  if (!contains(user_protocols, id)) user_protocols.emplace_back(id);
  return *this;
}

Result<SwarmCore, SwarmError> SwarmBuilder::build_core(
    std::unique_ptr<Transport> transport, std::shared_ptr<EntropySource> entropy) const {
  if (auto valid = timeouts.validate(); !valid) return fail(std::move(valid.error()));
  SwarmState state({protocol_version, agent_version, advertised_protocols, public_key}, timeouts,
                   race_window_ms, inbound_stream_limits);
  for (const std::string& id : user_protocols) {
    if (auto added = state.add_protocol(id); !added) return fail(std::move(added.error()));
  }
  return SwarmCore(std::move(transport), std::move(entropy), std::move(state), local_peer_id);
}

}  // namespace corvane::swarm
