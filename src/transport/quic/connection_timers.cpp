/*
 * Keeps each connection's timer in one of two deadline indexes, picked when it is set, so that
 * distant timers can wait for company while near ones set the wake-up exactly.
 */
#include "transport/quic/connection_timers.h"

#include "core/saturating.h"

namespace corvane::quic {

void ConnectionTimers::set(ConnectionId conn, std::optional<Nanos> deadline, Nanos now) {
  // Set at 0 ms, a deadline of 999 ms is prompt and one of 1,000 ms lenient, until it is set
  // again.
  const bool lenient = deadline && *deadline >= saturating_add(now, kFarAhead);
  (lenient ? prompt_ : lenient_).erase(conn);
  (lenient ? lenient_ : prompt_).set(conn, deadline);
}

void ConnectionTimers::erase(ConnectionId conn) {
  prompt_.erase(conn);
  lenient_.erase(conn);
}

std::optional<Nanos> ConnectionTimers::next() const {
  const auto latest = [](Nanos at) { return saturating_add(at, kLateness); };
  return earliest(prompt_.next(), lenient_.next().transform(latest));
}

std::vector<ConnectionId> ConnectionTimers::take_due(Nanos now) {
  std::vector<ConnectionId> due = prompt_.take_due(now);
  for (const ConnectionId conn : lenient_.take_due(now)) due.push_back(conn);
  return due;
}

}  // namespace corvane::quic
