// Asks the AutoNAT servers, one at a time and in turn, to dial this node back.
#pragma once

#include <cstdint>
#include <optional>

#include "protocol/autonat/client.h"
#include "services/nat/acquire.h"
#include "services/nat/context.h"
#include "services/nat/votes.h"

namespace corvane::nat {

/// Without servers it never has a deadline and does nothing.
class Prober {
 public:
  explicit Prober(const NatConfig& config);

  Reachability verdict() const { return votes_.verdict(); }

  Deadline next_deadline() const;
  void on_tick(Context& cx);

  void on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection);
  void on_stream_input(Context& cx, StreamKey key, const StreamInput& input);
  void on_dial_failed(Context& cx, const PeerId& peer);
  void on_connection_closed(Context& cx, const PeerId& peer, ConnectionId connection);
  void on_connection_replaced(Context& cx, ConnectionId old_connection);

 private:
  struct Request {
    StreamKey key;
    autonat::AutoNatClient client;
  };

  struct ProbeFlight {
    PeerId server;
    Millis deadline;
    std::optional<Request> request;  // none while the server is being dialled or identified
  };

  bool is_waiting_for(const PeerId& peer) const;
  bool has_request_on(ConnectionId connection) const;

  void start_probe(Context& cx);
  void on_acquired(Context& cx, const Acquired& acquired);
  void on_answer(Context& cx, autonat::Reachability answer);
  void settle_verdict(Context& cx);
  void abort_flight(Context& cx);
  void end_flight(Millis next_probe_at);

  Votes votes_;
  std::optional<ProbeFlight> flight_;
  Deadline next_probe_at_;  // none during a flight
  std::uint64_t server_cursor_ = 0;
};

}  // namespace corvane::nat
