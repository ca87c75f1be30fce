// The tables that every part of the NAT agent reads and writes.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <variant>
#include <vector>

#include "address/multiaddr.h"
#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "services/nat/config.h"
#include "services/nat/events.h"
#include "services/nat/path_ledger.h"
#include "swarm/held_writes.h"

namespace corvane::nat {

struct NatStreamRoleKinds {
  struct AttemptHop {
    ConnectId id;
  };
  struct ReservationHop {};
  struct AutoNat {};
  struct InboundStop {
    InboundId id;
  };
  struct AttemptDcutr {
    ConnectId id;
  };
  struct InboundDcutr {
    InboundId id;
  };
  /// Turned down or done with. Its events are swallowed until it closes.
  struct Refused {};

  using Variant = std::variant<AttemptHop, ReservationHop, AutoNat, InboundStop, AttemptDcutr,
                               InboundDcutr, Refused>;
};
/// The part of the agent that a stream's events go to.
using NatStreamRole = OneOf<NatStreamRoleKinds>;

struct StreamOwner {
  PeerId peer;
  NatStreamRole role;
  /// Only a stream that agreed on its protocol is sure to end with a `StreamClosed`.
  bool negotiated = false;
};

struct StreamInputKinds {
  struct Ready {};
  struct Data {
    ByteSpan bytes;
  };
  struct RemoteWriteClosed {};
  struct Closed {};

  using Variant = std::variant<Ready, Data, RemoteWriteClosed, Closed>;
};
using StreamInput = OneOf<StreamInputKinds>;

/// A dial of a relay or an AutoNAT server, which everyone who needs that peer waits for.
struct SessionDial {
  PeerId peer;
  Millis expires_at;
};

struct Shared {
  /// What this node announces in DCUtR: its observed, then its listening QUIC addresses.
  std::vector<Multiaddr> punch_candidates() const;

  /// What a probe asks to be dialled on: the listen addresses, then each on every observed host.
  std::vector<Multiaddr> probe_addrs() const;

  PeerId local_peer;
  NatConfig config;
  std::deque<NatAction> actions;
  std::deque<NatEvent> events;
  std::vector<Multiaddr> listen_addrs;  // in their direct forms
  /// This node's IP address and port as a configured relay or server saw them on a connection.
  std::map<ConnectionId, Multiaddr> observations;

  std::map<StreamKey, StreamOwner> streams;
  swarm::HeldWrites held;

  std::map<NatToken, DialPurpose> parked_dials;  // waiting for their names
  std::map<NatToken, SessionDial> session_dials;
  std::uint64_t next_token = 0;
  PathLedger ledger;

  /// Relay legs that have asked for a circuit and have none yet. Counted before each stream input.
  std::uint64_t circuits_reserved = 0;
  /// The round of the last failed punch datagram that was reported for a peer.
  std::map<PeerId, std::uint32_t> punch_failures_reported;
};

}  // namespace corvane::nat
