// The connection manager: which connections exist, which one is each peer's, who owns each stream,
// and the identify and ping that every connection runs.
//
// It does no I/O. Transport events, time and the owner's calls go in; events for the owner and
// actions for the transport come out of two queues. A step costs nothing for connections and
// streams that are idle. Used by one thread at a time.
//
// Each group of members below is defined in the `state_*.cpp` file of its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/bytes.h"
#include "core/deadline_index.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/ring.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "protocol/identify/identify_protocol.h"
#include "protocol/ping/ping_protocol.h"
#include "swarm/action.h"
#include "swarm/held_writes.h"
#include "swarm/inbound_admission.h"
#include "swarm/path_kind.h"
#include "swarm/records.h"
#include "swarm/swarm_error.h"
#include "swarm/swarm_event.h"
#include "swarm/swarm_timeouts.h"
#include "transport/event.h"

namespace corvane::swarm {

/// A stream whose peer leaves more than this of our own writes unread is reset.
inline constexpr std::uint64_t kMaxHeldBytes = 65536;

/// How many protocols that we do not serve a peer may propose on one stream.
inline constexpr std::uint64_t kMaxRejectedProposals = 16;

/// `message` is valid until the state next changes.
struct PeerReadiness {
  ConnectionId connection;
  const identify::IdentifyMessage* message;
};

class SwarmState {
 public:
  SwarmState(identify::IdentifyConfig identify, SwarmTimeouts timeouts, Millis race_window_ms,
             const InboundLimits& inbound_limits);

  // --- Protocols: each refuses the identifiers of identify and ping, and ignores a repeat ---

  static Result<void, SwarmError> validate_service_protocol(std::string_view id);
  /// Inbound, outbound and advertised.
  Result<void, SwarmError> add_protocol(std::string_view id);
  Result<void, SwarmError> add_inbound_protocol(std::string_view id);
  Result<void, SwarmError> add_outbound_protocol(std::string_view id);
  Result<void, SwarmError> add_advertised_protocol(std::string_view id);

  // --- Queues ---

  /// A `StreamWritable` is kept back while the stream still has held writes.
  std::optional<SwarmEvent> next_event();
  /// An action that would overtake a stream's held writes joins them instead. A replaced connection
  /// is closed only once the owner has taken every event.
  std::optional<Action> next_action();

  const Ring<SwarmEvent>& queued_events() const { return events_; }
  /// Whether a replaced connection still waits for its close.
  bool has_retired() const { return !retired_.empty(); }
  /// Whether an event, an action or a close waits. An owner must not block then.
  bool has_queued_work() const { return !events_.empty() || !actions_.empty() || has_retired(); }

  /// Deadlines fall due at their own millisecond.
  void handle_tick(Millis now);
  Deadline next_deadline() const;

  /// Queues an event on the driver's behalf.
  void record_runtime_error(SwarmEvent::EndpointError error);
  void record_listen_addresses(std::vector<PeerAddr> addrs);

  // --- Dispatch ---

  void handle_transport_event(TransportEvent event, Millis now);

  // --- Connections ---

  /// Records a dial that the transport has just started.
  void note_dial(ConnectionId connection, PeerAddr target);
  /// For an unwanted dial that could not be aborted: it fails as soon as it is established.
  void veto_establish(ConnectionId connection);
  /// Ends a pending dial without a report. The connection is ignored until it closes.
  std::optional<PendingDial> take_pending_dial(ConnectionId connection);
  bool is_pending_dial(ConnectionId connection) const;

  /// Queues the close of the peer's connection; `ConnectionClosed` follows.
  Result<void, SwarmError> disconnect(const PeerId& peer);

  /// The peer's current connection.
  std::optional<ConnectionId> connection_id(const PeerId& peer) const;
  bool is_peer_connected(const PeerId& peer) const;
  /// In `PeerId` order.
  std::vector<PeerId> connected_peers() const;
  /// Changes whenever `connected_peers` does.
  std::uint64_t connected_revision() const { return connected_revision_; }

  /// The peer whose current, announced connection this is.
  std::optional<PeerId> connection_peer(ConnectionId connection) const;
  /// The same, or the peer that a pending dial is meant to reach.
  std::optional<PeerId> tracked_peer(ConnectionId connection) const;
  /// Null when unknown. Valid until the state next changes.
  const Multiaddr* connection_remote_addr(ConnectionId connection) const;
  /// `Relayed` for a circuit whose address names its relay, otherwise `Direct`.
  PathKind connection_path(ConnectionId connection) const;
  /// Whether we dialled it; nothing unless it is announced.
  std::optional<bool> is_outbound(ConnectionId connection) const;

  /// The connections with a remote address, then the other pending dials, each in order.
  std::vector<ConnectionId> tracked_connections() const;
  bool has_tracked_connections() const;

