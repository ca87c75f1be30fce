// The address book that discovery keeps, and its automatic dials. It does no I/O and reads no
// clock: what it decides is polled as events and actions. Used by one thread at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "core/deadline_index.h"
#include "core/ring.h"
#include "services/discovery/config.h"
#include "services/discovery/events.h"
#include "services/discovery/peer_addresses.h"
#include "services/discovery/report_queue.h"

namespace corvane::discovery {

/// The address book: the peers learned from beacons and from mDNS, and the decision when to dial
/// one. Holds at most `max_known_peers`, and an unauthenticated mDNS answer never evicts a peer
/// that a signed beacon vouches for.
class PeerDiscoveryAgent {
 public:
  static Result<PeerDiscoveryAgent, DiscoveryConfigError> create(const PeerId& local_peer,
                                                                 const BookConfig& config);

  void observe_beacon(const PeerId& peer, std::span<const Multiaddr> addrs, Millis now);

  /// Each address comes with its time to live; 0 withdraws it.
  void observe_mdns(const PeerId& peer, std::span<const std::pair<Multiaddr, Millis>> addrs,
                    Millis now);

  void report_violation(std::optional<PeerId> peer, DiscoverySource source,
                        std::string_view reason) {
    reports_.violation(peer, source, reason);
  }

  void handle_tick(Millis now);
  Deadline next_deadline() const { return deadlines_.next(); }

  std::optional<DiscoveryEvent> poll_event() { return reports_.poll_event(); }
  std::optional<DiscoveryAction> poll_action();

  // The outcomes of `DiscoveryAction::Dial`. A failure starts a backoff, which has no timer: the
  // first observation after it dials again.
  void dial_succeeded(const PeerId& peer);
  void dial_failed(const PeerId& peer, std::string_view reason, Millis now);

  void peer_connected(const PeerId& peer);
  /// Its last connection has closed.
  void peer_disconnected(const PeerId& peer) { connected_.erase(peer); }

  /// Forgets every queued and outstanding dial.
  void reset_dials();

  std::vector<KnownPeer> known_peers() const;
  std::vector<Multiaddr> known_addrs(const PeerId& peer) const;

 private:
  struct DialStateKinds {
    struct Idle {};
    struct Dialing {};
    struct Backoff {
      Millis retry_at_ms;
    };

    using Variant = std::variant<Idle, Dialing, Backoff>;
  };
  using DialState = OneOf<DialStateKinds>;

  /// The dials of the last `length` milliseconds.
  class RateWindow {
   public:
    std::size_t count(Millis now);
    void charge(Millis now, Millis length) { ends_ms_.push_back(saturating_add(now, length)); }

   private:
    Ring<Millis> ends_ms_;  // when each stops counting, earliest first
  };

  struct PeerEntry {
    PeerAddresses addresses;  // never empty between calls
    DialState dial;
    RateWindow mdns_dial_window;
  };

  PeerDiscoveryAgent(const PeerId& local_peer, const BookConfig& config)
      : config_(config), local_peer_(local_peer), reports_(config) {}

  PeerEntry* find_or_admit(const PeerId& peer, DiscoverySource source);
  bool make_room(DiscoverySource source);
  void commit(const PeerId& peer, const PeerEntry& entry, const PeerView& before,
              DiscoverySource source);
  void remove_peer(PeerId peer);
  void maybe_dial(const PeerId& peer, DiscoverySource source, Millis now);
  PeerEntry* find_dialing(const PeerId& peer);

  BookConfig config_;
  PeerId local_peer_;
  std::map<PeerId, PeerEntry> peers_;
  DeadlineIndex<PeerId> deadlines_;  // the next expiry of every entry
  std::set<PeerId> connected_;       // whether they have an entry or not
  ReportQueue reports_;
  std::deque<DiscoveryAction> actions_;
  RateWindow total_mdns_dial_window_;
};

}  // namespace corvane::discovery
