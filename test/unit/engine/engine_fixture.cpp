/*
 * Builds engine nodes on one shared in-memory network and moves them forward by hand. A node's
 * number decides its key, its address and its random seed, so a run can be repeated exactly.
 * add_node() wires transport, swarm and engine together, and run() gives all nodes turns until
 * none has work due at once. connect() and open() build on run() and take the setup events, so a
 * test starts with those out of the way.
 */
#include "unit/engine/engine_fixture.h"

#include <algorithm>

#include "engine/gossipsub_driver.h"
#include "support/seeded_entropy.h"
#include "swarm/swarm_builder.h"

namespace corvane::test {

using engine::EndpointEvent;
using engine::Expansion;

// A malformed name is Invalid, a valid name is Pending until the test supplies an answer, and an
// address without a name is Ready as it stands.
Expansion ScriptedNames::expand(const PeerAddr& target) {
  const auto host = engine::name_of(target.transport_addr());
  if (!host) return Expansion::Invalid{host.error()};
  if (*host) return Expansion::Pending{};
  return Expansion::Ready{{target}};
}

swarm::SwarmCore listening_swarm(std::uint8_t number, std::unique_ptr<Transport> transport) {
  swarm::SwarmBuilder builder(ed25519_key(number));
  builder.protocol(kAuto).protocol(kManual);
  auto core =
      builder.build_core(std::move(transport), std::make_shared<SeededEntropy>(number)).value();
  // Listens on the addresses the transport was made with, so the transport has to be complete
  // before it is passed in.
  core.listen_on_bound_addrs().value();
  return core;
}

std::unique_ptr<MemoryTransport> memory_transport(MemoryNetwork& network, std::uint8_t number,
                                                  MemoryOptions options) {
  return std::make_unique<MemoryTransport>(
      network, ed25519_key(number).peer_id(),
      std::vector{multiaddr(fmt::format("/ip4/10.0.0.{}/tcp/1", number))}, options);
}

void install_gossipsub(engine::Engine& engine, std::uint8_t number) {
  // listening_swarm() registers only the two test protocols, so the swarm has to be told of this
  // one before the driver uses it.
  engine.swarm().state().add_protocol(pubsub::kMeshsubV11).value();
  engine.install(std::make_unique<engine::GossipsubDriver>(
      pubsub::GossipsubAgent({}, ed25519_key(number), 1, 1), engine.swarm()));
}

// The engine takes ownership of `outermost`, while `transport` is a plain reference into it that
// lives as long as the engine keeps the swarm.
EngineNode::EngineNode(std::uint8_t number, MemoryTransport& transport,
                       std::unique_ptr<Transport> outermost, std::uint64_t write_budget)
    : transport(transport),
      engine(listening_swarm(number, std::move(outermost)), {.write_budget = write_budget}) {
  engine.add_manual_ack_protocol(kManual).value();
}

std::vector<EndpointEvent> EngineNode::take() {
  std::vector<EndpointEvent> events;
  while (auto event = engine.pop_event()) events.push_back(std::move(*event));
  return events;
}

std::string received(const std::vector<EndpointEvent>& events) {
  std::string text;
  for (const auto& event : only<EndpointEvent::StreamData>(events)) {
    text += as_text(event.data.span());
  }
  return text;
}

std::string pattern(std::size_t length) {
  // The length is also the seed: equal lengths give equal text, but a shorter pattern need not be
  // a prefix of a longer one.
  return std::string(as_text(SeededEntropy(length).bytes(length)));
}

EngineNode& EngineTest::add_node(MemoryOptions options, std::uint64_t write_budget) {
  // Numbers start at 1, so the first node is at 10.0.0.1. The narrow type allows 255 nodes before
  // they wrap.
  const auto number = static_cast<std::uint8_t>(nodes.size() + 1);
  auto owned = memory_transport(network, number, options);
  // Taken before the pointer is moved away. The object itself stays put, so the reference remains
  // valid.
  MemoryTransport& transport = *owned;
  // nodes holds pointers, so references returned earlier survive when the vector grows.
  return *nodes.emplace_back(
      std::make_unique<EngineNode>(number, transport, std::move(owned), write_budget));
}

void EngineTest::run() {
  // A deadline of 0 means work that is due now. Later timers don't count, since the clock stands
  // still during a run.
  const auto has_work = [](const auto& node) { return node->engine.swarm().next_deadline() == 0; };
  do {
    // Everyone gets a turn before the check, so what the last node sends to the first is picked up
    // in the next round.
    for (const auto& node : nodes) node->engine.drive(clock.now(), node->names).value();
  } while (std::ranges::any_of(nodes, has_work));
}

void EngineTest::connect(EngineNode& from, EngineNode& to) {
  from.engine.connect({to.peer(), {to.transport.peer_addr()}}, from.names, clock.now());
  run();
  EXPECT_EQ(only<EndpointEvent::PeerReady>(from.take()).size(), 1u);
  to.take();
}

std::pair<StreamKey, StreamKey> EngineTest::open(EngineNode& from, EngineNode& to,
                                                 std::string_view protocol) {
  const StreamKey near = from.engine.open_stream(to.peer(), protocol).value();
  run();
  from.take();
  // The two sides have their own keys for the same stream, so the far one is read from the event.
  // at(0) throws if the stream never became ready there.
  const auto far = only<EndpointEvent::StreamReady>(to.take()).at(0);
  return {near, {far.connection, far.stream}};
}

}  // namespace corvane::test
