// The receive credit that closed connections still owe. Memory: one entry per closed connection
// with unacknowledged bytes, which the transports count against their connection limits.
#pragma once

#include <cstdint>
#include <map>

#include "core/ids.h"
#include "core/result.h"
#include "transport/error.h"

namespace corvane {

/// What closed connections had delivered and not got back, so that late acknowledgements succeed
/// and excessive ones still fail. An entry lives until all of it is acknowledged or abandoned.
class UnsettledConnections {
 public:
  using Counts = std::map<StreamId, std::uint64_t>;

  /// Records a connection that closed. False when it owes nothing.
  bool insert(ConnectionId conn, Counts unacknowledged);

  /// False when the connection is not recorded.
  Result<bool, TransportError> ack(ConnectionId conn, StreamId stream, std::uint64_t count);

  /// Forgets a stream's count. False when the connection is not recorded.
  bool abandon(ConnectionId conn, StreamId stream);

  bool contains(ConnectionId conn) const { return connections_.contains(conn); }
  bool empty() const { return connections_.empty(); }
  std::size_t size() const { return connections_.size(); }

 private:
  std::map<ConnectionId, Counts> connections_;  // no count is 0 and no entry is empty
};

}  // namespace corvane
