// What a host can read without waiting for the engine: the delivery queue and two snapshots.
// Thread-safe. Its lock is taken inside the command gate's or alone, never the other way round.
//
// The driver may announce a batch before it runs it, when input comes in a quick exchange. The
// doorbell rung for the announcement wakes the host's thread while the driver works, so that the
// wake-up and the batch overlap; the host's thread then waits briefly for the batch, which rings
// no second time unless the host has given up waiting.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "host/credit_ledger.h"
#include "host/event_carry.h"

namespace corvane::host {

/// How long a turn of the host takes records that come during it.
inline constexpr std::chrono::microseconds kMaxTurn{1000};

class EventState {
 public:
  explicit EventState(Texts listen_addrs) : listen_addrs_(std::move(listen_addrs)) {}

  /// Queues the records and follows their listen addresses, and ends an announced batch. True when
  /// the doorbell is to ring.
  bool ingest(std::span<P2pEvent> records);
  /// On the driver, before a batch that may queue records. True when the doorbell is to ring now:
  /// the queue is empty and no batch is announced yet.
  bool announce_batch();
  /// On the host's thread, before it calls the script for a ring: whether records are queued.
  /// While a batch is announced it first waits for that batch to end, for at most `patience`.
  bool await_delivery(std::chrono::microseconds patience);
  std::vector<P2pEvent> take_delivery(std::uint32_t max);
  /// Around each call of the host for a ring, which is one turn of its event loop. Meanwhile the
  /// doorbell does not ring, and once the turn has lasted `kMaxTurn`, what comes waits for the next
  /// (see `EventCarry::hold_new_records`). True at the end when the host is to be called again,
  /// once its loop has turned, for what came meanwhile.
  void begin_turn();
  bool end_turn();
  void mark_host_opened(ConnectionId conn);
  /// Also forgets the stream's credit, once its records are withdrawn.
  std::optional<std::uint64_t> abandon_stream(StreamKey key, bool engine_accepted);

  // --- The credit that the script returns (see `CreditLedger`) ---

  /// Debits an acknowledgement of `bytes` and calls `queue()`, if the ledger covers it and
  /// `queue()` queues it, which it does with this lock held: no acknowledgement that goes to the
  /// engine comes between. Says whether it did.
  bool consume_covered(StreamKey key, std::uint64_t bytes, auto queue) {
    const std::lock_guard lock(mutex_);
    if (!ledger_.covers(key, bytes) || !queue()) return false;
    ledger_.debit(key, bytes);
    return true;
  }
  /// For an acknowledgement that goes to the engine, before it does: `engine_credits` when the
  /// engine leaves the credit of the stream's coming data to the host.
  void debit_credit(StreamKey key, std::uint64_t bytes, bool engine_credits);
  void refund_credit(StreamKey key, std::uint64_t bytes);
  /// Before the stream is reset or abandoned.
  void retire_credit(StreamKey key, bool engine_credits);

  Texts listen_addrs() const;

  void publish_peers(std::vector<PeerId> peers);
  /// Nothing once the endpoint has begun to stop.
  std::optional<std::vector<PeerId>> connected_peers() const;
  void mark_stopping();

 private:
  mutable std::mutex mutex_;
  std::atomic<bool> announced_ = false;  // a batch is announced and has not ended
  bool in_turn_ = false;
  bool holding_ = false;    // the turn has lasted long enough
  bool held_ring_ = false;  // the doorbell would have rung during the turn
  std::chrono::steady_clock::time_point turn_began_;
  EventCarry carry_;
  CreditLedger ledger_;
  Texts listen_addrs_;
  std::vector<PeerId> connected_peers_;
  bool stopping_ = false;
};

}  // namespace corvane::host
