// How long each peer must stay out of each topic's mesh. Entries outlive the peer's connection, so
// that reconnecting does not lift a backoff. Identities cost nothing, though, so the peers that
// have left are remembered only while their topic has at most `kMaxPerTopic` entries.
#pragma once

#include <algorithm>
#include <cstddef>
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
  static constexpr std::size_t kMaxPerTopic = 4096;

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

  void expire(Millis now, const auto& is_connected) {
    for (auto& [topic, peers] : expiries_) {
      std::erase_if(peers, [&](const auto& entry) { return entry.second <= now; });
      if (peers.size() <= kMaxPerTopic) continue;
      std::erase_if(peers, [&](const auto& entry) { return !is_connected(entry.first); });
    }
    std::erase_if(expiries_, [](const auto& entry) { return entry.second.empty(); });
  }

 private:
  TopicMap<std::map<PeerId, Millis>> expiries_;
};

}  // namespace corvane::pubsub
