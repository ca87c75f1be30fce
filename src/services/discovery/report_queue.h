// The address book's events, waiting to be polled. Memory: per known peer its last report, one
// pending change and one dial failure; at most `max_pending_violations` violations.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/discovery/config.h"
#include "services/discovery/events.h"
#include "services/discovery/peer_addresses.h"

namespace corvane::discovery {

/// Turns the book's changes into events. It remembers what it last reported of each peer and
/// reports only the difference, so a change that is undone between two polls is never seen, and it
/// holds at most one change and one dial failure per peer.
class ReportQueue {
 public:
  explicit ReportQueue(const BookConfig& config)
      : max_addrs_(config.max_addrs_per_peer), max_violations_(config.max_pending_violations) {}

  void peer_changed(const PeerId& peer, PeerView view, DiscoverySource source);
  void peer_removed(const PeerId& peer);
  void dial_failed(const PeerId& peer, std::string_view reason);

  /// Once the queue of violations is full, further ones are only counted on the newest.
  void violation(std::optional<PeerId> peer, DiscoverySource source, std::string_view reason);

  /// Peers in the order in which they changed, each one's state before its dial failure; then the
  /// violations.
  std::optional<DiscoveryEvent> poll_event();

 private:
  struct Change {
    std::optional<PeerView> view;  // absent when the peer has left
    DiscoverySource source;
  };
  struct Pending {  // never without both
    std::optional<Change> change;
    std::optional<std::string> dial_failure;
  };

  Pending& pending_of(const PeerId& peer);
  void forget_pending(PeerId peer);
  DiscoveryEvent report(const PeerId& peer, Change change);

  std::size_t max_addrs_;
  std::size_t max_violations_;
  std::map<PeerId, PeerView> reported_;
  std::map<PeerId, Pending> pending_;
  std::deque<PeerId> pending_order_;  // exactly the keys of `pending_`
  std::deque<DiscoveryEvent::DiscoveryProtocolViolation> violations_;
};

}  // namespace corvane::discovery
