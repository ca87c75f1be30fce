// What the host may acknowledge on its own: for each stream whose credit it returns, the bytes of
// the data records that the script was given minus what the script has acknowledged since.
//
// A stream's transport counts at least the bytes of the ledger as unacknowledged, for as long as
// the ledger lists the stream: the transport received every byte that the script was given, and
// only the script acknowledges those. So an acknowledgement that the ledger covers cannot fail, and
// can be queued for the engine without waiting for it. One that it does not cover goes to the
// engine, which decides; what succeeds there is counted here too, as a debt when it went ahead of
// the data.
//
// Memory: an entry per stream that the script was given data of, or acknowledged ahead of its data,
// or reset, until its end reaches the script; at most `kMaxEntries`, beyond which the ledger covers
// nothing any more. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "host/events.h"

namespace corvane::host {

class CreditLedger {
 public:
  static constexpr std::size_t kMaxEntries = 1 << 16;

  /// Follows a record on its way to the script.
  void deliver(const P2pEvent& record);

  /// Whether an acknowledgement of `bytes` on the stream cannot fail.
  bool covers(StreamKey key, std::uint64_t bytes) const;
  /// Counts an acknowledgement that is queued, or that goes to the engine. A stream that is not
  /// listed gains an entry only if `data_may_come`: else no debt can be paid off.
  void debit(StreamKey key, std::uint64_t bytes, bool data_may_come = false);
  /// Takes back a debit whose acknowledgement the engine refused.
  void refund(StreamKey key, std::uint64_t bytes);

  /// The stream is being reset or abandoned, after which its transport may count less: nothing of
  /// it is covered or counted any more until its end reaches the script. A stream that is not
  /// listed gains an entry only if `data_may_come`.
  void retire(StreamKey key, bool data_may_come);
  /// The stream's records are withdrawn, its end among them.
  void forget(StreamKey key) { entries_.erase(key); }

  /// Covers nothing any more, as once the endpoint stops.
  void disable();

  bool lists(StreamKey key) const { return entries_.contains(key); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::int64_t balance = 0;  // below zero when the script acknowledged data ahead of it
    bool retired = false;
  };

  /// Null when the ledger is full, which disables it.
  Entry* entry(StreamKey key);
  void forget_connection(ConnectionId conn);

  std::map<StreamKey, Entry> entries_;
  bool disabled_ = false;
};

}  // namespace corvane::host
