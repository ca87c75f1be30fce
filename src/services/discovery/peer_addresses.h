// One peer's entry in the address book. Memory: the addresses of its latest beacon and at most
// `limit` from mDNS, both capped by the book.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "address/multiaddr.h"
#include "core/time.h"

namespace corvane::discovery {

/// What the book shows of a peer. A change is reported when two views differ.
struct PeerView {
  struct Source {
    Multiaddr addr;
    bool from_beacon;
    bool from_mdns;
    bool operator==(const Source&) const = default;
  };

  std::vector<Source> addr_sources;  // the beacon's addresses, then the others from mDNS
  bool has_beacon = false;

  std::vector<Multiaddr> addrs(std::size_t limit) const;

  bool operator==(const PeerView&) const = default;
};

/// One peer's addresses. Each source keeps its own, with their own lifetimes.
class PeerAddresses {
 public:
  /// Replaces the beacon's addresses, and says whether they differ. A beacon without any still
  /// keeps the peer known.
  bool set_beacon(std::vector<Multiaddr> addrs, Millis now, Millis expires_ms);

  /// Adds or renews an address from mDNS. With `limit` of them held, a new one replaces the first
  /// to expire if it outlives that.
  void add_mdns(Multiaddr addr, Millis now, Millis expires_ms, std::size_t limit);
  void remove_mdns(const Multiaddr& addr);

  /// Removes what has expired, and says whether the beacon did.
  bool expire(Millis now);

  bool empty() const { return !beacon_ && mdns_.empty(); }
  bool has_beacon() const { return beacon_.has_value(); }
  Deadline next_expiry() const;
  PeerView view() const;

  std::vector<Multiaddr> beacon_addrs() const;
  std::vector<Multiaddr> mdns_addrs() const;
  std::optional<Millis> beacon_seen_ms() const;
  std::optional<Millis> mdns_seen_ms() const;

 private:
  struct BeaconRecord {
    std::vector<Multiaddr> addrs;
    Millis seen_ms;
    Millis expires_ms;
  };
  struct MdnsRecord {
    Multiaddr addr;
    Millis seen_ms;
    Millis expires_ms;
  };

  std::optional<BeaconRecord> beacon_;
  std::vector<MdnsRecord> mdns_;  // distinct, in the order in which each was first recorded
};

}  // namespace corvane::discovery
