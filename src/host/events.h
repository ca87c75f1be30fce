// Everything that an endpoint reports to its host. A record owns what it holds, so it can outlive
// the connection, stream or engine that it tells of. index.d.ts says what each kind means.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/one_of.h"
#include "core/packed_texts.h"
#include "host/received_data.h"
#include "host/records.h"

namespace corvane::host {

// Defines one plain struct for each kind of record and joins them in a variant, which `OneOf`
// wraps as `P2pEvent`. In each struct `kShape` gives the record's name and then its field names
// for the host, in the order of the members, so the two lists must change together. The delivery
// queue finds connections and streams by the member names `conn_id`, `old_conn_id`, `new_conn_id`
// and `stream_id`: renaming one compiles in places but can silently take the record out of that
// tracking.
struct P2pEventKinds {
  // `EventCarry` makes this up at delivery and puts it in front of the queued records.
  struct EventsDropped {
    // Counts the losses since the last such record. If three are lost, reported, and then two
    // more, the reports say 3 of 3 and then 2 of 5.
    std::uint64_t dropped;
    std::uint64_t total_dropped;
    // The connect attempts whose final record was among the dropped ones, so the host can still
    // settle them. Sorted within each ingested batch, not across batches.
    std::vector<ConnectId> terminal_connect_ids;
    static constexpr auto kShape =
        shape("EventsDropped", "dropped", "totalDropped", "terminalConnectIds");
  };
  struct DriverFailed {
    DriverFailureKind kind;
    std::string detail;
    static constexpr auto kShape = shape("DriverFailed", "kind", "detail");
  };
  // Oldest records are dropped first, so this one, queued last, outlasts the other droppable
  // records.
  struct EndpointClosed {
    engine::CloseOutcome outcome;
    std::vector<UnfinishedConnection> unfinished;
    static constexpr auto kShape = shape("EndpointClosed", "outcome", "unfinished");
  };
  // Puts the connection among the unseen ones, unless the host has already opened a stream on it.
  struct ConnectionEstablished {
    PeerId peer_id;
    // Rewritten in the queue if the connection is replaced before the host has seen it.
    ConnectionId conn_id;
    static constexpr auto kShape = shape("ConnectionEstablished", "peerId", "connId");
  };
  // Never dropped for space, but swallowed together with the connection's other records if the
  // host has seen nothing of it.
  struct ConnectionClosed {
    PeerId peer_id;
    ConnectionId conn_id;
    ConnectionCloseReason reason;
    static constexpr auto kShape = shape("ConnectionClosed", "peerId", "connId", "reason");
  };
  // Folded away while the old connection is unseen: established as 4 and then replaced by 9, the
  // host just hears that 9 was established.
  struct ConnectionReplaced {
    PeerId peer_id;
    ConnectionId old_conn_id;
    ConnectionId new_conn_id;
    static constexpr auto kShape = shape("ConnectionReplaced", "peerId", "oldConnId", "newConnId");
  };
  // Does not make a connection worth showing by itself, so it vanishes if the connection closes
  // before delivery.
  struct PeerReady {
    PeerId peer_id;
    ConnectionId conn_id;
    Texts protocols;
    static constexpr auto kShape = shape("PeerReady", "peerId", "connId", "protocols");
  };
  struct IdentifyReceived {
    PeerId peer_id;
    ConnectionId conn_id;
    IdentifyInfo info;
    static constexpr auto kShape = shape("IdentifyReceived", "peerId", "connId", "info");
  };
  // Unlike `PeerReady`, this counts as significant: once it is queued, the end of its connection
  // is reported too.
  struct PingRttMeasured {
    PeerId peer_id;
    ConnectionId conn_id;
    Millis rtt_ms;
    static constexpr auto kShape = shape("PingRttMeasured", "peerId", "connId", "rttMs");
  };
  struct PingFailed {
    PeerId peer_id;
    ConnectionId conn_id;
    swarm::PingFailureCause cause;
    static constexpr auto kShape = shape("PingFailed", "peerId", "connId", "cause");
  };
  struct StreamReady {
    PeerId peer_id;
    ConnectionId conn_id;
    StreamId stream_id;
    std::string protocol_id;
    // When false, the stream stays silent until it carries data or is delivered, and can vanish
    // without a trace. When true, the record also marks its connection as seen.
    bool initiated_locally;
    static constexpr auto kShape =
        shape("StreamReady", "peerId", "connId", "streamId", "protocolId", "initiatedLocally");
  };
  struct StreamData {
    PeerId peer_id;
    ConnectionId conn_id;
    StreamId stream_id;
    // Grows while the record is queued, as later data of the stream is appended where it fits. Its
    // length therefore says nothing of how the peer divided its writes.
    ReceivedData data;
    static constexpr auto kShape = shape("StreamData", "peerId", "connId", "streamId", "data");
  };
  // Goes with its stream if that is withdrawn as silent, yet still marks the connection as seen.
  struct StreamWriteAccepted {
    PeerId peer_id;
    ConnectionId conn_id;
    StreamId stream_id;
    static constexpr auto kShape = shape("StreamWriteAccepted", "peerId", "connId", "streamId");
  };
  struct StreamWriteStopped {
    PeerId peer_id;
    ConnectionId conn_id;
    StreamId stream_id;
    std::uint64_t error_code;
    static constexpr auto kShape =
        shape("StreamWriteStopped", "peerId", "connId", "streamId", "errorCode");
  };
  struct StreamRemoteWriteClosed {
    PeerId peer_id;
    ConnectionId conn_id;
    StreamId stream_id;
    static constexpr auto kShape = shape("StreamRemoteWriteClosed", "peerId", "connId", "streamId");
  };
  // While it is queued, `EventCarry::abandon_stream` succeeds even if the engine refused.
  struct StreamClosed {
    PeerId peer_id;
    ConnectionId conn_id;
    StreamId stream_id;
    static constexpr auto kShape = shape("StreamClosed", "peerId", "connId", "streamId");
  };
  // Droppable even when it names a stream, and it stays queued when that stream is abandoned. If
  // it names a connection that is withdrawn, it goes too.
  struct EndpointError {
    swarm::EndpointErrorKind kind;
    std::optional<PeerId> peer_id;
    std::optional<ConnectionId> conn_id;
    std::optional<StreamId> stream_id;
    std::string detail;
    static constexpr auto kShape =
        shape("EndpointError", "kind", "peerId", "connId", "streamId", "detail");
  };
  struct ReachabilityChanged {
    nat::Reachability previous;
    nat::Reachability current;
    Texts confirmed_addrs;
    static constexpr auto kShape =
        shape("ReachabilityChanged", "previous", "current", "confirmedAddrs");
  };
  // Also replaces the list that `EventState::listen_addrs` returns, as soon as the record is
  // ingested. That list stays current even if this record is dropped.
  struct ListenAddressesChanged {
    Texts addrs;
    static constexpr auto kShape = shape("ListenAddressesChanged", "addrs");
  };
  struct PublicAddressesChanged {
    Texts addrs;
    static constexpr auto kShape = shape("PublicAddressesChanged", "addrs");
  };
  struct RelayReserved {
    PeerId relay_peer_id;
    // A point in Unix time, not a duration; it may be absent.
    std::optional<std::uint64_t> expires_unix_secs;
    static constexpr auto kShape = shape("RelayReserved", "relayPeerId", "expiresUnixSecs");
  };
  struct RelayReservationLost {
    PeerId relay_peer_id;
    static constexpr auto kShape = shape("RelayReservationLost", "relayPeerId");
  };
  // Ends a connect attempt, so it is queued even if its connection was withdrawn earlier. If it is
  // dropped, its `connect_id` moves to `EventsDropped`.
  struct PathEstablished {
    ConnectId connect_id;
    PeerId peer_id;
    ConnectionId conn_id;
    PathKind path;
    static constexpr auto kShape =
        shape("PathEstablished", "connectId", "peerId", "connId", "path");
  };
  // Has no `connect_id` and ends no attempt, so it is discarded once its connection is withdrawn.
  struct InboundPathEstablished {
    PeerId peer_id;
    PathKind path;
    ConnectionId conn_id;
    static constexpr auto kShape = shape("InboundPathEstablished", "peerId", "path", "connId");
  };
  // Carries a `connect_id` but does not count as the end of the attempt, so a dropped one leaves
  // no id behind. It is discarded if either connection was withdrawn; otherwise it marks both as
  // seen.
  struct PathUpgraded {
    ConnectId connect_id;
    PeerId peer_id;
    PathKind from;
    PathKind to;
    ConnectionId old_conn_id;
    ConnectionId new_conn_id;
    static constexpr auto kShape =
        shape("PathUpgraded", "connectId", "peerId", "from", "to", "oldConnId", "newConnId");
  };
  // Not the end of the attempt either: the host has to wait for one of the three records that are.
  struct HolePunchFailed {
    ConnectId connect_id;
    std::uint32_t attempt;
    std::string reason;
    static constexpr auto kShape = shape("HolePunchFailed", "connectId", "attempt", "reason");
  };
  // Names no connection, so withdrawing one never removes it; only the bound can.
  struct ConnectFailed {
    ConnectId connect_id;
    PeerId peer_id;
    NatErrorKind kind;
    std::string detail;
    static constexpr auto kShape = shape("ConnectFailed", "connectId", "peerId", "kind", "detail");
  };
  // Handled like `ConnectFailed` when dropped: the id is kept for the host.
  struct ConnectCancelled {
    ConnectId connect_id;
    PeerId peer_id;
    static constexpr auto kShape = shape("ConnectCancelled", "connectId", "peerId");
  };
  struct InboundDirectUpgrade {
    PeerId peer_id;
    ConnectionId old_conn_id;
    ConnectionId new_conn_id;
    static constexpr auto kShape =
        shape("InboundDirectUpgrade", "peerId", "oldConnId", "newConnId");
  };
  // The first kind to go when the queue is full: other droppable records are spared while a
  // message is queued.
  struct Message {
    PeerId from_peer_id;
    PackedTexts topics;
    Bytes data;
    ByteVec seqno;
    // The host sees this as `signed`, which is a keyword in C++ and cannot name the member.
    bool is_signed;
    static constexpr auto kShape =
        shape("Message", "fromPeerId", "topics", "data", "seqno", "signed");
  };
  // Names a peer but no connection, so it stays queued when the peer's connection is withdrawn.
  struct PeerSubscribed {
    PeerId peer_id;
    std::string topic;
    static constexpr auto kShape = shape("PeerSubscribed", "peerId", "topic");
  };
  struct PeerUnsubscribed {
    PeerId peer_id;
    std::string topic;
    static constexpr auto kShape = shape("PeerUnsubscribed", "peerId", "topic");
  };
  struct GossipsubOutboundFailure {
    PeerId peer_id;
    std::string reason;
    static constexpr auto kShape = shape("GossipsubOutboundFailure", "peerId", "reason");
  };
  struct GossipsubProtocolViolation {
    PeerId peer_id;
    std::string reason;
    static constexpr auto kShape = shape("GossipsubProtocolViolation", "peerId", "reason");
  };
  struct PeerDiscovered {
    PeerId peer_id;
    Texts addrs;
    discovery::DiscoverySource source;
    static constexpr auto kShape = shape("PeerDiscovered", "peerId", "addrs", "source");
  };
  struct PeerUpdated {
    PeerId peer_id;
    Texts addrs;
    discovery::DiscoverySource source;
    static constexpr auto kShape = shape("PeerUpdated", "peerId", "addrs", "source");
  };
  struct PeerExpired {
    PeerId peer_id;
    static constexpr auto kShape = shape("PeerExpired", "peerId");
  };
  struct DiscoveryDialFailed {
    PeerId peer_id;
    std::string reason;
    static constexpr auto kShape = shape("DiscoveryDialFailed", "peerId", "reason");
  };
  struct MdnsFailed {
    MdnsFailureKind kind;
    std::string detail;
    static constexpr auto kShape = shape("MdnsFailed", "kind", "detail");
  };
  // Has no fields, so its shape is the name alone.
  struct MdnsRecovered {
    static constexpr auto kShape = shape("MdnsRecovered");
  };
  struct DiscoveryProtocolViolation {
    // Empty when the violation is not tied to a known peer.
    std::optional<PeerId> peer_id;
    discovery::DiscoverySource source;
    std::string reason;
    std::uint32_t suppressed;
    static constexpr auto kShape =
        shape("DiscoveryProtocolViolation", "peerId", "source", "reason", "suppressed");
  };
  // Incidental like `IdentifyReceived`: by itself it does not keep a short-lived connection in the
  // queue.
  struct IdentifyFailed {
    PeerId peer_id;
    ConnectionId conn_id;
    swarm::IdentifyFailure cause;
    static constexpr auto kShape = shape("IdentifyFailed", "peerId", "connId", "cause");
  };
  struct ListenerError {
    std::string addr;
    std::string detail;
    static constexpr auto kShape = shape("ListenerError", "addr", "detail");
  };
  struct ListenerRecovered {
    std::string addr;
    static constexpr auto kShape = shape("ListenerRecovered", "addr");
  };
  // Has neither a `connect_id` nor a connection, so dropping it changes only the counts in
  // `EventsDropped`.
  struct InboundHolePunchSendFailed {
    PeerId peer_id;
    std::uint32_t attempt;
    std::string target;
    std::string reason;
    static constexpr auto kShape =
        shape("InboundHolePunchSendFailed", "peerId", "attempt", "target", "reason");
  };

  using Variant = std::variant<
      EventsDropped, DriverFailed, EndpointClosed, ConnectionEstablished, ConnectionClosed,
      ConnectionReplaced, PeerReady, IdentifyReceived, PingRttMeasured, PingFailed, StreamReady,
      StreamData, StreamWriteAccepted, StreamWriteStopped, StreamRemoteWriteClosed, StreamClosed,
      EndpointError, ReachabilityChanged, ListenAddressesChanged, PublicAddressesChanged,
      RelayReserved, RelayReservationLost, PathEstablished, InboundPathEstablished, PathUpgraded,
      HolePunchFailed, ConnectFailed, ConnectCancelled, InboundDirectUpgrade, Message,
      PeerSubscribed, PeerUnsubscribed, GossipsubOutboundFailure, GossipsubProtocolViolation,
      PeerDiscovered, PeerUpdated, PeerExpired, DiscoveryDialFailed, MdnsFailed, MdnsRecovered,
      DiscoveryProtocolViolation, IdentifyFailed, ListenerError, ListenerRecovered,
      InboundHolePunchSendFailed>;
};
using P2pEvent = OneOf<P2pEventKinds>;

}  // namespace corvane::host
