// The timers of many keys behind one next deadline, for owners that must not walk every key on
// each tick. Memory: one entry per key that has a deadline.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "core/time.h"

namespace corvane {

/// At most one deadline per key, ordered by time, so that finding the next or the due ones never
/// walks the idle ones.
template <class Key>
class DeadlineIndex {
 public:
  /// Sets, moves or, without a deadline, removes the key's entry.
  void set(const Key& key, Deadline deadline) {
    const auto it = by_key_.find(key);
    if (it == by_key_.end()) {
      if (!deadline) return;
      by_key_.emplace(key, *deadline);
      by_time_.emplace(*deadline, key);
    } else if (deadline != it->second) {
      auto node = by_time_.extract({it->second, key});
      if (deadline) {
        it->second = node.value().first = *deadline;
        by_time_.insert(std::move(node));
      } else {
        by_key_.erase(it);
      }
    }
  }

  void erase(const Key& key) { set(key, std::nullopt); }

  Deadline get(const Key& key) const {
    const auto it = by_key_.find(key);
    return it == by_key_.end() ? Deadline() : it->second;
  }

  Deadline next() const { return by_time_.empty() ? Deadline() : by_time_.begin()->first; }

  /// Removes and returns the keys whose deadline is at or before `now`, earliest first.
  std::vector<Key> take_due(Millis now) {
    std::vector<Key> due;
    while (!by_time_.empty() && by_time_.begin()->first <= now) {
      due.push_back(std::move(by_time_.extract(by_time_.begin()).value().second));
      by_key_.erase(due.back());
    }
    return due;
  }

 private:
  std::map<Key, Millis> by_key_;
  std::set<std::pair<Millis, Key>> by_time_;
};

}  // namespace corvane
