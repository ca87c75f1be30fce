// What a Yamux session keeps for each stream. Memory: the queued data, which the session bounds by
// `max_buffered_send`.
#pragma once

#include <cstdint>

#include "core/byte_queue.h"
#include "core/bytes.h"
#include "protocol/yamux/config.h"
#include "protocol/yamux/frame.h"

namespace corvane::yamux {

/// One live stream: its two windows, its queued data and the frames that it owes the peer.
struct StreamState {
  enum class Opening : std::uint8_t { SynOwed, AckOwed, Done };
  enum class Writing : std::uint8_t { Open, FinPending, FinSent };

  bool can_send_payload() const { return !send_queue.empty() && send_window > 0; }

  bool owes_data_frame() const {
    return can_send_payload() || (writing == Writing::FinPending && send_queue.empty());
  }

  /// An owed SYN or ACK travels on a data frame when there is one to send.
  bool owes_window_update() const {
    return pending_credit > 0 || (opening != Opening::Done && !owes_data_frame());
  }

  bool is_finished() const { return remote_fin && writing == Writing::FinSent; }

  void enqueue(Bytes chunk);
  Frame take_window_update(std::uint32_t id);
  Frame take_data_frame(std::uint32_t id, std::uint32_t max_len);

  ByteQueue send_queue = {};
  std::uint32_t send_window = kInitialWindow;
  std::uint32_t receive_window = kInitialWindow;
  std::uint32_t unacknowledged = 0;  // delivered to the application
  std::uint64_t acknowledged = 0;    // by the application, and too little to be worth a frame
  std::uint64_t pending_credit = 0;  // for the next window update
  Opening opening = Opening::Done;
  Writing writing = Writing::Open;
  bool remote_fin = false;
  bool control = false;  // may use the reserve
};

}  // namespace corvane::yamux
