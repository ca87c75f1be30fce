// How long each peer must stay out of each topic's mesh. Entries outlive the peer's connection, so
// that reconnecting does not lift a backoff.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include "core/containers.h"
#include "core/saturating.h"
#include "core/time.h"
#include "services/pubsub/router_context.h"

namespace corvane::pubsub {

class Backoffs {
 public:
  /// Never shortens a backoff.
  void record(std::string_view topic, const PeerId& peer, Millis duration_ms, Millis now) {
    Millis& expiry = expiries_[std::string(topic)][peer];
    expiry = std::max(expiry, saturating_add(now, duration_ms));
  }

  bool is_backed_off(std::string_view topic, const PeerId& peer, Millis now) const {
    const auto* peers = find_value(expiries_, topic);
    const Millis* expiry = peers ? find_value(*peers, peer) : nullptr;
    return expiry && now < *expiry;
  }

  void expire(Millis now) {
    for (auto& [topic, peers] : expiries_) {
      std::erase_if(peers, [&](const auto& entry) { return entry.second <= now; });
    }
    std::erase_if(expiries_, [](const auto& entry) { return entry.second.empty(); });
  }

 private:
  TopicMap<std::map<PeerId, Millis>> expiries_;
};

}  // namespace corvane::pubsub
