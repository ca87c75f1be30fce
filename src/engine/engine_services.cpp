// The host's operations on the optional services.
#include <utility>

#include "engine/discovery_driver.h"
#include "engine/engine.h"
#include "engine/gossipsub_driver.h"
#include "engine/nat_driver.h"

namespace corvane::engine {

Result<void, GossipsubError> Engine::publish(std::string_view topic, ByteSpan data, Timestamp now) {
  if (!gossipsub_) return fail(GossipsubError::NotEnabled{});
  if (discovery_ && discovery_->is_beacon_topic(topic))
    return fail(GossipsubError::ReservedTopic{});
  auto published = gossipsub_->agent().publish(topic, data, now.monotonic_ms);
  if (!published) return fail(GossipsubError::Publish{std::move(published.error())});
  gossipsub_->pump(now.monotonic_ms);
  return {};
}

Result<bool, GossipsubError> Engine::subscribe(std::string_view topic, Timestamp now) {
  if (!gossipsub_) return fail(GossipsubError::NotEnabled{});
  const auto is_new = gossipsub_->agent().subscribe(topic, now.monotonic_ms);
  if (!is_new) return fail(GossipsubError::Topic{is_new.error()});
  gossipsub_->pump(now.monotonic_ms);
  return *is_new;
}

Result<bool, GossipsubError> Engine::unsubscribe(std::string_view topic, Timestamp now) {
  if (!gossipsub_) return fail(GossipsubError::NotEnabled{});
  if (discovery_ && discovery_->is_beacon_topic(topic))
    return fail(GossipsubError::ReservedTopic{});
  const bool was_subscribed = gossipsub_->agent().unsubscribe(topic, now.monotonic_ms);
  gossipsub_->pump(now.monotonic_ms);
  return was_subscribed;
}

void Engine::resume(Timestamp now) {
  if (nat_) nat_->resume(now);
}

nat::Reachability Engine::reachability() const {
  return nat_ ? nat_->agent().reachability() : nat::Reachability::Unknown;
}

std::optional<nat::ActiveReservation> Engine::active_reservation(Timestamp now) const {
  return nat_ ? nat_->agent().active_reservation(now.monotonic_ms) : std::nullopt;
}

std::vector<discovery::KnownPeer> Engine::known_peers() const {
  if (!discovery_) return {};
  return discovery_->book().known_peers();
}

}  // namespace corvane::engine
