// The heart of an endpoint: the connection manager, the connect attempts, the host's streams and
// the services, run one turn at a time. It does no I/O of its own and reads no clock.
//
// Used by one thread at a time. No operation waits for the network: what one sets in motion is
// carried on by later turns. The engine never moves, as its parts refer to each other.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "address/multiaddr.h"
#include "core/bytes.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/ring.h"
#include "core/time.h"
#include "engine/connect_engine.h"
#include "engine/connect_types.h"
#include "engine/endpoint_event.h"
#include "engine/gossipsub_error.h"
#include "engine/names.h"
#include "engine/protocol_table.h"
#include "engine/stream_acks.h"
#include "engine/write_queue.h"
#include "identity/peer_id.h"
#include "services/discovery/events.h"
#include "services/nat/events.h"
#include "swarm/path_kind.h"
#include "swarm/swarm_core.h"
#include "swarm/swarm_error.h"

namespace corvane::discovery {
class BeaconAgent;
class PeerDiscoveryAgent;
}  // namespace corvane::discovery

namespace corvane::mdns {
class MdnsDriver;
}

namespace corvane::engine {

class DiscoveryDriver;
class GossipsubDriver;
class NatDriver;

template <class T = void>
using DriverResult = Result<T, swarm::DriverError>;

inline constexpr Millis kDefaultConnectTimeoutMs = 30'000;
inline constexpr std::uint64_t kDefaultWriteBudget = 8 * 1024 * 1024;

/// What an engine is made of besides its connection manager.
struct EngineParts {
  ProtocolTable protocols = {};
  StreamAcks acks = {};
  Millis connect_timeout_ms = kDefaultConnectTimeoutMs;
  std::uint64_t write_budget = kDefaultWriteBudget;
};

struct ConnectionInfo {
  PeerId peer;
  ConnectionId connection;
  Multiaddr remote_addr;
  PathKind path;
  /// What the peer advertised, once it has been identified on this very connection.
  std::optional<std::vector<std::string>> ready_protocols;
};

class Engine {
 public:
  Engine(swarm::SwarmCore swarm, EngineParts parts);
  ~Engine();

  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Each at most once, before the first turn.
  void install(std::unique_ptr<NatDriver> nat);
  void install(std::unique_ptr<GossipsubDriver> gossipsub);
  void install(std::unique_ptr<mdns::MdnsDriver> mdns);
  /// Beacons need gossipsub to be installed and subscribed to their topic.
  void install(discovery::PeerDiscoveryAgent book, std::optional<discovery::BeaconAgent> beacons);

  swarm::SwarmCore& swarm() { return swarm_; }
  const swarm::SwarmCore& swarm() const { return swarm_; }
  const WriteQueue& writes() const { return writes_; }

  // --- The turn (engine.cpp) ---

  /// One turn. Fails only when the transport's poll does, and skips the rest of the turn then.
  DriverResult<> drive(Timestamp now, Expander& expander);

  /// Offers an event of the connection manager to the connect engine, the services and the write
  /// queue. What none of them consumes is queued for the host.
  void ingest(swarm::SwarmEvent event, Timestamp now);

  /// Queues the failed writes, then the services' events, and last the outcomes of connects.
  void settle(Timestamp now);

  /// When connects or services next need a turn. The connection manager has a deadline of its own.
  Deadline driver_deadline() const;

  bool has_events() const { return !events_.empty(); }

  /// The oldest event. Taking data returns its receive credit, unless its protocol is a manual one.
  std::optional<EndpointEvent> pop_event();

  /// For closing: mDNS says goodbye and stops, and discovery cancels its connect attempts.
  void stop_discovery(Timestamp now);

  /// For closing: appends every queued event to `out`, and returns no receive credit.
  void drain_events(std::vector<EndpointEvent>& out);

  /// For closing: gives up every queued write, with a `StreamWritesDiscarded` for each stream.
  void discard_writes();

  // --- Streams (engine_streams.cpp) ---

  /// Registers a protocol whose received data the host acknowledges itself, with `ack_stream`.
  DriverResult<ProtocolId> add_manual_ack_protocol(std::string_view name);

