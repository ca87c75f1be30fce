// The router's own subscriptions and publications, and how it chooses peers.
#include "services/pubsub/agent.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/endian.h"
#include "core/saturating.h"

namespace corvane::pubsub {
namespace {

auto too_large() {
  return fail(PublishErrorKind::TooLarge, "message exceeds the maximum RPC size");
}

Result<Bytes, PublishError> signed_frame(const Keypair& keypair, std::string_view topic,
                                         ByteSpan data, std::uint64_t seqno) {
  if (data.size() > kMaxRpcLen) return too_large();
  const auto message = RawMessage::build_signed(keypair, topic, data, seqno);
  if (!message) {
    return fail(PublishErrorKind::Signing, "signing the message failed: {}", message.error());
  }
  auto frame = encode_publish_frame(*message);
  if (!frame) return too_large();
  return std::move(*frame);
}

}  // namespace

GossipsubAgent::GossipsubAgent(const GossipsubConfig& config, Keypair keypair,
                               std::uint64_t first_seqno, std::uint64_t shuffle_seed)
    : router_{config},
      keypair_(std::move(keypair)),
      next_seqno_(first_seqno),
      rng_(shuffle_seed),
      mcache_(config.mcache_len, config.max_mcache_messages),
      seen_(config.seen_ttl_ms, config.max_seen_messages) {}

Result<bool, TopicError> GossipsubAgent::subscribe(std::string_view topic, Millis now) {
  if (const auto valid = validate_topic(topic); !valid) return fail(valid.error());
  const auto [entry, is_new] = router_.mesh.try_emplace(std::string(topic));
  if (!is_new) return false;

  // The peers that we already publish to come first. There are at most `d` of them.
  PeerSet chosen = take_value(fanout_, entry->first).value_or(Fanout()).peers;
  refill_fanout(chosen, topic, now);
  for (const PeerId& peer : chosen) graft(peers_.at(peer), topic, entry->second);
  announce_subscriptions(now);
  return true;
}

bool GossipsubAgent::unsubscribe(std::string_view topic, Millis now) {
  const auto mesh = take_value(router_.mesh, std::string(topic));
  if (!mesh) return false;
  for (const PeerId& peer : *mesh) {
    backoffs_.record(topic, peer, config().unsubscribe_backoff_ms, now);
    peers_.at(peer).sender.queue_control(
        ControlItem::prune(topic, config().unsubscribe_backoff_ms));
  }
  announce_subscriptions(now);
  return true;
}

void GossipsubAgent::announce_subscriptions(Millis now) {
  for (auto& [id, peer] : peers_) {
    peer.sender.subscriptions_changed();
    peer.sender.drive(router_, now);
  }
}

Result<void, PublishError> GossipsubAgent::publish(std::string_view topic, ByteSpan data,
                                                   Millis now) {
  arm_heartbeat(now);
  if (const auto valid = validate_topic(topic); !valid) {
    return fail(PublishErrorKind::Topic, "{}", valid.error());
  }
  const std::vector<PeerId> recipients = recipients_of(topic, now);
  const auto is_full = [&](const PeerId& peer) { return peers_.at(peer).sender.is_queue_full(); };
  if (std::ranges::any_of(recipients, is_full)) {
    return fail(PublishErrorKind::QueueFull, "a recipient's outbound queue is full");
  }
  auto frame = signed_frame(keypair_, topic, data, next_seqno_);
  if (!frame) return fail(std::move(frame.error()));

  std::array<std::uint8_t, sizeof next_seqno_> seqno;
  store_be(next_seqno_++, seqno);
  MessageId id = message_id(keypair_.peer_id(), seqno);
  seen_.insert(seen_message_id_from_wire(id, true), now);
  mcache_.put(std::move(id), *frame, {std::string(topic)});
  for (const PeerId& recipient : recipients) {
    PeerSender& sender = peers_.at(recipient).sender;
    sender.queue_frame(*frame);
    sender.drive(router_, now);
  }
  return {};
}

std::vector<PeerId> GossipsubAgent::recipients_of(std::string_view topic, Millis now) {
  if (const PeerSet* members = mesh(topic)) {
    if (members->empty()) return pick_to_fill({}, topic, now);
    return {members->begin(), members->end()};
  }
  Fanout& fanout = fanout_[std::string(topic)];
  if (saturating_sub(now, fanout.last_publish) >= config().fanout_ttl_ms) fanout.peers.clear();
  fanout.last_publish = now;
  refill_fanout(fanout.peers, topic, now);
  return {fanout.peers.begin(), fanout.peers.end()};
}

bool GossipsubAgent::is_eligible(const Peer& peer, std::string_view topic, Millis now) const {
  return peer.sender.has_protocol() && peer.topics.contains(topic) &&
         !backoffs_.is_backed_off(topic, peer.id, now);
}

/// Random eligible peers, as many as bring `members` up to `d`.
std::vector<PeerId> GossipsubAgent::pick_to_fill(const PeerSet& members, std::string_view topic,
                                                 Millis now) {
  const PeerSet* subscribers = find_value(topic_peers_, topic);
  if (!subscribers || members.size() >= config().d) return {};
  std::vector<PeerId> candidates;
  for (const PeerId& peer : *subscribers) {
    if (!members.contains(peer) && is_eligible(peers_.at(peer), topic, now)) {
      candidates.push_back(peer);
    }
  }
  return pick(std::move(candidates), config().d - members.size());
}

/// Replaces the peers that are no longer eligible, and fills the set up to `d`.
void GossipsubAgent::refill_fanout(PeerSet& peers, std::string_view topic, Millis now) {
  std::erase_if(peers, [&](const PeerId& id) { return !is_eligible(peers_.at(id), topic, now); });
  for (const PeerId& peer : pick_to_fill(peers, topic, now)) peers.insert(peer);
}

/// A Fisher-Yates shuffle of our own: that of `std::shuffle` differs between libraries.
std::vector<PeerId> GossipsubAgent::pick(std::vector<PeerId> candidates, std::uint64_t count) {
  for (std::size_t i = candidates.size(); i >= 2; --i) {
    std::swap(candidates[i - 1], candidates[rng_.next() % i]);
  }
  if (candidates.size() > count) candidates.resize(count);
  return candidates;
}

/// A peer joins only if it can be told.
void GossipsubAgent::graft(Peer& peer, std::string_view topic, PeerSet& mesh) {
  if (peer.sender.queue_control(ControlItem::graft(topic))) mesh.insert(peer.id);
}

}  // namespace corvane::pubsub