  Millis race_window_ms() const { return race_window_ms_; }

  // --- Streams ---

  /// The connection to open the stream on. Until the peer is ready, any registered protocol passes.
  Result<ConnectionId, SwarmError> admit_user_open(const PeerId& peer,
                                                   std::string_view protocol) const;

  /// Gives `data` back, for the caller to hand to the transport now. While earlier bytes are held
  /// it comes back in `StreamFull` instead.
  Result<Bytes, SwarmError> admit_user_write(const PeerId& peer, ConnectionId connection,
                                             StreamId stream, Bytes data);
  Result<void, SwarmError> close_stream_write(const PeerId& peer, ConnectionId connection,
                                              StreamId stream);
  Result<void, SwarmError> reset_stream(const PeerId& peer, ConnectionId connection,
                                        StreamId stream);

  /// Resets the stream and drops its queued and future events. Their receive credit comes back.
  Result<void, SwarmError> abandon_stream(const PeerId& peer, ConnectionId connection,
                                          StreamId stream);
  /// The same for a stream whose connection is gone.
  Result<void, SwarmError> abandon_ended_stream(ConnectionId connection, StreamId stream);

  /// Leaves the stream, still open, to another component. Returns the bytes that were still to be
  /// written on it, oldest first.
  std::vector<Bytes> forget_stream(ConnectionId connection, StreamId stream);

  /// The transport took all but `unsent` of a `Send` of `whole_len` bytes.
  void handle_send_full(StreamKey key, Bytes unsent, std::size_t whole_len);
  /// The transport refused a reset, so another may be asked for.
  void reset_stream_failed(StreamKey key);
  /// The transport refused an `OpenStream`.
  void open_failed(const Action::OpenStream& action, std::string_view error);

  // --- Negotiation ---

  /// Starts to negotiate on a stream that the transport has just opened.
  void start_outbound(StreamKey key, std::string_view protocol, ProtocolKind kind);

  // --- Identify ---

  /// The listen addresses that our record reports.
  void set_local_addresses(std::vector<Multiaddr> addrs);
  const std::vector<Multiaddr>& local_addresses() const { return local_addresses_; }

  bool is_peer_ready(const PeerId& peer) const;
  /// Nothing until the peer is ready.
  std::optional<PeerReadiness> peer_readiness(const PeerId& peer) const;
  /// The peer's latest record, or null. Its public key, when present, is the peer's own. Valid
  /// until the state next changes.
  const identify::IdentifyMessage* peer_info(const PeerId& peer) const;
  /// Whether it is a `PeerReady` of a connection that is no longer the peer's current one.
  bool is_stale_peer_ready(const SwarmEvent& event) const;

  // --- Ping ---

  /// One at a time for each peer. While the stream is still opening, a second call replaces the
  /// payload and keeps the deadline.
  Result<void, SwarmError> ping(const PeerId& peer, const ping::PingPayload& payload, Millis now);

 private:
  /// What a connection inherits from the one that it replaces.
  struct Replaced {
    ConnectionId connection;
    PathKind path;
    std::optional<ping::PingPayload> ping;
  };

  // Queues
  void report(ConnectionId connection, std::optional<StreamId> stream, EndpointErrorKind kind,
              std::string detail);
  void acknowledge(StreamKey key, std::uint64_t count);
  bool fold_into_held(Action& action);

  // Dispatch
  bool absorb_for_tombstone(const TransportEvent& event);
  void on_connection_error(ConnectionId connection, std::string message);
  void on_stream_data(StreamKey key, Bytes data, Millis now);
  void on_stream_writable(StreamKey key);
  void on_remote_write_closed(StreamKey key);
  void on_stream_closed(StreamKey key);
  void handle_stream_write_stopped(StreamKey key, std::uint64_t code);
  std::size_t dispatch_protocol_data(StreamKey key, ProtocolKind owner, Bytes data, Millis now);

  // Connections
  const PeerId& ensure_peer_id_for_conn(ConnectionId connection);
  void on_established(ConnectionId connection, const ConnectionEndpoint& endpoint, Millis now);
  void on_identity_changed(ConnectionId connection, const ConnectionEndpoint& endpoint, Millis now);
  bool accept_endpoint(ConnectionId connection, const ConnectionEndpoint& endpoint);
  void establish(ConnectionId connection, const ConnectionEndpoint& endpoint, Millis now);
  bool loses_connection_race(const PeerId& peer, ConnectionId existing, ConnectionId contender,
                             const std::optional<ConnectionToken>& token, Millis now) const;
  void migrate_peer(PeerId from, const PeerId& to);
  void announce_connection(ConnectionId connection, const ConnectionEndpoint& endpoint,
                           const std::optional<Replaced>& replaced, Millis now);
  void start_connection_protocols(const PeerId& peer, ConnectionId connection, Millis now);

