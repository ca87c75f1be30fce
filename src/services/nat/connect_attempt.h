// The NAT agent's half of one connect request. While the engine dials the target directly, the
// attempt gets a circuit through its `RelayLeg`; on that circuit it answers the target's DCUtR
// rounds and, at each SYNC, dials the target's punch addresses.
//
// It ends with a direct connection, with a circuit that is to stay (`UpgradeStopped`, or
// `force_relay`), with `AttemptFailed`, or when the engine settles or cancels it. Once finished it
// must be given no more input.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "protocol/dcutr/exchanges.h"
#include "services/nat/context.h"
#include "services/nat/relay_leg.h"
#include "services/nat/upgrade_window.h"

namespace corvane::nat {

class ConnectAttempt {
 public:
  /// May be finished at once.
  ConnectAttempt(Context& cx, ConnectId id, const PeerId& target, const ConnectLegs& legs);

  bool is_finished() const { return finished_; }
  ConnectId id() const { return id_; }
  const PeerId& target() const { return target_; }
  const RelayLeg& leg() const { return leg_; }

  Deadline next_deadline() const;
  void on_tick(Context& cx);

  void on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection,
                     std::span<const std::string> protocols);
  void on_stream_input(Context& cx, StreamKey key, const StreamInput& input);
  /// A failed punch dial changes nothing: the round lasts until its deadline.
  void on_dial_failed(Context& cx, const DialPurpose& purpose, std::string_view reason);
  void redrive_relay_leg(Context& cx);

  bool accepts_dcutr(const PeerId& peer, ConnectionId connection) const;
  void on_dcutr_stream_opened(Context& cx, StreamKey key);
  void on_dcutr_stream_input(Context& cx, StreamKey key, const StreamInput& input);

  /// Whether it took the connection, and has reported it.
  bool on_connection_established(Context& cx, const PeerId& peer, ConnectionId connection,
                                 const PathKind& path);
  /// `superseded`: the new connection is the circuit of another attempt, or an inbound one.
  void on_target_replaced(Context& cx, ConnectionId old_connection, ConnectionId new_connection,
                          bool superseded);
  void on_connection_closed(Context& cx, ConnectionId connection);

  /// The engine settled on `connection`. Any other circuit of the attempt is closed.
  void settled(Context& cx, ConnectionId connection);
  void cancel(Context& cx);

 private:
  struct Exchange {
    StreamKey key;
    Result<dcutr::DcutrResponder, dcutr::DcutrError> responder;
  };

  void on_circuit_established(Context& cx, ConnectionId connection);
  void on_direct_established(Context& cx, ConnectionId connection, const PathKind& path);

  void punch(Context& cx, std::span<const Multiaddr> remote_addrs);
  void fail_round(Context& cx, std::string reason);
  /// Ends the round's exchange and dials, and reports it.
  void abandon_round(Context& cx, std::string reason);
  void end_exchange(Context& cx);

  /// When the upgrade ends unless the remote acts first.
  Millis budget_deadline() const;
  /// True when that ended the attempt.
  bool settle_if_budget_spent(Context& cx);
  void stop_upgrade(Context& cx, UpgradeStop reason);

  void fail_if_no_legs_remain(Context& cx);
  void fail_attempt(Context& cx);
  /// Finishes, and keeps the punch expectation.
  void teardown(Context& cx);

  ConnectId id_;
  PeerId target_;
  Millis deadline_;
  RelayLeg leg_;
  std::optional<ConnectionId> established_;  // the circuit, also after it has closed
  std::optional<UpgradeWindow> upgrade_;     // from then on, when hole punching is on
  Millis wait_deadline_ = 0;                 // for the remote's first round
  std::optional<Exchange> dcutr_;
  Deadline punch_deadline_;  // after a SYNC, for the direct connection
  bool finished_ = false;
};

}  // namespace corvane::nat
