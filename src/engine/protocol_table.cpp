#include "engine/protocol_table.h"

#include "core/containers.h"

namespace corvane::engine {

bool ProtocolTable::has_room_for(std::string_view name) const {
  return ids_.size() < kMaxNames || ids_.contains(name);
}

std::optional<ProtocolId> ProtocolTable::try_intern(std::string_view name) {
  if (const ProtocolId* known = find_value(ids_, name)) return *known;
  if (ids_.size() == kMaxNames) return std::nullopt;
  const auto id = static_cast<ProtocolId>(ids_.size());
  ids_.emplace(name, id);
  return id;
}

}  // namespace corvane::engine