  // Teardown
  void handle_connection_closed(ConnectionId connection, ConnectionCloseReason reason);
  Replaced retire_for_replacement(const PeerId& peer, ConnectionId old, Millis now);
  void reject_race_loser(ConnectionId connection);
  void reject_pending_establish(ConnectionId connection);
  void close_unannounced(ConnectionId connection);
  bool detach_peer(ConnectionId connection, const ConnectionCloseReason& reason);
  void forget_peer_protocols(const PeerId& peer);
  void discard_events_of(const PeerId& peer);
  void forget_connection_streams(ConnectionId connection);

  // Streams
  StreamEntry* find_stream(StreamKey key);
  const PeerId* owning_peer(ConnectionId connection) const;
  std::optional<StreamKey> find_owned_stream(const PeerId& peer, StreamId stream,
                                             ProtocolKind owner);
  Result<StreamEntry*, SwarmError> require_user_stream(const PeerId& peer, StreamKey key);
  void stop_writing(StreamKey key, StreamEntry& stream);
  void request_reset(StreamKey key);
  void hold(StreamKey key, Bytes bytes, std::size_t whole_len);
  void drop_held(StreamKey key, StreamEntry& stream);
  void release_inbound_stream(StreamKey key);
  std::optional<StreamEntry> remove_stream(StreamKey key);

  // Negotiation
  void start_inbound(StreamKey key, Millis now);
  void start_negotiation(StreamKey key, Negotiation negotiation);
  void on_outbound_opened(StreamKey key, Millis now);
  std::optional<multistream::MultistreamOutput> drain_negotiator(StreamKey key,
                                                                 Negotiation& negotiation);
  Bytes negotiate(StreamKey key, StreamEntry& stream, const Bytes& data, Millis now);
  std::optional<Negotiation> end_negotiation(StreamKey key, StreamEntry& stream);
  void accept_inbound(StreamKey key, StreamEntry& stream, std::string protocol);
  void accept_outbound(StreamKey key, StreamEntry& stream, ProtocolKind kind, std::string protocol,
                       Millis now);
  void reject_negotiation(StreamKey key, std::optional<ProtocolKind> opened_for,
                          const multistream::MultistreamOutput& outcome);
  bool fail_built_in(ConnectionId connection, std::optional<ProtocolKind> kind,
                     IdentifyFailure identify_failure, PingFailureCause ping_cause);
  void expire_negotiations(Millis now);

  // Identify
  void answer_identify(const PeerId& peer, StreamKey key, StreamEntry& stream);
  void drain_identify_outputs();
  void apply(identify::IdentifyAction action);
  void apply(identify::IdentifyEvent event);
  void store_identify_record(const PeerId& peer, identify::IdentifyMessage message);
  bool fail_first_identify(ConnectionId connection, IdentifyFailure cause);
  void report_identify_failure(ConnectionId connection, IdentifyFailure cause);
  static void drop_foreign_key(identify::IdentifyMessage& message, const PeerId& peer);
  void try_emit_peer_ready(const PeerId& peer);

  // Ping
  void defer_ping(const PeerId& peer, std::optional<ping::PingPayload> payload, Millis now);
  bool end_deferred_ping(const PeerId& peer);
  void open_ping_stream(ConnectionId connection);
  bool has_pending_ping_stream(ConnectionId connection) const;
  void start_ping_stream(const PeerId& peer, StreamKey key, StreamEntry& stream, Millis now);
  void drain_ping_outputs();
  void settle_ping(const PeerId& peer);
  void apply(ping::PingAction action);
  void apply(ping::PingEvent event);
  bool fail_ping(const PeerId& peer, PingFailureCause cause);

  SwarmTimeouts timeouts_;
  Millis race_window_ms_;
  PeerId local_peer_;
  std::shared_ptr<multistream::ProtocolSet> inbound_protocols_;  // shared with the negotiations
  multistream::ProtocolSet outbound_protocols_;
  std::vector<Multiaddr> local_addresses_;

  // A peer and its current connection name each other; no other connection names the peer.
  std::unordered_map<ConnectionId, ConnectionEntry> connections_;
  std::map<PeerId, PeerEntry> peers_;
  std::uint64_t connected_revision_ = 0;

  identify::IdentifyProtocol identify_;
  ping::PingProtocol ping_;
  InboundAdmission admission_;
  HeldWrites held_;

  DeadlineIndex<PeerId> ping_deadlines_;            // the peers with a deferred ping
  DeadlineIndex<ConnectionId> identify_deadlines_;  // the connections awaiting a first identify
  DeadlineIndex<StreamKey> outbound_deadlines_;     // negotiations that no other timer bounds
  DeadlineIndex<StreamKey> inbound_deadlines_;

  Ring<SwarmEvent> events_;
  Ring<Action> actions_;
  Ring<ConnectionId> retired_;
};

}  // namespace corvane::swarm
