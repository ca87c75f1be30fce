// The gossipsub router, versions 1.0 and 1.1, without peer scoring, peer exchange or flood
// publishing. It does no I/O: connection events, calls and time go in; actions and events come out
// of two queues, which its driver drains after every call.
//
// Its choices follow from its seed and its inputs. What a peer can make it hold is bounded by
// `GossipsubConfig`. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/containers.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/split_mix64.h"
#include "core/time.h"
#include "identity/keypair.h"
#include "services/pubsub/backoffs.h"
#include "services/pubsub/errors.h"
#include "services/pubsub/message_cache.h"
#include "services/pubsub/peer_sender.h"
#include "services/pubsub/protocol.h"
#include "services/pubsub/router_context.h"
#include "services/pubsub/rpc.h"
#include "services/pubsub/rpc_reader.h"
#include "services/pubsub/seen_cache.h"
#include "swarm/swarm_event.h"

namespace corvane::pubsub {

class GossipsubAgent {
 public:
  /// Of one peer's rejected messages, only so many are reported per heartbeat. Two bytes make a
  /// message that fails, and its report is a hundred times as large.
  static constexpr std::uint64_t kMaxRejectionReports = 256;

  /// `config` must be valid. The two numbers are random: a restarted node must not reuse sequence
  /// numbers that its peers remember.
  GossipsubAgent(const GossipsubConfig& config, Keypair keypair, std::uint64_t first_seqno,
                 std::uint64_t shuffle_seed);

  /// Whether the subscription is new.
  Result<bool, TopicError> subscribe(std::string_view topic, Millis now);

  /// Whether there was a subscription.
  bool unsubscribe(std::string_view topic, Millis now);

  /// Queues the message for all its recipients or for none. Having none is not a failure: the
  /// message is still gossiped about. It is never reported back as a `Message`.
  Result<void, PublishError> publish(std::string_view topic, ByteSpan data, Millis now);

  /// Whether the event was about a stream of the router's, and so is nobody else's.
  bool handle_event(const swarm::SwarmEvent& event, Millis now);

  /// Runs what is due. The heartbeat starts with the first tick, event or publication.
  void handle_tick(Millis now);
  Deadline next_deadline() const;

  std::optional<GossipsubAction> poll_action() { return pop_front(router_.actions); }
  std::optional<GossipsubEvent> poll_event() { return pop_front(router_.events); }

  // The answers to actions. A failure is its text.
  void stream_open_result(const PeerId& peer, std::uint64_t token,
                          const Result<StreamKey, std::string>& result);
  void send_result(const PeerId& peer, StreamKey stream, std::uint64_t token,
                   const Result<void, std::string>& result, Millis now);
  /// The remainder is sent again after the stream's `StreamWritable`.
  void send_full(const PeerId& peer, StreamKey stream, std::uint64_t token, Bytes remainder);

  /// Null without a subscription.
  const PeerSet* mesh(std::string_view topic) const { return find_value(router_.mesh, topic); }

 private:
  enum class StreamRole : std::uint8_t { Outbound, Inbound, Rejected };

  struct Stream {
    StreamRole role;
    std::optional<RpcReader> reader;  // while an inbound stream can bring more
  };

  struct Peer {
    PeerId id;
    PeerSender sender;
    TopicSet topics;
    std::map<StreamKey, Stream> streams;
    std::uint64_t ihaves_accepted = 0;  // since the last heartbeat
    std::uint64_t iwants_served = 0;
    std::uint64_t messages_rejected = 0;
  };

  struct Fanout {
    PeerSet peers;
    Millis last_publish = 0;
  };

  const GossipsubConfig& config() const { return router_.config; }

  // Subscriptions, publishing and the choice of peers: agent.cpp
  void announce_subscriptions(Millis now);
  std::vector<PeerId> recipients_of(std::string_view topic, Millis now);
  bool is_eligible(const Peer& peer, std::string_view topic, Millis now) const;
  std::vector<PeerId> pick_to_fill(const PeerSet& members, std::string_view topic, Millis now);
  void refill_fanout(PeerSet& peers, std::string_view topic, Millis now);
  std::vector<PeerId> pick(std::vector<PeerId> candidates, std::uint64_t count);
  void graft(Peer& peer, std::string_view topic, PeerSet& mesh);

  // Connections and streams: agent_streams.cpp
  Peer& ensure_peer(const PeerId& id);
  void on_peer_ready(const swarm::SwarmEvent::PeerReady& event, Millis now);
  void remove_peer(const PeerId& id, ConnectionId ended, std::string_view reason);
  void forget_subscription(const PeerId& peer, const std::string& topic);
  void accept_inbound(Peer& peer, StreamKey key);
  bool on_stream_event(const swarm::SwarmEvent& event, Peer& peer, StreamKey key, Millis now);
  void on_data(Peer& peer, StreamKey key, Stream& stream, ByteSpan data, Millis now);
  void on_remote_write_closed(Peer& peer, StreamKey key, Stream& stream);
  void violation_reset(Peer& peer, StreamKey key, std::string reason);
  void acknowledge(StreamKey key, std::uint64_t bytes);

  // Inbound RPCs: agent_inbound.cpp. A failure is the reason to reset the stream.
  Result<void, std::string> read_frames(Peer& peer, RpcReader& reader, ByteSpan data, Millis now);
  Result<void, std::string> apply(Peer& peer, const Rpc& rpc, Millis now);
  Result<std::vector<std::string_view>, std::string> apply_subscriptions(Peer& peer,
                                                                         const Rpc& rpc);
  Result<void, MessageVerifyError> receive(const Peer& sender, const RawMessage& message,
                                           Millis now);
  void forward(const Bytes& frame, const std::vector<std::string>& topics, const PeerId& sender,
               const PeerId& author, Millis now);
  bool queue_or_report(Peer& peer, const Bytes& frame);
  void apply(Peer& peer, const ControlGraft& graft, Millis now);
  void apply(Peer& peer, const ControlPrune& prune, Millis now);
  void apply(Peer& peer, const ControlIHave& ihave);
  void apply(Peer& peer, const ControlIWant& iwant);

  // Timers: agent_heartbeat.cpp
  void arm_heartbeat(Millis now);
  void expire_opens(Millis now);
  void heartbeat(Millis now);
  void maintain_mesh(const std::string& topic, PeerSet& mesh, Millis now);
  bool prune(const PeerId& peer, const std::string& topic, Millis now);
  void gossip(const std::string& topic, const PeerSet& subscribers);

  RouterContext router_;
  Keypair keypair_;
  std::uint64_t next_seqno_;
  SplitMix64 rng_;
  Deadline heartbeat_due_;

  std::map<PeerId, Peer> peers_;   // includes every member of a mesh, a fanout or `topic_peers_`
  TopicMap<PeerSet> topic_peers_;  // each topic's subscribers; no set is empty
  TopicMap<Fanout> fanout_;        // topics that we publish to without subscribing
  Backoffs backoffs_;
  MessageCache mcache_;
  SeenCache seen_;
  std::set<MessageId, std::less<>> requested_ids_;  // since the last heartbeat
};

}  // namespace corvane::pubsub
