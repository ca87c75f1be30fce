// Connects the gossipsub router to the connection manager: feeds it events, carries out its
// actions and keeps its events until they are taken. Used by one thread at a time.
#pragma once

#include <deque>
#include <optional>

#include "core/containers.h"
#include "core/time.h"
#include "services/pubsub/agent.h"
#include "swarm/swarm_core.h"

namespace corvane::engine {

class GossipsubDriver {
 public:
  /// `swarm` must outlive the driver, and serve `pubsub::kMeshsubV11` and `pubsub::kMeshsubV10`.
  GossipsubDriver(pubsub::GossipsubAgent agent, swarm::SwarmCore& swarm);

  /// After a call that changes the router, call `pump`.
  pubsub::GossipsubAgent& agent() { return agent_; }

  /// Whether the router consumed the event.
  bool ingest(const swarm::SwarmEvent& event, Millis now);

  /// Carries out the router's actions, and those that follow from them. Their failures go back to
  /// the router.
  void pump(Millis now);

  /// Runs the router's timers if one is due.
  void tick(Millis now);

  /// At once while events wait.
  Deadline next_deadline() const { return events_.empty() ? agent_.next_deadline() : 0; }

  std::optional<pubsub::GossipsubEvent> poll_event() { return pop_front(events_); }

  /// The waiting events, for discovery to take its topic's out of.
  std::deque<pubsub::GossipsubEvent>& events() { return events_; }

 private:
  void perform(pubsub::GossipsubAction action, Millis now);
  void open_stream(const pubsub::GossipsubAction::OpenStream& action);
  void send_frame(pubsub::GossipsubAction::SendFrame action, Millis now);

  pubsub::GossipsubAgent agent_;
  swarm::SwarmCore& swarm_;
  std::deque<pubsub::GossipsubEvent> events_;
};

}  // namespace corvane::engine
