// The way from a connect attempt to a circuit: tries the configured relays, address by address,
// until one of them bridges a stream to the target.
//
//   Waiting --> Acquiring --> Negotiating --> AwaitingStatus --> Bridged
//                   ^------------- the next address, after any failure
//
// The addresses of one relay share one time budget, and an address's share covers everything from
// the dial to the end of the circuit's handshake.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "protocol/relay/client.h"
#include "services/nat/acquire.h"
#include "services/nat/context.h"

namespace corvane::nat {

class RelayLeg {
 public:
  /// Without a relay that may be used, the leg stays idle.
  RelayLeg(Context& cx, ConnectId id, const PeerId& target, const ConnectLegs& legs);

  /// The relay in use, or the last one tried; null before the first.
  const PeerId* relay() const { return current_relay_ ? &current_relay_->peer_id() : nullptr; }

  /// The circuit that `teardown` would close, established or not.
  std::optional<ConnectionId> circuit() const { return circuit_; }

  /// Whether it has asked for a circuit that the transport does not count yet.
  bool reserves_circuit() const;

  /// Whether the last address has failed, or the attempt's time is up after a failure.
  bool is_exhausted() const { return state_ == LegState::Exhausted; }
  const std::optional<NatError>& last_error() const { return last_error_; }

  Deadline next_deadline() const { return stage_deadline_; }
  void on_tick(Context& cx);

  void on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection);
  void on_stream_input(Context& cx, StreamKey key, const StreamInput& input);
  void on_dial_failed(Context& cx, const PeerAddr& relay, std::string_view reason);

  /// Dials the relay itself when the dial that it was waiting for is gone.
  void redrive(Context& cx);

  void on_circuit_established();
  void on_circuit_replaced(ConnectionId new_connection) { circuit_ = new_connection; }
  /// Of any connection: the relay's or the circuit.
  void on_connection_closed(Context& cx, ConnectionId connection);

  /// Leaves the circuit open, whatever becomes of the leg.
  void release_circuit() { circuit_.reset(); }

  /// Resets the HOP stream and closes the circuit.
  void teardown(Context& cx);

 private:
  enum class LegState : std::uint8_t {
    Idle,
    Waiting,
    Acquiring,
    Negotiating,
    AwaitingStatus,
    Bridged,
    Established,
    Exhausted,
  };

  struct Request {
    StreamKey key;
    relay::HopConnect exchange;
  };

  void try_next_relay(Context& cx);
  void take_next_address(const Context& cx);
  Result<void, NatError> take_acquired(Context& cx, const Acquired& acquired);

  void send_request(Context& cx);
  void read_status(Context& cx, ByteSpan bytes);
  void on_bridged(Context& cx, ByteVec received);
  void time_out(Context& cx);

  /// Retires the current address and goes on with the next.
  void fail_relay(Context& cx, NatError error);
  void retire_relay(Context& cx, NatError error);
  void drop_request(Context& cx);

  ConnectId id_;
  PeerId target_;
  Millis deadline_;              // of the whole attempt
  std::deque<PeerAddr> relays_;  // still to try; those of one peer are adjacent
  std::optional<PeerAddr> current_relay_;
  LegState state_ = LegState::Idle;
  std::optional<Request> request_;  // while `Negotiating` and `AwaitingStatus`
  std::optional<ConnectionId> circuit_;
  Millis relay_budget_ends_at_ = 0;
  Millis stage_started_at_ = 0;
  Deadline stage_deadline_;  // the end of the wait, or of the current address's share
  std::optional<NatError> last_error_;
};

}  // namespace corvane::nat
