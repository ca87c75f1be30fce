// The life of a circuit, from the adoption of its bridge to its end.
#include "transport/circuit/circuit_transport.h"

#include "core/containers.h"
#include "transport/circuit/circuit.h"

namespace corvane::circuit {
namespace {

constexpr std::size_t kMaxUnsentPrefix = 2 + 65535;  // one Noise message with its length

}  // namespace

Result<std::unique_ptr<CircuitTransport>, InvalidLimit> CircuitTransport::with_limits(
    std::unique_ptr<Transport> inner, Keypair identity, const CircuitLimits& limits,
    std::shared_ptr<EntropySource> entropy) {
  const auto valid = secure_mux::check_limits("CircuitLimits::yamux", limits.yamux, limits.pq_kex,
                                              limits.pq_auth, identity);
  if (!valid) return fail(valid.error());
  return std::unique_ptr<CircuitTransport>(
      new CircuitTransport(std::move(inner), std::move(identity), limits, std::move(entropy)));
}

CircuitTransport::CircuitTransport(std::unique_ptr<Transport> inner, Keypair identity,
                                   const CircuitLimits& limits,
                                   std::shared_ptr<EntropySource> entropy)
    : entropy_(std::move(entropy)),
      inner_(std::move(inner)),
      identity_(std::move(identity)),
      limits_(limits) {}

CircuitTransport::~CircuitTransport() = default;

Result<ConnectionId, AdoptError> CircuitTransport::adopt_bridge(BridgeAdoption adoption) {
  if (const Circuit* existing = circuit_on(adoption.bridge)) {
    if (!adoption.remote_write_closed && existing->matches(adoption)) return existing->id();
    return fail(AdoptErrorKind::ConflictingBridge,
                "bridge is already adopted with conflicting parameters");
  }
  auto created = create_circuit(adoption);
  if (!created) return fail(std::move(created.error()));

  Circuit& circuit = **created;
  const ConnectionId id = circuit.id();
  circuits_.emplace(id, std::move(*created));
  bridges_.emplace(adoption.bridge, &circuit);
  if (adoption.role == BridgeRole::Listener) {
    events_.push_back(TransportEvent::IncomingConnection{id, circuit.endpoint(std::nullopt)});
  }
  advance(circuit, circuit.session().start());
  if (!adoption.received.empty()) feed_bridge(adoption.bridge, std::move(adoption.received));
  return id;
}

Result<std::unique_ptr<Circuit>, AdoptError> CircuitTransport::create_circuit(
    const BridgeAdoption& adoption) {
  using enum AdoptErrorKind;
  if (adoption.remote_write_closed) {
    return fail(BridgeWriteClosed, "bridge remote write side is closed");
  }
  if (!direct_.contains(adoption.bridge.conn)) {
    return fail(UnknownRelayConnection, "wrapped relay connection is unknown");
  }
  if (direct_.reaches(adoption.remote_peer)) {
    return fail(DirectConnectionExists, "peer already has a direct connection");
  }
  if (adoption.unsent.size() > kMaxUnsentPrefix) {
    return fail(PrefixTooLong, "the unsent prefix is longer than one Noise message");
  }

  secure_mux::SecureMuxConfig config{
      .identity = identity_,
      .inbound = adoption.role == BridgeRole::Listener,
      .expected_peer = adoption.remote_peer,
      .yamux = limits_.yamux,
      .pq_kex = limits_.pq_kex,
      .pq_auth = limits_.pq_auth,
  };
  if (auto drawn = config.draw_secrets(*entropy_); !drawn)
    return fail(Entropy, "{}", drawn.error());
  auto session = secure_mux::SecureMuxSession::create(std::move(config));
  if (!session) return fail(SessionConfig, "{}", session.error());
  const auto id = allocator_.allocate();
  if (!id) return fail(IdsExhausted, "circuit connection IDs exhausted");
  return std::make_unique<Circuit>(*id, adoption, std::move(*session));
}

Circuit* CircuitTransport::find_circuit(ConnectionId conn) const {
  const auto* circuit = find_value(circuits_, conn);
  return circuit ? circuit->get() : nullptr;
}

Circuit* CircuitTransport::circuit_on(StreamKey bridge) const {
  Circuit* const* circuit = find_value(bridges_, bridge);
  return circuit ? *circuit : nullptr;
}

/// Moves what the session has produced: its bytes to the bridge, its outputs to the event queue.
Result<void, ConnectionCloseReason> CircuitTransport::pump(Circuit& circuit) {
  auto written = circuit.write_bridge(*inner_);
  while (auto event = circuit.poll_event()) events_.push_back(std::move(*event));
  deadlines_.set(circuit.id(), circuit.session().next_deadline());
  return written;
}

/// Follows a step of the session. When it or the pump failed, the circuit is gone afterwards.
void CircuitTransport::advance(Circuit& circuit, const secure_mux::SessionResult<>& step) {
  const auto pumped = pump(circuit);
  if (!step) {
    fail_circuit(circuit.id(), step.error().close_reason());
  } else if (!pumped) {
    fail_circuit(circuit.id(), pumped.error());
  }
}

void CircuitTransport::fail_circuit(ConnectionId conn, ConnectionCloseReason reason) {
  const std::unique_ptr<Circuit> circuit = retire(conn);
  if (!circuit) return;
  reset_bridge(circuit->bridge());
  events_.push_back(TransportEvent::ConnectionClosed{conn, std::move(reason)});
}

/// Takes a circuit out of every table, and keeps what its consumers still have to acknowledge.
std::unique_ptr<Circuit> CircuitTransport::retire(ConnectionId conn) {
  auto circuit = take_value(circuits_, conn).value_or(nullptr);
  if (!circuit) return nullptr;
  unsettled_.insert(conn, circuit->session().unsettled_streams());
  bridges_.erase(circuit->bridge());
  retired_bridges_.add(circuit->bridge());
  deadlines_.erase(conn);
  return circuit;
}

/// Writes a closed circuit's last bytes and then finishes its bridge, now or once that has room.
void CircuitTransport::finish_bridge(std::unique_ptr<Circuit> circuit) {
  const StreamKey bridge = circuit->bridge();
  const bool written = circuit->write_bridge(*inner_).has_value();
  if (written && !circuit->is_flushed()) {
    closing_.emplace(bridge, std::move(circuit));
  } else if (!written || !inner_->close_stream_write(bridge.conn, bridge.stream)) {
    reset_bridge(bridge);
  }
}

void CircuitTransport::reset_bridge(StreamKey bridge) {
  (void)inner_->reset_stream(bridge.conn, bridge.stream);  // fails only when it is gone already
}

}  // namespace corvane::circuit
