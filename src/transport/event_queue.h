// The events that a transport has gathered for its next `poll`. Memory: what was pushed since the
// last `take`, and one entry per stream with a writable event queued.
#pragma once

#include <set>
#include <vector>

#include "core/ids.h"
#include "transport/event.h"

namespace corvane {

/// The events that a transport's next `poll` returns. A `StreamWritable` among them can be dropped
/// without a scan, so that resetting many streams in one turn stays linear.
class TransportEventQueue {
 public:
  bool empty() const { return events_.empty(); }

  void push(TransportEvent event);

  void drop_writable(ConnectionId conn, StreamId stream);
  /// For every stream of the connection.
  void drop_writable(ConnectionId conn);

  std::vector<TransportEvent> take();

 private:
  std::vector<TransportEvent> events_;
  std::set<StreamKey> writable_;  // whose queued `StreamWritable` still holds
};

}  // namespace corvane
