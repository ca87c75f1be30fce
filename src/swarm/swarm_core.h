// The connection manager's driver: the one place where its decisions meet a transport. It feeds
// transport events and time to the state and carries out the actions that the state queues.
//
// Used by one thread at a time. Nothing blocks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/bytes.h"
#include "core/entropy.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "swarm/action.h"
#include "swarm/swarm_error.h"
#include "swarm/swarm_event.h"
#include "swarm/swarm_state.h"
#include "transport/transport.h"

namespace corvane::swarm {

class SwarmCore {
 public:
  /// See `SwarmBuilder::build_core`.
  SwarmCore(std::unique_ptr<Transport> transport, std::shared_ptr<EntropySource> entropy,
            SwarmState state, PeerId local_peer);

  /// After changing the state directly, call `flush`.
  SwarmState& state() { return state_; }
  const SwarmState& state() const { return state_; }
  Transport& transport() { return *transport_; }
  const Transport& transport() const { return *transport_; }
  EntropySource& entropy() { return *entropy_; }
  const PeerId& local_peer() const { return local_peer_; }

  /// One step: polls the transport, dispatches its events and runs the timers. Fails only when the
  /// transport's poll does, and may be called again then.
  Result<std::vector<SwarmEvent>, DriverError> poll(Timestamp now);

  /// Carries out every queued action. A failure becomes an `EndpointError` event, unless it only
  /// says that the connection or stream is gone.
  void flush();

  /// When `poll` has to run again without any readiness: at once while the state has work queued.
  Deadline next_deadline() const;

  /// Dials through the transport and records the dial as pending. Names are not resolved.
  Result<ConnectionId, DriverError> dial(const PeerAddr& target);

  /// Closes a pending dial, without a `DialFailed`. False when it is not pending (any more).
  Result<bool, DriverError> abort_dial(ConnectionId connection);

  Result<void, DriverError> disconnect(const PeerId& peer);

  /// Pings the peer with a random payload. `PingRttMeasured` or `PingFailed` follows, unless the
  /// connection closes first.
  Result<void, DriverError> ping(const PeerId& peer, Millis now);

  /// Opens a stream on the peer's current connection. It may be used after its `StreamReady`.
  Result<StreamKey, DriverError> open_stream(const PeerId& peer, std::string_view protocol);

  /// Writes straight to the transport. `SendFull` hands back what was not taken.
  Result<void, DriverError> send_stream(const PeerId& peer, ConnectionId connection,
                                        StreamId stream, Bytes data);

  Result<void, DriverError> close_stream_write(const PeerId& peer, ConnectionId connection,
                                               StreamId stream);
  Result<void, DriverError> reset_stream(const PeerId& peer, ConnectionId connection,
                                         StreamId stream);

  /// Listens on every address that the transport is bound to, and returns the active addresses.
  Result<std::vector<PeerAddr>, DriverError> listen_on_bound_addrs();

  Result<PeerAddr, TransportError> local_peer_addr(Multiaddr addr) const;

  /// The addresses listened on, with their current certificate hashes.
  const std::vector<Multiaddr>& listen_addrs() const { return listen_addrs_; }
  std::uint64_t listen_revision() const { return listen_revision_; }

  /// Addresses that identify reports besides the transport's own, from the next step on.
  const std::vector<Multiaddr>& advertised_addrs() const { return advertised_addrs_; }
  /// An equal list leaves the revision as it is.
  void set_advertised_addrs(std::vector<Multiaddr> addrs);

 private:
  /// What the state's local addresses were built from.
  struct AddressRevisions {
    std::uint64_t transport;
    std::uint64_t advertised;
    std::uint64_t listen;

    bool operator==(const AddressRevisions&) const = default;
  };

  void execute(Action::OpenStream action);
  void execute(Action::Send action);
  void execute(Action::CloseStreamWrite action);
  void execute(Action::ResetStream action);
  void execute(Action::Close action);
  void execute(Action::AckStream action);
  void execute(Action::SettleReset action);
  void execute(Action::SetControlStream action);
  void report_failure(ConnectionId connection, std::optional<StreamId> stream, std::string detail);

  /// Carries out what a successful operation of the state has queued.
  Result<void, DriverError> flush_after(Result<void, SwarmError> outcome);

  bool refresh_certificate_hashes(std::span<const TransportEvent> events);
  void refresh_local_addresses();
  void report_listen_addresses();

  std::shared_ptr<EntropySource> entropy_;  // outlives the transport, which may borrow it
  std::unique_ptr<Transport> transport_;
  SwarmState state_;
  PeerId local_peer_;
  std::vector<Multiaddr> listen_addrs_;
  std::vector<Multiaddr> advertised_addrs_;
  std::uint64_t listen_revision_ = 0;
  std::uint64_t advertised_revision_ = 0;
  std::optional<AddressRevisions> address_cache_;
};

}  // namespace corvane::swarm
