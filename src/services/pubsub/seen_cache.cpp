#include "services/pubsub/seen_cache.h"

#include <utility>

#include "core/saturating.h"

namespace corvane::pubsub {

bool SeenCache::insert(std::string key, Millis now) {
  const auto [position, is_new] = keys_.insert(std::move(key));
  if (!is_new) return false;
  order_.push_back({saturating_add(now, ttl_ms_), position});
  if (order_.size() > max_keys_) pop_oldest();
  return true;
}

void SeenCache::gc(Millis now) {
  while (!order_.empty() && order_.front().expiry <= now) pop_oldest();
}

void SeenCache::pop_oldest() {
  keys_.erase(order_.front().key);
  order_.pop_front();
}

}  // namespace corvane::pubsub
