// The wrapped transport's connections and the peers that they have authenticated, so that the
// circuit transport can tell whether a peer is also reached directly. Memory: one entry per live
// connection.
#pragma once

#include <cstddef>
#include <map>
#include <optional>

#include "core/ids.h"
#include "identity/peer_id.h"

namespace corvane::circuit {

/// The live connections of the wrapped transport, and the peers that they have authenticated.
class DirectConnections {
 public:
  void add(ConnectionId conn) { connections_.try_emplace(conn); }

  /// Records whom a connection has authenticated, in place of any earlier peer.
  void set_peer(ConnectionId conn, const PeerId& peer) {
    remove(conn);
    connections_.emplace(conn, peer);
    ++connections_per_peer_[peer];
  }

  void remove(ConnectionId conn) {
    const auto removed = connections_.extract(conn);
    if (!removed || !removed.mapped()) return;
    const auto count = connections_per_peer_.find(*removed.mapped());
    if (--count->second == 0) connections_per_peer_.erase(count);
  }

  bool contains(ConnectionId conn) const { return connections_.contains(conn); }
  bool reaches(const PeerId& peer) const { return connections_per_peer_.contains(peer); }

 private:
  std::map<ConnectionId, std::optional<PeerId>> connections_;
  std::map<PeerId, std::size_t> connections_per_peer_;  // never 0
};

}  // namespace corvane::circuit