  /// The stream may be used after its `StreamReady`.
  DriverResult<StreamKey> open_stream(const PeerId& peer, std::string_view protocol);

  /// What the transport does not take is queued; `writes().is_pending` tells.
  Result<void, SendError> send_stream(StreamKey key, Bytes data);

  DriverResult<> ack_stream(StreamKey key, std::uint64_t count);
  /// Whether the data of the stream that `pop_event` gives from now on leaves its credit to the
  /// host.
  bool host_returns_credit(StreamKey key) const { return acks_.is_manual(key); }

  /// Takes effect after the stream's queued writes.
  DriverResult<> close_stream_write(StreamKey key);

  /// Queued writes are reported as discarded.
  DriverResult<> reset_stream(StreamKey key);

  /// Resets the stream, withdraws its queued events and returns their receive credit. Nothing more
  /// is reported of it.
  DriverResult<> abandon_stream(StreamKey key);

  // --- Peers (engine_peers.cpp) ---

  /// One `ConnectSettled` follows. It is queued already when there was nothing to wait for. A
  /// target without addresses gets those that discovery knows.
  ConnectId connect(ConnectTarget target, Expander& expander, Timestamp now);

  /// An attempt that is unknown or has settled is left alone.
  void cancel_connect(ConnectId id, Timestamp now);

  /// Also aborts the peer's dials that outlived their attempt.
  DriverResult<> disconnect(const PeerId& peer);

  DriverResult<> ping(const PeerId& peer, Timestamp now);

  /// How the peer is reached; nothing unless it is connected.
  std::optional<PathKind> path(const PeerId& peer) const;

  /// Nothing unless it is a peer's current connection.
  std::optional<ConnectionInfo> connection_info(ConnectionId connection) const;

  // --- Services (engine_services.cpp) ---

  /// The beacon topic is reserved: it can be neither published on nor left.
  Result<void, GossipsubError> publish(std::string_view topic, ByteSpan data, Timestamp now);
  /// Whether the subscription is new.
  Result<bool, GossipsubError> subscribe(std::string_view topic, Timestamp now);
  /// Whether there was a subscription.
  Result<bool, GossipsubError> unsubscribe(std::string_view topic, Timestamp now);

  /// Renews a relay reservation, or retries a failed one, now.
  void resume(Timestamp now);
  /// `Unknown` without NAT traversal.
  nat::Reachability reachability() const;
  /// The relay reservation held, also while it is being renewed; none without NAT traversal.
  std::optional<nat::ActiveReservation> active_reservation(Timestamp now) const;

  bool has_discovery() const { return discovery_ != nullptr; }
  /// The address book; empty without discovery.
  std::vector<discovery::KnownPeer> known_peers() const;

 private:
  void resolve_names(Expander& expander, Timestamp now);
  void tick_services(Expander& expander, Timestamp now);
  void collect_mdns_events(Millis now);
  void queue_service_events(Millis now);
  bool offer_to_services(const swarm::SwarmEvent& event, Timestamp now);
  void mark_punched(PathKind& path, ConnectionId connection) const;
  void queue_all(std::vector<EndpointEvent> events);

  DriverResult<PeerId> stream_peer(StreamKey key) const;
  std::vector<StreamKey> announced_streams(std::string_view protocol) const;
  void withdraw_writable(StreamKey key);
  std::uint64_t withdraw_events(const PeerId& peer, StreamKey key);

  std::optional<PathKind> path_of(ConnectionId connection) const;

  swarm::SwarmCore swarm_;  // first: the others refer to it
  std::unique_ptr<NatDriver> nat_;
  std::unique_ptr<GossipsubDriver> gossipsub_;
  std::unique_ptr<mdns::MdnsDriver> mdns_;
  ConnectEngine connect_;
  std::unique_ptr<DiscoveryDriver> discovery_;
  ProtocolTable protocols_;
  StreamAcks acks_;
  WriteQueue writes_;
  Ring<EndpointEvent> events_;
  std::vector<EndpointEvent> mdns_events_;  // waiting for their place in `settle`
};

}  // namespace corvane::engine
