// The handle of one endpoint, as a host such as the Node.js binding sees it.
//
// Any thread may call it. No call waits for the network: what a call sets in motion comes back as
// records, which the host drains when its doorbell rings. Texts are parsed before anything else, so
// a malformed one is reported in every state. Once a stop has begun, what returns an `FfiResult`
// fails with `Stopped`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "host/config.h"
#include "host/doorbell.h"
#include "host/events.h"
#include "host/ffi_error.h"
#include "host/helpers.h"

namespace corvane::host {

struct Shared;

class P2pEndpoint {
 public:
  /// Binds and listens, but starts no thread.
  static FfiResult<std::unique_ptr<P2pEndpoint>> create(ByteSpan secret_key,
                                                        const EndpointConfig& config);

  P2pEndpoint(const P2pEndpoint&) = delete;
  P2pEndpoint& operator=(const P2pEndpoint&) = delete;
  /// Stops with a short timeout. The threads end by themselves.
  ~P2pEndpoint();

  // --- Lifecycle ---

  /// Starts the driver thread, which rings `doorbell` and releases it when it ends.
  FfiResult<void> start(std::shared_ptr<EventDoorbell> doorbell);
  /// Returns at once. A started endpoint then closes within `timeout` and queues `EndpointClosed`.
  void stop(Millis timeout);
  bool is_running();

  // --- These four never wait for the engine ---

  const PeerId& peer_id() const { return peer_id_; }
  std::vector<P2pEvent> drain_events(std::uint32_t max);
  Texts listen_addrs() const;
  FfiResult<std::vector<PeerId>> connected_peers() const;

  // --- Connections ---

  FfiResult<ConnectId> connect(const TargetText& target);
  FfiResult<void> cancel_connect(ConnectId id);
  FfiResult<void> disconnect(std::string_view peer);
  FfiResult<void> ping(std::string_view peer);
  FfiResult<bool> is_peer_ready(std::string_view peer);
  FfiResult<std::optional<IdentifyInfo>> peer_info(std::string_view peer);
  FfiResult<std::optional<ConnectionInfo>> connection_info(std::string_view peer);
  FfiResult<std::optional<PathKind>> path(std::string_view peer);

  // --- Streams ---

  /// The host returns the protocol's receive credit itself, with `stream_consumed`.
  FfiResult<void> add_protocol(std::string_view protocol);
  FfiResult<OpenStreamResult> open_stream(std::string_view peer, std::string_view protocol);
  /// Sends a copy. False when part of it was queued: until `StreamWriteAccepted`, another send then
  /// fails with `Backpressure`.
  FfiResult<bool> send_stream(ConnectionId conn, StreamId stream, ByteSpan data);
  FfiResult<void> stream_consumed(ConnectionId conn, StreamId stream, std::uint32_t bytes);
  FfiResult<void> close_stream_write(ConnectionId conn, StreamId stream);
  FfiResult<void> reset_stream(ConnectionId conn, StreamId stream);
  /// Also withdraws the stream's undelivered records and returns their receive credit.
  FfiResult<void> abandon_stream(ConnectionId conn, StreamId stream);

  // --- Gossip ---

  FfiResult<bool> subscribe(std::string_view topic);
  FfiResult<bool> unsubscribe(std::string_view topic);
  FfiResult<void> publish(std::string_view topic, ByteSpan data);

  // --- NAT traversal and discovery ---

  /// Renews or retries the relay reservation now. Does nothing once a stop has begun.
  void resume();
  FfiResult<nat::Reachability> reachability();
  FfiResult<std::optional<RelayReservationInfo>> active_reservation();
  FfiResult<std::vector<KnownPeerInfo>> known_peers();
  FfiResult<std::optional<Millis>> discovery_now_ms();

 private:
  P2pEndpoint(const PeerId& peer_id, std::shared_ptr<Shared> shared)
      : peer_id_(peer_id), shared_(std::move(shared)) {}

  PeerId peer_id_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace corvane::host
