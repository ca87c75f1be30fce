// The places that inbound connections may hold while they have yet to authenticate. A socket that
// only connects costs its sender nothing, so such connections get a fixed share of the connection
// limit, and when it is taken a newcomer displaces the oldest handshake of the source that holds
// the most, as a SYN queue does. A flood from one host then delays other hosts' handshakes but
// cannot keep them out, and while there is room nothing is displaced.
//
// Memory: at most `capacity()` entries, each a node in two ordered trees, and a node in two more
// per source prefix. It reads no clock: age is the order of arrival. Threads: one at a time.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

#include "address/multiaddr.h"
#include "core/ids.h"

namespace corvane {

/// The part of a source address that one host can be taken to hold all of: an IPv4 address (/32)
/// or the first 64 bits of an IPv6 address (/64). A mapped IPv4 address counts as IPv4.
struct SourcePrefix {
  /// Of an address that starts with `ip4` or `ip6`; any other is one prefix of its own.
  static SourcePrefix of(const Multiaddr& address);

  std::array<std::uint8_t, 16> octets{};  // IPv4 as ::ffff:a.b.c.d

  auto operator<=>(const SourcePrefix&) const = default;
};

class HandshakeBudget {
 public:
  /// The share of the connection limit that unfinished inbound handshakes may hold.
  static constexpr std::uint64_t kShareDivisor = 4;

  /// A quarter of `max_connections`, and at least one place.
  explicit HandshakeBudget(std::uint64_t max_connections);

  std::size_t capacity() const { return capacity_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  bool is_full() const { return size() >= capacity_; }
  bool contains(ConnectionId conn) const { return entries_.contains(conn); }

  /// The handshake that gives way to a newcomer: the oldest of the prefix that holds the most,
  /// and of prefixes that hold as many, of the one whose oldest came first. None while empty.
  std::optional<ConnectionId> victim() const;

  /// Records a handshake that has just begun, and returns the one that lost its place to it,
  /// which the caller ends. Nothing loses its place while the budget has room.
  std::optional<ConnectionId> admit(ConnectionId conn, const Multiaddr& source);

  /// Forgets a handshake that finished or ended. False when it was not recorded.
  bool remove(ConnectionId conn);

 private:
  using Arrival = std::uint64_t;
  struct Entry {
    SourcePrefix prefix;
    Arrival arrival;
  };
  /// The handshakes of one prefix, oldest first.
  using Group = std::set<std::pair<Arrival, ConnectionId>>;
  /// A group's place among all of them; the first rank is the heaviest.
  struct Rank {
    std::size_t held;
    Arrival oldest;
    SourcePrefix prefix;

    bool operator<(const Rank& other) const {
      if (held != other.held) return held > other.held;
      return std::tie(oldest, prefix) < std::tie(other.oldest, other.prefix);
    }
  };

  static Rank rank_of(const SourcePrefix& prefix, const Group& group);

  std::size_t capacity_;
  Arrival next_arrival_ = 0;
  std::map<ConnectionId, Entry> entries_;
  std::map<SourcePrefix, Group> groups_;  // none empty
  std::set<Rank> ranks_;                  // one per group
};

}  // namespace corvane
