// The verdict that the AutoNAT servers' recent answers add up to. An address is confirmed once a
// quorum of votes names it and stays so until a quorum lacks it, so that no single server can flip
// anything. Holds one vote per server, and at most the window's worth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "address/multiaddr.h"
#include "core/time.h"
#include "identity/peer_id.h"
#include "services/nat/events.h"

namespace corvane::nat {

class Votes {
 public:
  static constexpr Millis kLifetimeMs = 900'000;

  Votes(std::uint8_t quorum, std::uint8_t window);

  /// Replaces the server's vote. Without addresses it says that this node is unreachable.
  void record(const PeerId& server, std::vector<Multiaddr> addrs, Millis now);

  /// Drops stale votes and judges the rest. Returns the event for what changed, if anything did.
  std::optional<NatEvent> settle_verdict(Millis now);

  Reachability verdict() const { return verdict_; }

  /// When a vote that the verdict may rest on expires.
  Deadline next_deadline() const;

 private:
  struct Vote {
    PeerId server;
    std::vector<Multiaddr> addrs;
    Millis at;
  };

  std::size_t votes_for(const Multiaddr& address) const;

  /// The confirmed addresses that no quorum lacks, then those that a quorum newly names.
  std::vector<Multiaddr> supported_addrs() const;
  Reachability judge(const std::vector<Multiaddr>& supported) const;

  std::size_t window_;
  std::size_t quorum_;
  std::deque<Vote> votes_;  // newest first
  Reachability verdict_ = Reachability::Unknown;
  std::vector<Multiaddr> confirmed_;  // empty unless the verdict is `Public`
};

}  // namespace corvane::nat
