// Why the agent dialled each connection, which inbound ones it expects from hole punching, and how
// each established connection came about. One entry per dial, upgrade window and connection.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "address/peer_addr.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "services/nat/nat_swarm.h"
#include "swarm/path_kind.h"

namespace corvane::nat {

/// Names one circuit that a relay announced.
enum class InboundId : std::uint64_t {};

struct DialPurposeKinds {
  struct RelayLeg {
    ConnectId connect_id;
    PeerAddr relay;
  };
  struct Punch {
    ConnectId connect_id;
  };
  struct Probe {
    PeerId server;
  };
  struct Reservation {
    PeerId relay;
  };

  using Variant = std::variant<RelayLeg, Punch, Probe, Reservation>;
};
using DialPurpose = OneOf<DialPurposeKinds>;

/// The attempt that a dial belongs to, if any.
std::optional<ConnectId> attempt_of(const DialPurpose& purpose);

/// On whose behalf a connection exists: an attempt's, an inbound circuit's, or nobody's.
using PathOwner = std::variant<ConnectId, InboundId, std::monostate>;

struct PathRecord {
  PathKind path;
  PathOwner owner = std::monostate{};
};

class PathLedger {
 public:
  struct Dial {
    NatToken token;
    DialPurpose purpose;
  };

  struct AbortedDials {
    std::vector<NatToken> tokens;
    std::vector<ConnectionId> to_close;
  };

  void note_dial(ConnectionId connection, Dial dial);
  std::optional<Dial> take_dial(ConnectionId connection);

  /// Forgets the dials of one attempt. One that is already its peer's connection stays open.
  AbortedDials abort_attempt_dials(ConnectId id, const PeerId& target, const NatSwarm& swarm);

  /// Until then, a direct connection that `peer` dials counts as punched.
  void expect_punch(const PeerId& peer, PathOwner owner, Millis until);
  void withdraw(const PeerId& peer, PathOwner owner);

  /// Records a new connection, while its dial is still noted. `hint` is what an attempt or an
  /// inbound circuit claims it to be; a circuit that nobody claims gets no record.
  std::optional<PathRecord> attribute(ConnectionId connection, const PeerId& peer,
                                      bool dialed_by_local, std::optional<PathRecord> hint,
                                      Millis now);

  /// Null without a record.
  const PathRecord* record(ConnectionId connection) const;

  /// Forgets the connection and returns its record.
  std::optional<PathRecord> forget(ConnectionId connection);

  Deadline next_deadline() const;
  void on_tick(Millis now);

 private:
  PathRecord attribute_direct(ConnectionId connection, const PeerId& peer, bool dialed_by_local,
                              const std::optional<PathRecord>& hint, Millis now) const;

  std::map<ConnectionId, Dial> dials_;  // begun, and neither established nor failed
  std::map<std::pair<PeerId, PathOwner>, Millis> expectations_;
  std::map<ConnectionId, PathRecord> paths_;
};

}  // namespace corvane::nat
