// The router's timers: the heartbeat, which keeps meshes in shape and gossips, and the expiries.
#include <algorithm>
#include <utility>

#include "core/saturating.h"
#include "services/pubsub/agent.h"

namespace corvane::pubsub {

Deadline GossipsubAgent::next_deadline() const {
  return earliest(heartbeat_due_, seen_.next_expiry(), router_.open_deadlines.next());
}

void GossipsubAgent::handle_tick(Millis now) {
  arm_heartbeat(now);
  seen_.gc(now);
  expire_opens(now);
  if (now < *heartbeat_due_) return;
  heartbeat(now);
  // Timed from now rather than from when it was due, so that a stall is not made up for in a burst.
  heartbeat_due_ = saturating_add(now, config().heartbeat_interval_ms);
}

void GossipsubAgent::arm_heartbeat(Millis now) {
  if (!heartbeat_due_) heartbeat_due_ = saturating_add(now, config().heartbeat_interval_ms);
}

void GossipsubAgent::expire_opens(Millis now) {
  std::vector<PeerId> overdue = router_.open_deadlines.take_due(now);
  std::ranges::sort(overdue);
  for (const PeerId& id : overdue) {
    Peer& peer = peers_.at(id);
    // A stream that never finished negotiating is never reported closed, so it is not waited for.
    if (const std::optional<StreamKey> stream = peer.sender.time_out(router_)) {
      peer.streams.erase(*stream);
      router_.actions.push_back(GossipsubAction::AbandonStream{id, *stream});
    }
  }
}

void GossipsubAgent::heartbeat(Millis now) {
  backoffs_.expire(now, [&](const PeerId& peer) { return peers_.contains(peer); });
  requested_ids_.clear();
  std::erase_if(fanout_, [&](const auto& entry) {
    return saturating_sub(now, entry.second.last_publish) >= config().fanout_ttl_ms;
  });

  for (auto& [topic, mesh] : router_.mesh) maintain_mesh(topic, mesh, now);
  for (auto& [topic, fanout] : fanout_) refill_fanout(fanout.peers, topic, now);
  if (config().d_lazy > 0) {
    for (const auto& [topic, subscribers] : topic_peers_) gossip(topic, subscribers);
  }
  mcache_.shift();

  for (auto& [id, peer] : peers_) {
    peer.ihaves_accepted = 0;
    peer.iwants_served = 0;
    peer.messages_rejected = 0;
    peer.sender.drive(router_, now);
  }
}

void GossipsubAgent::maintain_mesh(const std::string& topic, PeerSet& mesh, Millis now) {
  std::erase_if(mesh, [&](const PeerId& peer) {
    if (is_eligible(peers_.at(peer), topic, now)) return false;
    prune(peer, topic, now);
    return true;
  });
  if (mesh.size() < config().d_low) {
    for (const PeerId& peer : pick_to_fill(mesh, topic, now)) graft(peers_.at(peer), topic, mesh);
  } else if (mesh.size() > config().d_high) {
    const std::vector<PeerId> kept = pick({mesh.begin(), mesh.end()}, config().d);
    std::erase_if(
        mesh, [&](const PeerId& peer) { return !contains(kept, peer) && prune(peer, topic, now); });
  }
}

/// Tells a peer to leave our mesh and backs it off. False when its control buffer has no room.
bool GossipsubAgent::prune(const PeerId& peer, const std::string& topic, Millis now) {
  const Millis backoff = config().prune_backoff_ms;
  if (!peers_.at(peer).sender.queue_control(ControlItem::prune(topic, backoff))) return false;
  backoffs_.record(topic, peer, backoff, now);
  return true;
}

/// Advertises recent messages to some of the subscribers that did not get them from us.
void GossipsubAgent::gossip(const std::string& topic, const PeerSet& subscribers) {
  std::vector<std::string_view> ids = mcache_.gossip_ids(topic, config().mcache_gossip);
  if (ids.empty()) return;
  if (ids.size() > config().max_ihave_length) ids.resize(config().max_ihave_length);

  const Fanout* fanout = find_value(fanout_, topic);
  const PeerSet* served = fanout ? &fanout->peers : mesh(topic);
  std::vector<PeerId> candidates;
  for (const PeerId& peer : subscribers) {
    if (served && served->contains(peer)) continue;
    if (peers_.at(peer).sender.has_protocol()) candidates.push_back(peer);
  }
  for (const PeerId& peer : pick(std::move(candidates), config().d_lazy)) {
    PeerSender& sender = peers_.at(peer).sender;
    for (const std::string_view id : ids) sender.queue_control(ControlItem::ihave(topic, id));
  }
}

}  // namespace corvane::pubsub
