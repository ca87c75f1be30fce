// The settings of NAT traversal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "address/peer_addr.h"
#include "core/result.h"
#include "core/time.h"

namespace corvane::nat {

/// When to hold a reservation on a relay.
enum class ReservationPolicy : std::uint8_t { Never, WhenNotPublic, Always };

struct NatConfig {
  /// To reserve on and to route connect attempts through. Only these may announce circuits.
  std::vector<PeerAddr> relays;
  std::vector<PeerAddr> autonat_servers;

  /// The head start that direct dials and name lookups get over the relay leg.
  Millis relay_start_delay_ms = 200;
  /// For an accepted circuit to finish its handshake.
  Millis inbound_circuit_timeout_ms = 20'000;
  /// For a circuit or a reservation from one relay, and for a relay to send its STOP CONNECT.
  Millis relay_acquire_timeout_ms = 12'000;

  /// How long punch datagrams are sent after a SYNC.
  Millis blast_duration_ms = 3'000;
  /// For the remote to open its first DCUtR round.
  Millis dcutr_wait_ms = 10'000;
  Millis round_timeout_ms = 10'000;
  /// For all rounds together, from the moment the circuit is established.
  Millis punch_window_ms = 20'000;
  /// Between two bursts of punch datagrams. 0 counts as 1.
  Millis blast_interval_ms = 100;
  std::size_t punch_payload_len = 32;

  /// Between AutoNAT probes once there is a verdict.
  Millis probe_interval_ms = 90'000;
  /// Between probes without a verdict, and after a failed one.
  Millis probe_retry_ms = 5'000;
  Millis probe_timeout_ms = 20'000;

  /// The longest lifetime of a reservation, and that of one without a usable expiry.
  std::uint64_t reservation_ttl_cap_secs = 3'600;
  Millis backoff_base_ms = 500;
  /// Between pings of a QUIC relay that holds our reservation. 0 turns them off.
  Millis keepalive_interval_ms = 15'000;

  /// Circuits in both directions, those being set up included.
  std::uint64_t max_circuits = 64;
  /// Relayed routes only: no direct dials and no hole punching.
  bool force_relay = false;
  bool dcutr = true;
  /// Punch towards addresses that are not globally routable too.
  bool allow_private_punch = false;
  ReservationPolicy reservation_policy = ReservationPolicy::WhenNotPublic;

  /// The votes that make a verdict or confirm an address; at least 1 and at most the window.
  std::uint8_t autonat_quorum = 3;
  /// The most recent votes that count; at least 1.
  std::uint8_t autonat_window = 5;

  /// Whether relayed connections are upgraded by hole punching.
  bool punches() const { return dcutr && !force_relay; }
};

enum class NatConfigError : std::uint8_t {
  ForceRelayWithoutRelay,
  NoRelayOrServer,
  ReservationWithoutRelay,
};

std::string_view to_string(NatConfigError error);

/// Refuses settings that need a relay or a server and name none.
Result<void, NatConfigError> validate(const NatConfig& config);

}  // namespace corvane::nat
