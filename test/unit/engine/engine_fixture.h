// Engines on an in-memory network and a hand-moved clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/names.h"
#include "support/identities.h"
#include "support/manual_clock.h"
#include "support/memory_transport.h"
#include "swarm/swarm_core.h"

namespace corvane::test {

inline constexpr std::string_view kAuto = "/test/auto";
inline constexpr std::string_view kManual = "/test/manual";

/// Every name is pending until the test puts its answer into `answers`.
struct ScriptedNames final : engine::Expander {
  engine::Expansion expand(const PeerAddr& target) override;
  engine::NameAnswers take_answers() override { return std::exchange(answers, {}); }

  engine::NameAnswers answers;
};

/// For `ed25519_key(number)`, serving `kAuto` and `kManual`, and listening.
swarm::SwarmCore listening_swarm(std::uint8_t number, std::unique_ptr<Transport> transport);

/// For the same key, at 10.0.0.<number>.
std::unique_ptr<MemoryTransport> memory_transport(MemoryNetwork& network, std::uint8_t number,
                                                  MemoryOptions options = {});

/// For the same key, with the default settings.
void install_gossipsub(engine::Engine& engine, std::uint8_t number);

struct EngineNode {
  /// `transport` is `outermost` or a part of it.
  EngineNode(std::uint8_t number, MemoryTransport& transport, std::unique_ptr<Transport> outermost,
             std::uint64_t write_budget);

  /// Takes every queued event, as the host would.
  std::vector<engine::EndpointEvent> take();

  const PeerId& peer() const { return engine.swarm().local_peer(); }

  MemoryTransport& transport;
  engine::Engine engine;
  ScriptedNames names;
};

template <class Kind, class Event>
std::vector<Kind> only(const std::vector<Event>& events) {
  std::vector<Kind> found;
  for (const Event& event : events) {
    if (const Kind* kind = event.template as<Kind>()) found.push_back(*kind);
  }
  return found;
}

/// Whether the events are of exactly these kinds, in this order.
template <class... Kinds>
testing::AssertionResult are(const std::vector<engine::EndpointEvent>& events) {
  std::size_t next = 0;
  if (events.size() == sizeof...(Kinds) && (events[next++].is<Kinds>() && ...)) {
    return testing::AssertionSuccess();
  }
  auto failure = testing::AssertionFailure() << "the kinds are number";
  for (const auto& event : events) failure << ' ' << event.index();
  return failure;
}

/// The data of the `StreamData` events, joined.
std::string received(const std::vector<engine::EndpointEvent>& events);

/// No stretch of it repeats soon, so a lost or swapped piece shows.
std::string pattern(std::size_t length);

class EngineTest : public testing::Test {
 protected:
  EngineNode& add_node(MemoryOptions options = {},
                       std::uint64_t write_budget = engine::kDefaultWriteBudget);

  /// Runs turns on all nodes until nothing moves. Their events stay queued.
  void run();

  /// Connects the two and drops the events of that.
  void connect(EngineNode& from, EngineNode& to);

  /// The stream as `from` and as `to` know it. Takes the events of both.
  std::pair<StreamKey, StreamKey> open(EngineNode& from, EngineNode& to, std::string_view protocol);

  ManualClock clock;
  MemoryNetwork network;
  std::vector<std::unique_ptr<EngineNode>> nodes;
};

}  // namespace corvane::test
