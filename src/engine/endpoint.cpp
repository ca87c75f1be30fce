#include "engine/endpoint.h"

#include <exception>
#include <utility>
#include <vector>

namespace corvane::engine {
namespace {

void disconnect_all(swarm::SwarmCore& swarm, Timestamp now) {
  const std::vector<PeerId> peers = swarm.state().connected_peers();
  if (peers.empty()) return;
  for (const PeerId& peer : peers) (void)swarm.disconnect(peer);
  // A circuit's farewell takes one step to reach its relay's connection and one to leave it.
  (void)swarm.poll(now);
  (void)swarm.poll(now);
}

}  // namespace

Endpoint::Endpoint(std::unique_ptr<Engine> engine, os::SharedPoll poll, os::PollSource& transports)
    : platform_(std::move(poll), transports), engine_(std::move(engine)) {}

Endpoint::~Endpoint() {
  try {
    disconnect_all(engine_->swarm(), now());
  } catch (const std::exception&) {
    // An engine with a broken invariant may throw again. Its sockets close all the same.
  }
}

}  // namespace corvane::engine
