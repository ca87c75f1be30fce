// What a connect attempt is asked to reach, and how it ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "address/peer_addr.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/result.h"
#include "core/time.h"
#include "identity/peer_id.h"

namespace corvane::engine {

enum class ConnectTargetErrorKind : std::uint8_t { Empty, DifferentPeers };
using ConnectTargetError = Error<ConnectTargetErrorKind>;

struct ConnectTarget {
  /// From at least one address, all of the same peer.
  static Result<ConnectTarget, ConnectTargetError> try_from(std::vector<PeerAddr> addrs);

  PeerId peer;
  std::vector<PeerAddr> addrs = {};  // all name `peer`; none when only the peer is known
};

struct CandidateFailure {
  PeerAddr address;
  std::string reason;

  bool operator==(const CandidateFailure&) const = default;
};

struct RelayFailure {
  std::optional<PeerAddr> relay;
  std::string reason;

  bool operator==(const RelayFailure&) const = default;
};

struct ConnectFailure {
  enum class Kind : std::uint8_t {
    NoUsableRoute,  ///< nothing could even be tried
    EveryRouteFailed,
    DeadlineElapsed,
  };

  Kind kind;
  /// Both in the order in which they happened.
  std::vector<CandidateFailure> candidates;
  std::vector<RelayFailure> relays;
  Millis elapsed_ms = 0;  // for `DeadlineElapsed` only
};

std::string to_string(const ConnectFailure& failure);

struct ConnectOutcomeKinds {
  struct Direct {
    ConnectionId connection;
  };
  struct Punched {
    ConnectionId connection;
  };
  struct Relayed {
    PeerId relay;
    ConnectionId connection;
  };
  struct Failed {
    ConnectFailure failure;
  };
  struct Cancelled {};

  using Variant = std::variant<Direct, Punched, Relayed, Failed, Cancelled>;
};
using ConnectOutcome = OneOf<ConnectOutcomeKinds>;

/// The connection that a success settled on.
std::optional<ConnectionId> connection_of(const ConnectOutcome& outcome);

/// The end of an attempt. There is exactly one for each, and a success comes after the event that
/// announced its connection.
struct ConnectSettled {
  ConnectId connect_id;
  PeerId peer;
  ConnectOutcome outcome;
};

}  // namespace corvane::engine
