// The messages that were already handled, so that a copy arriving by another path is dropped.
// Holds at most `max_keys` keys of about a hundred bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/time.h"

namespace corvane::pubsub {

class SeenCache {
 public:
  SeenCache(Millis ttl_ms, std::uint64_t max_keys) : ttl_ms_(ttl_ms), max_keys_(max_keys) {}
  SeenCache(SeenCache&&) = default;
  SeenCache& operator=(SeenCache&&) = default;

  /// Whether the key was new. A known key keeps its expiry; beyond the bound the oldest goes.
  bool insert(std::string key, Millis now);

  bool contains(std::string_view key) const { return keys_.contains(key); }

  /// Forgets the keys whose expiry is at or before `now`.
  void gc(Millis now);

  Deadline next_expiry() const { return order_.empty() ? Deadline() : order_.front().expiry; }

 private:
  // Ordered rather than hashed, because peers choose the keys.
  using Keys = std::set<std::string, std::less<>>;

  struct Entry {
    Millis expiry;
    Keys::iterator key;
  };

  void pop_oldest();

  Keys keys_;
  std::deque<Entry> order_;  // by insertion, and so by expiry
  Millis ttl_ms_;
  std::uint64_t max_keys_;
};

}  // namespace corvane::pubsub
