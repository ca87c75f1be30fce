// The QUIC connections' next timers, ordered so that a poll visits only the due ones.
//
// A timer set at least a second ahead is a keep-alive, an idle timeout or a very late loss probe,
// and nobody notices it firing a little late. Such a timer may wait up to `kLateness` for another
// connection's wake-up, so that a thousand idle connections wake the thread far less often than
// once each. Timers nearer than that (acknowledgements, pacing, loss detection) fire on time.
// Memory: one entry per connection with a timer. For one thread at a time.
#pragma once

#include <optional>
#include <vector>

#include "core/deadline_index.h"
#include "core/ids.h"
#include "transport/quic/engine/settings.h"

namespace corvane::quic {

class ConnectionTimers {
 public:
  static constexpr Nanos kFarAhead = 1'000 * kNanosPerMilli;
  static constexpr Nanos kLateness = 25 * kNanosPerMilli;

  /// Sets, moves or, without a deadline, removes the connection's timer, as seen at `now`.
  void set(ConnectionId conn, std::optional<Nanos> deadline, Nanos now);
  void erase(ConnectionId conn);

  /// The latest time at which the thread must wake.
  std::optional<Nanos> next() const;

  /// Removes and returns the connections whose timer is at or before `now`, lenient or not.
  std::vector<ConnectionId> take_due(Nanos now);

 private:
  DeadlineIndex<ConnectionId> prompt_;
  DeadlineIndex<ConnectionId> lenient_;  // each may fire up to `kLateness` after its time
};

}  // namespace corvane::quic
