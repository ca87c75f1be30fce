// What passes between the NAT agent and its owner: requests in, events and actions out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/result.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "swarm/path_kind.h"

namespace corvane::nat {

/// Whether others can dial this node, as the AutoNAT servers see it.
enum class Reachability : std::uint8_t { Unknown, Public, Private };

/// What the connect engine does beside the relay leg of one attempt.
struct ConnectLegs {
  Deadline deadline;
  /// Relays that these name are tried first.
  std::vector<Multiaddr> target_addrs;
  /// Direct dials or name lookups are under way, and get a head start.
  bool direct_pending = false;
  bool relay_allowed = true;
};

struct ActiveReservation {
  PeerId relay;
  std::optional<std::uint64_t> expires_unix_secs;  // as the relay stated it
};

enum class NatErrorKind : std::uint8_t {
  NoPath,
  Timeout,
  DialFailed,
  Protocol,
  RelayRefused,
  Exhausted,
};
/// Why a relay leg or an attempt failed.
using NatError = Error<NatErrorKind>;

struct UpgradeStopKinds {
  /// The remote did not open a round in time.
  struct NoRemoteDcutr {
    Millis waited_ms;
  };
  /// Its identify record does not list the protocol.
  struct RemoteLacksDcutr {};
  struct RoundTimedOut {
    Millis round_ms;
    std::uint32_t round;
  };
  struct WindowElapsed {
    Millis spent_ms;
  };
  struct RoundsExhausted {
    std::uint32_t rounds;
  };
  struct Superseded {
    std::string_view reason;  // a literal
  };

  using Variant = std::variant<NoRemoteDcutr, RemoteLacksDcutr, RoundTimedOut, WindowElapsed,
                               RoundsExhausted, Superseded>;
};
/// Why an attempt's hole punching ended without a direct connection.
using UpgradeStop = OneOf<UpgradeStopKinds>;

struct NatEventKinds {
  struct ReachabilityChanged {
    Reachability previous;
    Reachability current;
    std::vector<Multiaddr> confirmed_addrs;
  };
  /// The confirmed addresses changed while the verdict stayed `Public`.
  struct PublicAddressesChanged {
    std::vector<Multiaddr> addrs;
  };
  /// Also after each renewal.
  struct RelayReserved {
    PeerId relay;
    std::optional<std::uint64_t> expires_unix_secs;
  };
  struct RelayReservationLost {
    PeerId relay;
  };
  struct RelayLegStarted {
    ConnectId connect_id;
    PeerAddr relay;
  };
  /// One relay address failed. The attempt may go on with another.
  struct RelayLegFailed {
    ConnectId connect_id;
    PeerAddr relay;
    NatError error;
  };
  struct AttemptPathEstablished {
    ConnectId connect_id;
    PeerId peer;
    PathKind path;
  };
  /// A circuit that the remote opened is established.
  struct InboundPathEstablished {
    PeerId peer;
    ConnectionId connection;
    PathKind path;
  };
  /// A direct connection took over from an attempt's circuit.
  struct PathUpgraded {
    ConnectId connect_id;
    PeerId peer;
    PathKind from;
    PathKind to;
    ConnectionId old_connection;
    ConnectionId new_connection;
  };
  struct HolePunchFailed {
    ConnectId connect_id;
    std::uint32_t round;
    std::string reason;
  };
  /// No more rounds follow, and the circuit stays open.
  struct UpgradeStopped {
    ConnectId connect_id;
    PeerId peer;
    UpgradeStop reason;
  };
  /// The relay leg ended without a connection, or its circuit died.
  struct AttemptFailed {
    ConnectId connect_id;
    PeerId peer;
    NatError error;
  };
  /// A direct connection took over from a circuit that the remote opened.
  struct InboundDirectUpgrade {
    PeerId peer;
    ConnectionId old_connection;
    ConnectionId new_connection;
  };
  /// At most once per peer and round.
  struct InboundHolePunchSendFailed {
    PeerId peer;
    std::uint32_t round;
    Multiaddr target;
    std::string reason;
  };

  using Variant =
      std::variant<ReachabilityChanged, PublicAddressesChanged, RelayReserved, RelayReservationLost,
                   RelayLegStarted, RelayLegFailed, AttemptPathEstablished, InboundPathEstablished,
                   PathUpgraded, HolePunchFailed, UpgradeStopped, AttemptFailed,
                   InboundDirectUpgrade, InboundHolePunchSendFailed>;
};
using NatEvent = OneOf<NatEventKinds>;

/// The attempt that the event belongs to, if any.
inline std::optional<ConnectId> connect_id_of(const NatEvent& event) {
  return match(event, [](const auto& kind) -> std::optional<ConnectId> {
    if constexpr (requires { kind.connect_id; }) return kind.connect_id;
    return std::nullopt;
  });
}

struct NatActionKinds {
  struct CloseConnection {
    ConnectionId connection;
  };
  /// Send one UDP datagram of random bytes from the QUIC socket.
  struct Punch {
    Multiaddr target;
    PeerId peer;
    std::size_t payload_len;
    std::uint32_t round;
  };

  using Variant = std::variant<CloseConnection, Punch>;
};
/// What the agent needs done outside the connection manager.
using NatAction = OneOf<NatActionKinds>;

}  // namespace corvane::nat
