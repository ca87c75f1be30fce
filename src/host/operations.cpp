// The handle's calls into the engine. Each runs inside the command gate: on the calling thread, or
// on the driver's while the calling thread sleeps.

#include <cassert>
#include <utility>

#include "host/convert.h"
#include "host/error_mapping.h"
#include "host/p2p_endpoint.h"
#include "host/shared.h"

namespace corvane::host {
namespace {

using engine::Endpoint;
using engine::Engine;

constexpr std::size_t kMaxPublishBytes = 64 * 1024;

/// Whether a sleeping driver has to run a turn after a call.
enum class Wake : std::uint8_t {
  Never,   ///< the call only looks
  IfDue,   ///< it touches one stream, and the transports' deadlines tell of any work left
  Always,  ///< it may leave work with the connect engine or a service
};

/// Runs `operation(endpoint)`, which returns an `FfiResult<T>` or a `T`.
template <class T>
FfiResult<T> gated(Shared& shared, Wake wake, auto operation) {
  FfiResult<T> result = fail(FfiError{FfiError::Kind::Stopped});
  shared.gate.run([&] {
    if (!shared.takes_calls()) return;
    result = operation(*shared.endpoint);
    if (wake == Wake::IfDue) shared.wake_driver_if_due();
    if (wake == Wake::Always) shared.wake_driver();
  });
  return result;
}

/// The same for `operation(endpoint, peer)`.
template <class T>
FfiResult<T> gated(Shared& shared, Wake wake, std::string_view peer_text, auto operation) {
  const auto peer = parse_peer_id(peer_text);
  if (!peer) return fail(peer.error());
  return gated<T>(shared, wake, [&](Endpoint& endpoint) { return operation(endpoint, *peer); });
}

const swarm::SwarmState& state_of(const Endpoint& endpoint) {
  return endpoint.engine().swarm().state();
}

FfiResult<bool> send_whole(Engine& engine, StreamKey key, Bytes data) {
  if (engine.writes().is_closing(key)) return fail(write_side_closing(key.stream));
  if (engine.writes().is_pending(key)) return fail(FfiError{FfiError::Kind::Backpressure});
  const auto sent = engine.send_stream(key, std::move(data));
  if (!sent) return fail(map_send_error(sent.error()));
  return !engine.writes().is_pending(key);
}

/// An acknowledgement that the credit ledger covers, left to the holder of the gate.
struct CoveredAck {
  Shared* shared;
  StreamKey key;
  std::uint32_t bytes;

