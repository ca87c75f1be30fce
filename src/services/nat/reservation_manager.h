// Keeps at most one reservation on one of the configured relays, for as long as the policy and the
// AutoNAT verdict ask for it. It is renewed at half its lifetime; each failure backs off and moves
// on to the next relay.
//
//   Idle --wanted--> Acquiring --accepted--> Reserved --renewal due--> Acquiring (still holding)
//                     ^    | failed             | connection lost
//                     |    v                    |
//                    BackingOff <---------------+
#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include "protocol/relay/client.h"
#include "services/nat/acquire.h"
#include "services/nat/backoff.h"
#include "services/nat/context.h"

namespace corvane::nat {

class ReservationManager {
 public:
  ReservationManager(const NatConfig& config, std::uint64_t jitter_seed);

  /// The reservation held, also while it is being renewed, until it expires.
  std::optional<ActiveReservation> active_reservation(Millis now) const;

  Deadline next_deadline() const;

  /// Acts on the verdict and on whatever is due.
  void sync(Context& cx, Reachability verdict);

  /// Renews a held reservation, or ends a backoff, at once.
  void resume(Context& cx, Reachability verdict);

  void on_peer_ready(Context& cx, const PeerId& peer, ConnectionId connection);
  void on_stream_input(Context& cx, StreamKey key, const StreamInput& input);
  void on_dial_failed(Context& cx, const PeerId& peer);
  void on_connection_closed(Context& cx, const PeerId& peer, ConnectionId connection);
  void on_connection_replaced(Context& cx, ConnectionId old_connection);

 private:
  struct Held {
    PeerId relay;
    ConnectionId connection;
    std::optional<std::uint64_t> expires_unix_secs;  // as the relay sent it
    Millis expires_at;                               // its capped lifetime, by our clock
  };

  struct Request {
    StreamKey key;
    relay::HopReservation exchange;
  };

  struct ResStateKinds {
    struct Idle {};
    struct Acquiring {
      Millis deadline;
      std::optional<Request> request;  // none while the relay is being dialled or identified
    };
    struct Reserved {
      Millis renew_at;
      Deadline next_ping_at;
    };
    struct BackingOff {
      Millis retry_at;
    };

    using Variant = std::variant<Idle, Acquiring, Reserved, BackingOff>;
  };
  using ResState = OneOf<ResStateKinds>;

  /// The relay in use. It changes only with a failure.
  const PeerAddr& current_relay(const Context& cx) const;
  bool is_waiting_for(const Context& cx, const PeerId& peer) const;
  Request* request();

  void start_acquire(Context& cx);
  void on_acquired(Context& cx, const Acquired& acquired);
  void complete_acquire(Context& cx, StreamKey key, std::optional<std::uint64_t> expire);
  void time_out(Context& cx);
  void keep_alive(Context& cx, ResState::Reserved& reserved);
  void fail_acquire(Context& cx);

  /// Gives up the request and the reservation.
  void stop(Context& cx);
  void lose_reservation(Context& cx);

  ResState state_ = ResState::Idle{};
  std::optional<Held> held_;  // while `Reserved`, and while `Acquiring` is a renewal
  Backoff backoff_;
  std::uint64_t relay_cursor_ = 0;
  bool sync_pending_;
};

}  // namespace corvane::nat
