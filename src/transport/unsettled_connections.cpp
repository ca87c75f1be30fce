/*
 * Keeps the bytes that closed connections' streams have yet to get acknowledged and drops them as
 * they are settled; `ack` passes a count that reaches zero on to `abandon`, which also removes a
 * connection left without counts.
 */
#include "transport/unsettled_connections.h"

#include "core/containers.h"

namespace corvane {

bool UnsettledConnections::insert(ConnectionId conn, Counts unacknowledged) {
  std::erase_if(unacknowledged, [](const auto& entry) { return entry.second == 0; });
  if (unacknowledged.empty()) return false;
  connections_.insert_or_assign(conn, std::move(unacknowledged));
  return true;
}

Result<bool, TransportError> UnsettledConnections::ack(ConnectionId conn, StreamId stream,
                                                       std::uint64_t count) {
  Counts* counts = find_value(connections_, conn);
  if (!counts) return false;
  std::uint64_t* owed = find_value(*counts, stream);
  // A stream without a count is taken as settled, so an acknowledgement of any size succeeds.
  if (!owed) return true;
  if (count > *owed) {
    return fail(TransportError::AckExceedsUnacknowledged{conn, stream, count, *owed});
  }
  *owed -= count;
  if (*owed == 0) abandon(conn, stream);
  return true;
}

bool UnsettledConnections::abandon(ConnectionId conn, StreamId stream) {
  Counts* counts = find_value(connections_, conn);
  if (!counts) return false;
  counts->erase(stream);
  if (counts->empty()) connections_.erase(conn);
  return true;
}

}  // namespace corvane
