/*
 * Moves a ping through three states: `poll` takes it from idle to waiting, its departure makes it
 * taken, the next `poll` sets it waiting again with a fresh start time, and the matching answer
 * returns it to idle.
 */
#include "protocol/yamux/keepalive.h"

#include <limits>
#include <utility>

namespace corvane::yamux {

void Keepalive::on_ping_taken() {
  if (ping_ != Ping::Idle) ping_ = Ping::Taken;
}

void Keepalive::on_answer(std::uint32_t value) {
  if (value == ping_value_) ping_ = Ping::Idle;
}

Keepalive::Verdict Keepalive::poll(Millis now) {
  if (std::exchange(active_, false) || !last_activity_) last_activity_ = now;
  if (ping_ == Ping::Waiting) {
    return saturating_sub(now, waiting_since_) >= kAnswerMs ? Verdict::TimedOut : Verdict::Wait;
  }
  if (ping_ == Ping::Idle && saturating_sub(now, *last_activity_) < kIdleMs) return Verdict::Wait;

  waiting_since_ = now;
  if (std::exchange(ping_, Ping::Waiting) == Ping::Taken) return Verdict::Wait;
  // Counts from 1 to 4294967295 and then starts over: 4294967295 % 4294967295 + 1 is 1.
  ping_value_ = ping_value_ % std::numeric_limits<std::uint32_t>::max() + 1;
  return Verdict::SendPing;
}

Deadline Keepalive::next_deadline() const {
  // Already due, because the answer time starts with the next `poll`.
  if (ping_ == Ping::Taken) return 0;
  if (ping_ == Ping::Waiting) return saturating_add(waiting_since_, kAnswerMs);
  if (!last_activity_) return std::nullopt;
  return saturating_add(*last_activity_, kIdleMs);
}

}  // namespace corvane::yamux
