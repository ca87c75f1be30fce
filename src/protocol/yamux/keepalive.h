// The timing of a Yamux session's keepalive pings. It reads no clock: time comes in through `poll`.
#pragma once

#include <cstdint>
#include <optional>

#include "core/time.h"

namespace corvane::yamux {

/// Decides when a silent peer is pinged and when it is given up. One ping is out at a time.
class Keepalive {
 public:
  static constexpr Millis kIdleMs = 30'000;
  static constexpr Millis kAnswerMs = 10'000;

  enum class Verdict : std::uint8_t { Wait, SendPing, TimedOut };

  /// The peer showed life. The next `poll` gives this its time.
  void on_activity() { active_ = true; }
  /// The ping left the queue. The next `poll` gives the peer its full time to answer.
  void on_ping_taken();
  void on_answer(std::uint32_t value);

  Verdict poll(Millis now);
  Deadline next_deadline() const;

  /// The value of the latest ping, never 0.
  std::uint32_t ping_value() const { return ping_value_; }

 private:
  enum class Ping : std::uint8_t { Idle, Taken, Waiting };

  std::optional<Millis> last_activity_;
  Millis waiting_since_ = 0;
  std::uint32_t ping_value_ = 0;
  Ping ping_ = Ping::Idle;
  bool active_ = false;
};

}  // namespace corvane::yamux
