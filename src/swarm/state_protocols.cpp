// Construction and the registry of user protocols.
#include <utility>

#include "swarm/swarm_state.h"

namespace corvane::swarm {

SwarmState::SwarmState(identify::IdentifyConfig identify, SwarmTimeouts timeouts,
                       Millis race_window_ms, const InboundLimits& inbound_limits)
    : timeouts_(timeouts),
      race_window_ms_(race_window_ms),
      local_peer_(PeerId::from_public_key_protobuf(identify.public_key)),
      inbound_protocols_(std::make_shared<multistream::ProtocolSet>()),
      identify_(std::move(identify)),
      ping_(timeouts.ping_ms),
      admission_(inbound_limits) {
  inbound_protocols_->emplace(identify::kProtocolId);
  inbound_protocols_->emplace(ping::kProtocolId);
}

Result<void, SwarmError> SwarmState::validate_service_protocol(std::string_view id) {
  if (id == identify::kProtocolId || id == ping::kProtocolId) {
    return fail(SwarmError::ReservedProtocol{std::string(id)});
  }
  // No peer reads a longer negotiation line, so it could never be agreed. Listed in our identify
  // record, it would make the record too long to send, and every peer's identify would fail.
  if (id.size() > multistream::kMaxProtocolLen) return fail(SwarmError::ProtocolTooLong{id.size()});
  return {};
}

Result<void, SwarmError> SwarmState::add_protocol(std::string_view id) {
  if (auto added = add_inbound_protocol(id); !added) return added;
  outbound_protocols_.emplace(id);
  identify_.add_protocol(id);
  return {};
}

Result<void, SwarmError> SwarmState::add_inbound_protocol(std::string_view id) {
  if (auto valid = validate_service_protocol(id); !valid) return valid;
  // A negotiation under way keeps the set that it started with.
  if (inbound_protocols_.use_count() > 1) {
    inbound_protocols_ = std::make_shared<multistream::ProtocolSet>(*inbound_protocols_);
  }
  inbound_protocols_->emplace(id);
  return {};
}

Result<void, SwarmError> SwarmState::add_outbound_protocol(std::string_view id) {
  if (auto valid = validate_service_protocol(id); !valid) return valid;
  outbound_protocols_.emplace(id);
  return {};
}

Result<void, SwarmError> SwarmState::add_advertised_protocol(std::string_view id) {
  if (auto valid = validate_service_protocol(id); !valid) return valid;
  identify_.add_protocol(id);
  return {};
}

}  // namespace corvane::swarm
