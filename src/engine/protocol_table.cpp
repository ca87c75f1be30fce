#include "engine/protocol_table.h"

#include "core/containers.h"
#include "core/format.h"

namespace corvane::engine {

bool ProtocolTable::has_room_for(std::string_view name) const {
  return names_.size() < kMaxNames || ids_.contains(name);
}

std::optional<ProtocolId> ProtocolTable::try_intern(std::string_view name) {
  if (const ProtocolId* known = find_value(ids_, name)) return *known;
  if (names_.size() == kMaxNames) return std::nullopt;
  const auto id = static_cast<ProtocolId>(names_.size());
  names_.push_back(ids_.emplace(name, id).first->first);
  return id;
}

Result<std::string_view, swarm::DriverError> ProtocolTable::resolve(ProtocolId id) const {
  if (id < names_.size()) return names_[id];
  return fail(swarm::DriverError::Swarm{
      swarm::SwarmError::ProtocolNotRegistered{fmt::format("protocol #{}", id)}});
}

}  // namespace corvane::engine
