// The part of the router's state that it lends to each peer's sender.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/deadline_index.h"
#include "identity/peer_id.h"
#include "services/pubsub/actions.h"
#include "services/pubsub/config.h"
#include "services/pubsub/events.h"

namespace corvane::pubsub {

using PeerSet = std::set<PeerId>;
using TopicSet = std::set<std::string, std::less<>>;
template <class Value>
using TopicMap = std::map<std::string, Value, std::less<>>;

struct RouterContext {
  void outbound_failure(const PeerId& peer, std::string reason) {
    events.push_back(GossipsubEvent::GossipsubOutboundFailure{peer, std::move(reason)});
  }
  void violation(const PeerId& peer, std::string reason) {
    events.push_back(GossipsubEvent::GossipsubProtocolViolation{peer, std::move(reason)});
  }

  GossipsubConfig config;
  TopicMap<PeerSet> mesh;                // its keys are our subscriptions; a mesh may be empty
  DeadlineIndex<PeerId> open_deadlines;  // the peers whose send stream is being established
  std::deque<GossipsubAction> actions;
  std::deque<GossipsubEvent> events;
  std::uint64_t next_token = 0;
};

}  // namespace corvane::pubsub
