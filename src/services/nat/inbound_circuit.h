// A circuit that a remote peer opens towards this node through one of its relays.
//
//   Answering --STOP CONNECT accepted--> Promoted --handshake done--> Upgrading --> Done
//
// While upgrading, this node is the DCUtR initiator: half a round trip after its SYNC it sends
// bursts of UDP datagrams, which open its NAT for the dial that the remote starts at that moment.
// Failures on this side are silent; the dialer reports them.
#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "protocol/dcutr/exchanges.h"
#include "protocol/relay/client.h"
#include "services/nat/context.h"
#include "services/nat/upgrade_window.h"

namespace corvane::nat {

class InboundCircuit {
 public:
  InboundCircuit(const Context& cx, InboundId id, const PeerId& relay, StreamKey stop_stream);

  bool is_done() const { return phase_.is<Phase::Done>(); }
  const PeerId& relay() const { return relay_; }
  /// Both are known from the promotion on.
  const PeerId& remote() const { return remote_; }
  std::optional<ConnectionId> circuit() const { return circuit_; }

  Deadline next_deadline() const;
  void on_tick(Context& cx);

  void on_stream_input(Context& cx, const StreamInput& input);
  void on_dcutr_stream_input(Context& cx, StreamKey key, const StreamInput& input);

  /// The transport has taken the last held byte of the stream.
  void write_completed(const Context& cx, StreamKey key);

  /// Whether it took the connection, and has reported it.
  bool on_connection_established(Context& cx, const PeerId& peer, ConnectionId connection);
  void on_connection_closed(ConnectionId connection);

 private:
  struct Exchange {
    StreamKey key;
    dcutr::DcutrInitiator initiator;
    std::optional<Millis> sent_at;  // when the CONNECT left, which starts the round trip
  };

  struct BlastSchedule {
    std::vector<Multiaddr> targets;
    Millis next_at;
    Millis ends_at;

    bool has_burst_left() const { return !targets.empty() && next_at <= ends_at; }
  };

  struct PhaseKinds {
    struct Answering {
      Millis deadline;
      relay::StopResponder responder;
    };
    struct Promoted {
      Millis deadline;
    };
    /// Each round is first an exchange and then a blast.
    struct Upgrading {
      UpgradeWindow window;
      std::optional<Exchange> exchange;
      std::optional<BlastSchedule> blast;
    };
    struct Done {};

    using Variant = std::variant<Answering, Promoted, Upgrading, Done>;
  };
  using Phase = OneOf<PhaseKinds>;

  void answer(Context& cx, relay::StopResponder& responder, const relay::ConnectRequest& request);
  void refuse(Context& cx, relay::StopResponder& responder, relay::Status status);
  void promote(Context& cx, const PeerId& remote, ByteVec received);

  /// Drops the current round. Without another, the circuit is done and `upgrade` is gone.
  void next_round(Context& cx, Phase::Upgrading& upgrade);
  std::optional<Exchange> open_round(Context& cx, UpgradeWindow& window);
  void synchronise(Context& cx, Phase::Upgrading& upgrade, dcutr::DcutrInitiator::Outcome outcome);
  void send_due_bursts(Context& cx, Phase::Upgrading& upgrade);
  void end_exchange(Context& cx, Phase::Upgrading& upgrade);

  /// Resets the stream that it still owns, if any. An established circuit stays open.
  void finish(Context& cx);

  InboundId id_;
  PeerId relay_;
  StreamKey stop_stream_;
  PeerId remote_;
  std::optional<ConnectionId> circuit_;
  Phase phase_;
};

}  // namespace corvane::nat
