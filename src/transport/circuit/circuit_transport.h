// Relayed connections as a transport of their own, beside the socket transports that it wraps.
// The adopter bounds the circuits; at most `RetiredBridges::kCapacity` ended bridges are
// remembered. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "core/deadline_index.h"
#include "core/entropy.h"
#include "core/invalid_limit.h"
#include "identity/keypair.h"
#include "transport/circuit/bridge.h"
#include "transport/circuit/circuit_limits.h"
#include "transport/circuit/direct_connections.h"
#include "transport/circuit/retired_bridges.h"
#include "transport/connection_id_allocator.h"
#include "transport/secure_mux/error.h"
#include "transport/transport.h"
#include "transport/unsettled_connections.h"

namespace corvane::circuit {

class Circuit;

/// The outermost transport. It runs a secure session over each adopted bridge and shows it as an
/// ordinary connection in the circuit namespace; everything else goes to the wrapped transport.
/// Events of a bridge's stream never pass through it. The adopter bounds the number of circuits.
class CircuitTransport final : public Transport {
 public:
  static Result<std::unique_ptr<CircuitTransport>, InvalidLimit> with_limits(
      std::unique_ptr<Transport> inner, Keypair identity, const CircuitLimits& limits,
      std::shared_ptr<EntropySource> entropy);

  ~CircuitTransport() override;

  /// Starts a circuit on the bridge. A refusal changes nothing; a later failure, even one during
  /// this call, is the circuit's `ConnectionClosed`. Adopting a bridge again in the same way
  /// returns its circuit.
  Result<ConnectionId, AdoptError> adopt_bridge(BridgeAdoption adoption);

  /// Whether `conn` is a circuit that has not ended.
  bool is_circuit(ConnectionId conn) const { return circuits_.contains(conn); }

  /// The circuits, and the ended ones whose received bytes are not all acknowledged yet.
  std::size_t circuit_slots() const { return circuits_.size() + unsettled_.size(); }

  // Events of a bridge that had already passed this transport when the bridge was adopted. The
  // caller acknowledges the bytes. Other streams are ignored.
  void feed_bridge(StreamKey bridge, Bytes data);
  void inject_bridge_closed(StreamKey bridge);
  void inject_bridge_write_stopped(StreamKey bridge);
  void inject_bridge_remote_write_closed(StreamKey bridge);

  TransportResult<ConnectionId> dial(const PeerAddr& addr) override;
  TransportResult<Multiaddr> listen(const Multiaddr& addr) override;
  TransportResult<StreamId> open_stream(ConnectionId conn) override;
  TransportResult<> send_stream(ConnectionId conn, StreamId stream, Bytes data) override;
  TransportResult<> close_stream_write(ConnectionId conn, StreamId stream) override;
  TransportResult<> reset_stream(ConnectionId conn, StreamId stream) override;
  TransportResult<> ack_stream(ConnectionId conn, StreamId stream, std::uint64_t count) override;
  void set_control_stream(ConnectionId conn, StreamId stream, bool is_control) override;
  bool has_pending_writes() const override;
  TransportResult<> close(ConnectionId conn) override;
  TransportResult<std::vector<TransportEvent>> poll(Timestamp now) override;
  Deadline next_deadline() const override;
  std::vector<Multiaddr> local_addresses() const override;
  std::optional<std::uint64_t> local_addresses_revision() const override;
  std::vector<Multiaddr> active_inbound_connection_sources() const override;
  TransportResult<> send_datagram(const Multiaddr& target, ByteSpan payload) override;

 private:
  static constexpr std::string_view kForeignCircuitId =
      "wrapped transport allocated in the circuit connection-ID namespace";

  CircuitTransport(std::unique_ptr<Transport> inner, Keypair identity, const CircuitLimits& limits,
                   std::shared_ptr<EntropySource> entropy);

  // The life of a circuit (circuit_transport.cpp).
  Result<std::unique_ptr<Circuit>, AdoptError> create_circuit(const BridgeAdoption& adoption);
  Circuit* find_circuit(ConnectionId conn) const;
  Circuit* circuit_on(StreamKey bridge) const;
  Result<void, ConnectionCloseReason> pump(Circuit& circuit);
  void advance(Circuit& circuit, const secure_mux::SessionResult<>& step);
  void fail_circuit(ConnectionId conn, ConnectionCloseReason reason);
  std::unique_ptr<Circuit> retire(ConnectionId conn);
  void finish_bridge(std::unique_ptr<Circuit> circuit);
  void reset_bridge(StreamKey bridge);

  // The wrapped transport's events (circuit_events.cpp).
  void on_inner_event(TransportEvent event);
  bool is_bridge(StreamKey stream) const;
  void on_bridge_event(StreamKey bridge, TransportEvent event);
  void on_inner_closed(const TransportEvent::ConnectionClosed& closed);
  void record_direct(ConnectionId conn, const ConnectionEndpoint& endpoint);
  void fail_bridge(StreamKey bridge, std::string_view reason);

  // Operations (circuit_operations.cpp).
  template <class T, class Operation>
  TransportResult<T> operate(ConnectionId conn, Operation operation);
  void drop_writable_events(ConnectionId conn, std::optional<StreamId> stream);

  std::shared_ptr<EntropySource> entropy_;
  std::unique_ptr<Transport> inner_;
  Keypair identity_;
  CircuitLimits limits_;
  ConnectionIdAllocator allocator_{ConnectionNamespace::Circuit};

  std::map<ConnectionId, std::unique_ptr<Circuit>> circuits_;
  std::map<StreamKey, Circuit*> bridges_;                  // exactly those of `circuits_`
  std::map<StreamKey, std::unique_ptr<Circuit>> closing_;  // closed here, last bytes still to write
  RetiredBridges retired_bridges_;
  DirectConnections direct_;
  UnsettledConnections unsettled_;
  DeadlineIndex<ConnectionId> deadlines_;
  std::set<ConnectionId> to_poll_;  // had input or fell due; the idle ones are never visited
  std::vector<TransportEvent> events_;
};

}  // namespace corvane::circuit