  void operator()() const noexcept {
    if (!shared->takes_calls()) return;
    try {
      [[maybe_unused]] const auto acked = shared->endpoint->engine().ack_stream(key, bytes);
      assert(acked && "the credit ledger covered an acknowledgement that failed");
      shared->wake_driver_if_due();
    } catch (...) {
      assert(false && "a covered acknowledgement threw");
    }
  }
};

/// Before a reset: the stream's transport may then count less than was covered.
void retire_credit(Shared& shared, Engine& engine, StreamKey key) {
  shared.events.retire_credit(key, engine.host_returns_credit(key));
  shared.gate.run_deferred();
}

}  // namespace

// --- Connections ---

FfiResult<ConnectId> P2pEndpoint::connect(const TargetText& target) {
  auto parsed = parse_connect_target(target);
  if (!parsed) return fail(parsed.error());
  return gated<ConnectId>(*shared_, Wake::Always, [&](Endpoint& endpoint) {
    return endpoint.engine().connect(std::move(*parsed), endpoint.resolver(), endpoint.now());
  });
}

FfiResult<void> P2pEndpoint::cancel_connect(ConnectId id) {
  return gated<void>(*shared_, Wake::Always, [&](Endpoint& endpoint) {
    endpoint.engine().cancel_connect(id, endpoint.now());
    return FfiResult<void>();
  });
}

FfiResult<void> P2pEndpoint::disconnect(std::string_view peer) {
  return gated<void>(*shared_, Wake::Always, peer, [](Endpoint& endpoint, const PeerId& id) {
    return mapped(endpoint.engine().disconnect(id), map_driver_error);
  });
}

FfiResult<void> P2pEndpoint::ping(std::string_view peer) {
  return gated<void>(*shared_, Wake::Always, peer, [](Endpoint& endpoint, const PeerId& id) {
    return mapped(endpoint.engine().ping(id, endpoint.now()), map_driver_error);
  });
}

FfiResult<bool> P2pEndpoint::is_peer_ready(std::string_view peer) {
  return gated<bool>(*shared_, Wake::Never, peer, [](Endpoint& endpoint, const PeerId& id) {
    return state_of(endpoint).is_peer_ready(id);
  });
}

FfiResult<std::optional<IdentifyInfo>> P2pEndpoint::peer_info(std::string_view peer) {
  using Info = std::optional<IdentifyInfo>;
  return gated<Info>(*shared_, Wake::Never, peer, [](Endpoint& endpoint, const PeerId& id) {
    const identify::IdentifyMessage* message = state_of(endpoint).peer_info(id);
    return message ? Info(convert_identify(*message)) : std::nullopt;
  });
}

FfiResult<std::optional<ConnectionInfo>> P2pEndpoint::connection_info(std::string_view peer) {
  using Info = std::optional<ConnectionInfo>;
  return gated<Info>(*shared_, Wake::Never, peer, [](Endpoint& endpoint, const PeerId& id) -> Info {
    const auto connection = state_of(endpoint).connection_id(id);
    auto info = connection ? endpoint.engine().connection_info(*connection) : std::nullopt;
    if (!info) return std::nullopt;
    return ConnectionInfo{info->peer, info->connection, to_string(info->remote_addr), info->path,
                          std::move(info->ready_protocols)};
  });
}

FfiResult<std::optional<PathKind>> P2pEndpoint::path(std::string_view peer) {
  using Path = std::optional<PathKind>;
  return gated<Path>(*shared_, Wake::Never, peer, [](Endpoint& endpoint, const PeerId& id) {
    return endpoint.engine().path(id);
  });
}

// --- Streams ---

FfiResult<void> P2pEndpoint::add_protocol(std::string_view protocol) {
  return gated<void>(*shared_, Wake::Always, [&](Endpoint& endpoint) -> FfiResult<void> {
    const auto added = endpoint.engine().add_manual_ack_protocol(protocol);
    if (!added) return fail(map_driver_error(added.error()));
    return {};
  });
}

FfiResult<OpenStreamResult> P2pEndpoint::open_stream(std::string_view peer,
                                                     std::string_view protocol) {
  const auto open = [&](Endpoint& endpoint, const PeerId& id) -> FfiResult<OpenStreamResult> {
    const auto key = endpoint.engine().open_stream(id, protocol);
    if (!key) return fail(map_driver_error(key.error()));
    shared_->events.mark_host_opened(key->conn);
    return OpenStreamResult{key->conn, key->stream};
  };
  return gated<OpenStreamResult>(*shared_, Wake::Always, peer, open);
}

FfiResult<bool> P2pEndpoint::send_stream(ConnectionId conn, StreamId stream, ByteSpan data) {
  // Before the gate, so that the driver does not wait for it. A pool thread or the driver reads
  // a bulk write next.
  Bytes copy = Bytes::copy_for_handoff(data);
  return gated<bool>(*shared_, Wake::IfDue, [&](Endpoint& endpoint) {
    return send_whole(endpoint.engine(), {conn, stream}, std::move(copy));
  });
}

FfiResult<void> P2pEndpoint::stream_consumed(ConnectionId conn, StreamId stream,
                                             std::uint32_t bytes) {
  const StreamKey key{conn, stream};
  Shared& shared = *shared_;
  // While the engine is busy, and only then, a call that cannot fail is left to its holder rather
  // than waiting for it. An empty one is not: it would not be bounded by the bytes delivered.
  if (bytes > 0 && shared.events.consume_covered(key, bytes, [&] {
        return shared.gate.defer(CoveredAck{&shared, key, bytes});
      })) {
    return {};
  }
  return gated<void>(shared, Wake::IfDue, [&](Endpoint& endpoint) -> FfiResult<void> {
    Engine& engine = endpoint.engine();
    shared.events.debit_credit(key, bytes, engine.host_returns_credit(key));
    // The acknowledgements covered before the debit go first, so that this one cannot succeed on
    // the bytes that they were promised.
    shared.gate.run_deferred();
    auto acked = engine.ack_stream(key, bytes);
    if (!acked) {
      shared.events.refund_credit(key, bytes);
      return fail(map_driver_error(acked.error()));
    }
    return {};
  });
}

FfiResult<void> P2pEndpoint::close_stream_write(ConnectionId conn, StreamId stream) {
  return gated<void>(*shared_, Wake::Always, [&](Endpoint& endpoint) {
    return mapped(endpoint.engine().close_stream_write({conn, stream}), map_driver_error);
  });
}

FfiResult<void> P2pEndpoint::reset_stream(ConnectionId conn, StreamId stream) {
  return gated<void>(*shared_, Wake::Always, [&](Endpoint& endpoint) {
    retire_credit(*shared_, endpoint.engine(), {conn, stream});
    return mapped(endpoint.engine().reset_stream({conn, stream}), map_driver_error);
  });
}

FfiResult<void> P2pEndpoint::abandon_stream(ConnectionId conn, StreamId stream) {
  return gated<void>(*shared_, Wake::Always, [&](Endpoint& endpoint) -> FfiResult<void> {
    const StreamKey key{conn, stream};
    retire_credit(*shared_, endpoint.engine(), key);
    const auto abandoned = endpoint.engine().abandon_stream(key);
    const auto unread = shared_->events.abandon_stream(key, abandoned.has_value());
    if (!unread) return fail(map_driver_error(abandoned.error()));
    // The stream is given up even if its transport no longer wants the credit.
    if (*unread > 0) (void)endpoint.engine().ack_stream(key, *unread);
    return {};
  });
}

// --- Gossip ---

FfiResult<bool> P2pEndpoint::subscribe(std::string_view topic) {
  return gated<bool>(*shared_, Wake::Always, [&](Endpoint& endpoint) {
    return mapped(endpoint.engine().subscribe(topic, endpoint.now()), map_gossipsub_error);
  });
}

FfiResult<bool> P2pEndpoint::unsubscribe(std::string_view topic) {
  return gated<bool>(*shared_, Wake::Always, [&](Endpoint& endpoint) {
    return mapped(endpoint.engine().unsubscribe(topic, endpoint.now()), map_gossipsub_error);
  });
}

FfiResult<void> P2pEndpoint::publish(std::string_view topic, ByteSpan data) {
  if (data.size() > kMaxPublishBytes) return fail(FfiError{FfiError::Kind::MessageTooLarge});
  // The script's other threads may write to shared memory while the message is being signed.
  const ByteVec copy = to_vec(data);
  return gated<void>(*shared_, Wake::Always, [&](Endpoint& endpoint) {
    return mapped(endpoint.engine().publish(topic, copy, endpoint.now()), map_gossipsub_error);
  });
}

// --- NAT traversal and discovery ---

void P2pEndpoint::resume() {
  (void)gated<void>(*shared_, Wake::Always, [](Endpoint& endpoint) {
    endpoint.engine().resume(endpoint.now());
    return FfiResult<void>();
  });
}

FfiResult<nat::Reachability> P2pEndpoint::reachability() {
  return gated<nat::Reachability>(
      *shared_, Wake::Never, [](Endpoint& endpoint) { return endpoint.engine().reachability(); });
}

FfiResult<std::optional<RelayReservationInfo>> P2pEndpoint::active_reservation() {
  using Info = std::optional<RelayReservationInfo>;
  return gated<Info>(*shared_, Wake::Never, [](Endpoint& endpoint) -> Info {
    const auto reservation = endpoint.engine().active_reservation(endpoint.now());
    if (!reservation) return std::nullopt;
    return RelayReservationInfo{reservation->relay, reservation->expires_unix_secs};
  });
}

FfiResult<std::vector<KnownPeerInfo>> P2pEndpoint::known_peers() {
  using Peers = std::vector<KnownPeerInfo>;
  return gated<Peers>(*shared_, Wake::Never, [](Endpoint& endpoint) {
    const Millis now = endpoint.now().monotonic_ms;
    Peers peers;
    for (const discovery::KnownPeer& peer : endpoint.engine().known_peers()) {
      peers.push_back(convert_known_peer(peer, now));
    }
    return peers;
  });
}

FfiResult<std::optional<Millis>> P2pEndpoint::discovery_now_ms() {
  using Now = std::optional<Millis>;
  return gated<Now>(*shared_, Wake::Never, [](Endpoint& endpoint) {
    return endpoint.engine().has_discovery() ? Now(endpoint.now().monotonic_ms) : std::nullopt;
  });
}

}  // namespace corvane::host
