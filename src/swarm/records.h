// The entries of the connection manager's tables.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/ids.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "protocol/identify/identify_message.h"
#include "protocol/multistream/multistream_select.h"
#include "protocol/ping/ping_protocol.h"
#include "swarm/action.h"
#include "swarm/swarm_event.h"
#include "transport/connection_endpoint.h"

namespace corvane::swarm {

struct Negotiation {
  multistream::MultistreamSelect negotiator;
  /// What we opened the stream for; absent when the peer opened it.
  std::optional<ProtocolKind> opened_for;
  /// The code of a stop that arrived meanwhile, to be handled once the protocol is agreed.
  std::optional<std::uint64_t> write_stopped = {};
};

/// A stream, from its opening until the transport reports it closed. It negotiates, then has an
/// owner. One that failed or was abandoned has neither, and what it receives is dropped.
struct StreamEntry {
  bool is_opening() const { return negotiation && negotiation->opened_for; }
  bool is_opening(ProtocolKind kind) const {
    return negotiation && negotiation->opened_for == kind;
  }

  std::optional<Negotiation> negotiation;
  std::optional<ProtocolKind> owner;

  bool reset_requested = false;
  bool abandoned = false;
  bool write_closed = false;
  /// The owner is owed a `StreamWritable` once the held writes are out.
  bool blocked_writer = false;
  /// The stream stays a control stream until the held writes are out.
  bool deferred_unmark = false;
};

/// A dial of ours whose outcome is still open.
struct PendingDial {
  PeerAddr target;
  /// The owner no longer wants it: it fails as soon as it is established.
  bool vetoed = false;
  /// What the transport said went wrong, to become the reason of its `DialFailed`.
  std::optional<std::string> error = {};
};

/// What decides a race against an announced connection.
struct ConnectionRecord {
  Millis announced_at_ms;
  std::optional<ConnectionToken> connection_token;
  bool dialed_by_local;
};

/// A connection, from the first we hear of it until the transport reports it closed.
struct ConnectionEntry {
  /// Makes it a tombstone, and returns its dial if that was still pending.
  std::optional<PendingDial> take_dial() {
    tombstone = true;
    return std::exchange(dial, std::nullopt);
  }

  std::optional<PendingDial> dial;
  /// We have decided against it and said so. Its events are ignored, its data is acknowledged.
  bool tombstone = false;

  /// The peer whose current connection it is; a synthetic one until it is announced.
  std::optional<PeerId> peer;
  std::optional<Multiaddr> remote_addr;
  /// Present exactly while it is announced.
  std::optional<ConnectionRecord> record;
  /// Set when its first identify has failed and it is closing for that reason.
  std::optional<IdentifyFailure> identify_failure;
  std::map<StreamId, StreamEntry> streams;
};

/// A user's ping that has no outcome yet.
struct DeferredPing {
  /// Present while it waits for a stream, absent while its echo is awaited.
  std::optional<ping::PingPayload> payload;
};

/// A peer, for as long as it has a current connection.
struct PeerEntry {
  ConnectionId connection;
  /// Announced to the owner. A synthetic peer never is.
  bool connected = false;
  /// `PeerReady` was reported for the current connection.
  bool identified = false;
  std::optional<identify::IdentifyMessage> identify_record;
  std::optional<DeferredPing> deferred_ping;
};

}  // namespace corvane::swarm
