// The bridges of ended circuits, so that their late events are consumed by the circuit transport
// instead of reaching its owner. Memory: at most `kCapacity` bridges.
#pragma once

#include <cstddef>
#include <deque>
#include <set>

#include "core/ids.h"

namespace corvane::circuit {

/// The bridges whose circuit has ended while their stream may still produce events. Remembers the
/// newest `kCapacity`.
class RetiredBridges {
 public:
  static constexpr std::size_t kCapacity = 1024;

  bool contains(StreamKey bridge) const { return bridges_.contains(bridge); }

  void add(StreamKey bridge) {
    if (!bridges_.insert(bridge).second) return;
    oldest_first_.push_back(bridge);
    if (oldest_first_.size() <= kCapacity) return;
    bridges_.erase(oldest_first_.front());
    oldest_first_.pop_front();
  }

  void forget(StreamKey bridge) {
    if (bridges_.erase(bridge) != 0) std::erase(oldest_first_, bridge);
  }

  void forget_all_on(ConnectionId conn) {
    const auto is_on_conn = [conn](StreamKey bridge) { return bridge.conn == conn; };
    if (std::erase_if(bridges_, is_on_conn) != 0) std::erase_if(oldest_first_, is_on_conn);
  }

 private:
  std::set<StreamKey> bridges_;
  std::deque<StreamKey> oldest_first_;
};

}  // namespace corvane::circuit
