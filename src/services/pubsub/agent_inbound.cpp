// What the router does with a peer's RPCs. Nothing here removes a peer or a stream, so the frame
// that the records borrow from stays valid throughout.
#include <algorithm>
#include <ranges>
#include <utility>

#include "core/format.h"
#include "core/saturating.h"
#include "services/pubsub/agent.h"

namespace corvane::pubsub {

// Applies each whole frame as soon as it is read, so the frames ahead of a bad one have already
// taken effect when this fails. An empty payload means that no whole frame is left, and the rest
// waits in `reader` for more data.
Result<void, std::string> GossipsubAgent::read_frames(Peer& peer, RpcReader& reader, ByteSpan data,
                                                      Millis now) {
  while (true) {
    auto payload = reader.next(data);
    if (!payload) return fail(std::move(payload.error()));
    if (!*payload) return {};
    const auto rpc = Rpc::decode(**payload);
    if (!rpc) return fail(fmt::format("malformed RPC: {}", rpc.error()));
    if (auto applied = apply(peer, *rpc, now); !applied) return applied;
  }
}

// The order matters. Subscriptions come first because a GRAFT is accepted only from a peer whose
// `topics` hold the topic, and both may arrive in one RPC. If they fail, no message or control
// entry of the RPC is looked at.
Result<void, std::string> GossipsubAgent::apply(Peer& peer, const Rpc& rpc, Millis now) {
  auto new_topics = apply_subscriptions(peer, rpc);
  if (!new_topics) return fail(std::move(new_topics.error()));

  for (const RawMessage& message : rpc.publish) {
    const auto received = receive(peer, message, now);
    // A rejected message neither stops the RPC nor resets the stream. The count goes on past the
    // limit and only the reports stop: of 300 rejections between two heartbeats, 256 are reported.
    if (!received && ++peer.messages_rejected <= kMaxRejectionReports) {
      router_.violation(peer.id, fmt::format("message rejected: {}", received.error()));
    }
  }
  if (rpc.control) {
    // Prunes follow grafts, so a peer that sends both for one topic ends up outside the mesh.
    for (const auto& graft : rpc.control->graft) apply(peer, graft, now);
    for (const auto& prune : rpc.control->prune) apply(peer, prune, now);
    for (const auto& ihave : rpc.control->ihave) apply(peer, ihave);
    for (const auto& iwant : rpc.control->iwant) apply(peer, iwant);
  }
  // A thin mesh does not wait for the heartbeat.
  for (const std::string_view topic : *new_topics) {
    // Looked up only after the control entries, which may have just put this peer into the mesh or
    // changed its size.
    PeerSet* mesh = find_value(router_.mesh, topic);
    if (mesh && mesh->size() < config().d_low && !mesh->contains(peer.id) &&
        is_eligible(peer, topic, now)) {
      graft(peer, topic, *mesh);
    }
  }
  peer.sender.drive(router_, now);
  return {};
}

/// Applies the net effect of the entries, all or nothing, and returns the topics that it added.
Result<std::vector<std::string_view>, std::string> GossipsubAgent::apply_subscriptions(
    Peer& peer, const Rpc& rpc) {
  // The last entry for a topic wins. If a peer without topic `a` sends subscribe and then
  // unsubscribe for it, the result is false, which matches `peer.topics`, so nothing changes and
  // no event is emitted.
  std::map<std::string_view, bool> last_word;
  bool skipped_invalid = false;
  for (const SubOpts& entry : rpc.subscriptions) {
    if (!entry.topic_id || !entry.subscribe) continue;
    if (validate_topic(*entry.topic_id)) {
      last_word[*entry.topic_id] = *entry.subscribe;
    } else {
      skipped_invalid = true;
    }
  }
  std::vector<std::string_view> added;
  std::vector<std::string_view> removed;
  for (const auto& [topic, subscribed] : last_word) {
    if (subscribed != peer.topics.contains(topic)) (subscribed ? added : removed).push_back(topic);
  }
  // Nothing has been changed yet, which is what makes a failure leave no trace. Adding before
  // subtracting keeps the unsigned sum from wrapping. With a bound of 10, a peer at 10 topics may
  // swap one for another in a single RPC.
  if (peer.topics.size() + added.size() - removed.size() > config().max_topics_per_peer) {
    return fail(std::string("subscription set exceeds the bound"));
  }

  if (skipped_invalid) {
    router_.violation(peer.id, "subscription entries with invalid topics skipped");
  }
  for (const std::string_view name : added) {
    const std::string& topic = *peer.topics.emplace(name).first;
    topic_peers_[topic].insert(peer.id);
    router_.events.push_back(GossipsubEvent::PeerSubscribed{peer.id, topic});
  }
  for (const std::string_view name : removed) {
    // `extract` takes the topic out of the set but keeps its string alive until the call returns,
    // so it can be passed by reference.
    forget_subscription(peer.id, peer.topics.extract(peer.topics.find(name)).value());
  }
  return added;
}

// Fails only for a message without a usable source or one that does not verify. Duplicates, our
// own messages and those for topics we are not subscribed to count as success, so they are not
// held against the sender.
Result<void, MessageVerifyError> GossipsubAgent::receive(const Peer& sender,
                                                         const RawMessage& message, Millis now) {
  const auto source = message.source_and_seqno();
  if (!source) return fail(source.error());
  const bool is_signed = message.signature.has_value();
  MessageId id = message_id(source->author, source->seqno);
  std::string seen_key = seen_message_id_from_wire(id, is_signed);

  // Most messages of a mesh are duplicates, and cost no signature check. Only a verified message
  // is marked seen, or a forgery could hide the genuine one.
  if (seen_.contains(seen_key)) return {};
  const auto verified = message.verify(config().allow_unsigned, config().require_pq_auth);
  if (!verified) return fail(verified.error());
  // Checked after the verification, so a message with a bad signature under our own id is still a
  // rejection.
  if (source->author == keypair_.peer_id()) return {};  // replayed after the seen cache forgot it

  std::set<std::string_view> subscribed;
  for (const std::string_view topic : message.topics) {
    if (router_.mesh.contains(topic)) subscribed.insert(topic);
  }
  // Returns before the message is marked seen, so a later copy can still be delivered once we have
  // subscribed.
  if (subscribed.empty()) return {};

  seen_.insert(std::move(seen_key), now);
  router_.events.push_back(GossipsubEvent::Message{
      .from = source->author,
      .topics = PackedTexts(message.topics),
      .data = Bytes::copy_of(message.data.value_or(ByteSpan())),
      .seqno = to_vec(source->seqno),
      .is_signed = is_signed,
  });
  // Without a frame the message is still delivered locally, but neither forwarded nor cached.
  // Forwarding has to come before `put`, which is handed the frame and the topics by move.
  if (auto frame = encode_publish_frame(message.wire)) {
    std::vector<std::string> topics(subscribed.begin(), subscribed.end());
    forward(*frame, topics, sender.id, source->author, now);
    mcache_.put(std::move(id), std::move(*frame), std::move(topics));
  }
  return {};
}

// `topics` must not be empty, and each one must have a mesh, since both are used unchecked.
// `receive` ensures this by keeping only topics found in `router_.mesh`.
void GossipsubAgent::forward(const Bytes& frame, const std::vector<std::string>& topics,
                             const PeerId& sender, const PeerId& author, Millis now) {
  const PeerSet* targets = mesh(topics.front());
  PeerSet merged;
  if (topics.size() > 1) {
    // `merge` moves elements out of its source, so it is given a copy; otherwise the real mesh
    // would lose its members. A peer that is in several of the meshes gets the frame once.
    for (const std::string& topic : topics) merged.merge(PeerSet(*mesh(topic)));
    targets = &merged;
  }
  for (const PeerId& target : *targets) {
    if (target == sender || target == author) continue;
    Peer& peer = peers_.at(target);
    if (queue_or_report(peer, frame)) peer.sender.drive(router_, now);
  }
}

// A full queue costs the peer this one frame and a report, not its place in the mesh.
bool GossipsubAgent::queue_or_report(Peer& peer, const Bytes& frame) {
  if (peer.sender.is_queue_full()) {
    router_.outbound_failure(peer.id, "outbound message dropped: queue is full");
    return false;
  }
  peer.sender.queue_frame(frame);
  return true;
}

void GossipsubAgent::apply(Peer& peer, const ControlGraft& graft, Millis now) {
  PeerSet* mesh = graft.topic_id ? find_value(router_.mesh, *graft.topic_id) : nullptr;
  if (!mesh || mesh->contains(peer.id)) return;
  const std::string_view topic = *graft.topic_id;
  // A refused GRAFT is answered with a PRUNE and starts a new backoff. As `record` keeps the later
  // expiry, grafting too early prolongs the wait: with a backoff of 60000 ms running from time 0,
  // a GRAFT at 20000 moves the end to 80000.
  if (peer.topics.contains(topic) && !backoffs_.is_backed_off(topic, peer.id, now) &&
      mesh->size() < config().d_high) {
    mesh->insert(peer.id);
    return;
  }
  backoffs_.record(topic, peer.id, config().prune_backoff_ms, now);
  peer.sender.queue_control(ControlItem::prune(topic, config().prune_backoff_ms));
}

void GossipsubAgent::apply(Peer& peer, const ControlPrune& prune, Millis now) {
  if (!prune.topic_id) return;
  const std::string_view topic = *prune.topic_id;
  if (PeerSet* mesh = find_value(router_.mesh, topic)) {
    mesh->erase(peer.id);
  } else if (!backoffs_.is_backed_off(topic, peer.id, now)) {
    return;  // or a peer could fill the table with topics of its choosing
  }
  // The peer asks in seconds. A request of 90 becomes 90000 ms, cut to `max_backoff_ms` if that is
  // less; a missing or zero value means our own default. Saturating keeps a huge request from
  // wrapping round to a short one.
  const Millis asked = saturating_mul(prune.backoff.value_or(0), 1000);
  const Millis backoff =
      asked == 0 ? config().prune_backoff_ms : std::min(asked, config().max_backoff_ms);
  backoffs_.record(topic, peer.id, backoff, now);
}

void GossipsubAgent::apply(Peer& peer, const ControlIHave& ihave) {
  if (!ihave.topic_id || !router_.mesh.contains(*ihave.topic_id)) return;
  if (peer.ihaves_accepted >= config().max_ihave_messages_per_heartbeat) return;
  ++peer.ihaves_accepted;

  // `take` expects a signed count, and a plain cast could turn a huge limit negative.
  const auto considered = saturating_cast<std::ptrdiff_t>(config().max_ihave_length);
  for (const std::string_view id : ihave.message_ids | std::views::take(considered)) {
    // This set is shared by all peers, so the limit holds for the whole router. An id that several
    // peers advertise is requested from the first one only, until the heartbeat clears the set.
    if (requested_ids_.size() >= config().max_iwant_ids_per_heartbeat) return;
    if (seen_.contains(seen_message_id_from_wire(id, true)) || !fits_in_iwant(id)) continue;
    if (requested_ids_.emplace(id).second) peer.sender.queue_control(ControlItem::iwant(id));
  }
}

void GossipsubAgent::apply(Peer& peer, const ControlIWant& iwant) {
  for (const std::string_view id : iwant.message_ids) {
    if (peer.iwants_served >= config().max_iwant_serves_per_heartbeat) return;
    const Bytes* frame = mcache_.find(id);
    // Only a frame that was really queued uses up the allowance; unknown ids and dropped frames do
    // not.
    if (frame && queue_or_report(peer, *frame)) ++peer.iwants_served;
  }
}

}  // namespace corvane::pubsub
