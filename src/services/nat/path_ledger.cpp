#include "services/nat/path_ledger.h"

#include "core/containers.h"

namespace corvane::nat {

std::optional<ConnectId> attempt_of(const DialPurpose& purpose) {
  if (const auto* leg = purpose.as<DialPurpose::RelayLeg>()) return leg->connect_id;
  if (const auto* punch = purpose.as<DialPurpose::Punch>()) return punch->connect_id;
  return std::nullopt;
}

void PathLedger::note_dial(ConnectionId connection, Dial dial) {
  dials_.insert_or_assign(connection, std::move(dial));
}

std::optional<PathLedger::Dial> PathLedger::take_dial(ConnectionId connection) {
  return take_value(dials_, connection);
}

PathLedger::AbortedDials PathLedger::abort_attempt_dials(ConnectId id, const PeerId& target,
                                                         const NatSwarm& swarm) {
  AbortedDials aborted;
  for (const ConnectionId connection : keys_of(dials_)) {
    const Dial& dial = dials_.at(connection);
    if (attempt_of(dial.purpose) != id) continue;
    aborted.tokens.push_back(dial.token);

    const auto* leg = dial.purpose.as<DialPurpose::RelayLeg>();
    const bool is_current = swarm.connection(leg ? leg->relay.peer_id() : target) == connection;
    if (!is_current) aborted.to_close.push_back(connection);
    // A punch that got through keeps its entry, so that its event still finds it punched.
    if (leg || !is_current) dials_.erase(connection);
  }
  return aborted;
}

void PathLedger::expect_punch(const PeerId& peer, PathOwner owner, Millis until) {
  expectations_[{peer, owner}] = until;
}

void PathLedger::withdraw(const PeerId& peer, PathOwner owner) {
  expectations_.erase({peer, owner});
}

std::optional<PathRecord> PathLedger::attribute(ConnectionId connection, const PeerId& peer,
                                                bool dialed_by_local,
                                                std::optional<PathRecord> hint, Millis now) {
  const std::optional<PathRecord> record =
      connection.is_circuit() ? hint
                              : attribute_direct(connection, peer, dialed_by_local, hint, now);
  if (record) paths_.insert_or_assign(connection, *record);
  return record;
}

PathRecord PathLedger::attribute_direct(ConnectionId connection, const PeerId& peer,
                                        bool dialed_by_local, const std::optional<PathRecord>& hint,
                                        Millis now) const {
  const Dial* dial = find_value(dials_, connection);
  if (const auto* punch = dial ? dial->purpose.as<DialPurpose::Punch>() : nullptr) {
    return {PathKind::Punched{}, punch->connect_id};
  }
  if (dialed_by_local) return hint.value_or(PathRecord{PathKind::Direct{}});
  for (const auto& [key, until] : expectations_) {
    if (key.first == peer && until > now) return {PathKind::Punched{}, key.second};
  }
  return {PathKind::Direct{}};
}

const PathRecord* PathLedger::record(ConnectionId connection) const {
  return find_value(paths_, connection);
}

std::optional<PathRecord> PathLedger::forget(ConnectionId connection) {
  dials_.erase(connection);
  return take_value(paths_, connection);
}

Deadline PathLedger::next_deadline() const {
  Deadline deadline;
  for (const auto& [key, until] : expectations_) deadline = earliest(deadline, until);
  return deadline;
}

void PathLedger::on_tick(Millis now) {
  std::erase_if(expectations_, [&](const auto& entry) { return entry.second <= now; });
}

}  // namespace corvane::nat
