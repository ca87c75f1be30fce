// Whole endpoints on loopback sockets.
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/endpoint_builder.h"
#include "unit/engine/engine_fixture.h"

namespace corvane::engine {
namespace {

using Event = EndpointEvent;
using testing::UnorderedElementsAreArray;

// Port 0 lets the system choose a free port, so the real address has to be read back with
// address_of() after binding.
constexpr std::string_view kTcp = "/ip4/127.0.0.1/tcp/0";
constexpr std::string_view kQuic = "/ip4/127.0.0.1/udp/0/quic-v1";
// Real time, unlike the hand-moved clock of the engine tests. It is the upper limit for a wait
// that fails, not a delay that a passing test pays.
constexpr Millis kPatienceMs = 20'000;

// Binds to one address and throws if the address or the bind is refused. The caller owns the
// endpoint, and destroying it ends its connections.
std::unique_ptr<Endpoint> bind(std::string_view address, Capabilities capabilities = {}) {
  EndpointBuilder builder;
  builder.protocol(test::kAuto);
  builder.capabilities = std::move(capabilities);
  builder.listen_on_multiaddr(test::multiaddr(address)).value();
  return std::move(builder).bind().value();
}

PeerAddr address_of(const Endpoint& endpoint) {
  const swarm::SwarmCore& swarm = endpoint.engine().swarm();
  return swarm.local_peer_addr(swarm.listen_addrs().at(0)).value();
}

PeerAddr by_name(const PeerAddr& addr) {
  Multiaddr named{Protocol::Dns4{"localhost"}};
  for (const Protocol& part : addr.transport_addr().components().subspan(1)) named.push(part);
  return PeerAddr::create(named, addr.peer_id()).value();
}

/// The events up to and including the first `Kind`. Throws when none comes.
template <class Kind>
std::vector<Event> events_until(Endpoint& endpoint) {
  // Fixed once, so the limit covers the whole search. A steady flow of other events can't extend
  // it.
  const Millis deadline = endpoint.now().monotonic_ms + kPatienceMs;
  std::vector<Event> events;
  // The emptiness test must come first, since back() on an empty vector is undefined.
  while (events.empty() || !events.back().is<Kind>()) {
    WaitOutcome outcome = endpoint.wait(deadline);
    auto* event = outcome.as<WaitOutcome::Event>();
    if (!event) {
      std::string seen;
      // Kinds are shown by their index in the event variant, in order of arrival.
      for (const Event& other : events) seen += ' ' + std::to_string(other.index());
      throw std::runtime_error("the awaited event never came; the kinds that did:" + seen);
    }
    events.push_back(std::move(event->event));
  }
  return events;
}

// Events that came before the wanted one are dropped, so use events_until() when they matter.
template <class Kind>
Kind wait_for(Endpoint& endpoint) {
  return std::get<Kind>(events_until<Kind>(endpoint).back());
}

/// Runs `endpoint` on a thread of its own until its peer has gone.
std::future<std::vector<Event>> serve(Endpoint& endpoint) {
  // Without the async policy the call could be deferred until get(), and the server would not run
  // while the client waits for it. The future's destructor waits for the thread, so declare it
  // after the endpoint: it is then destroyed first. An exception from events_until() surfaces in
  // get().
  return std::async(std::launch::async, events_until<Event::ConnectionClosed>, std::ref(endpoint));
}

Event::PeerReady connect(Endpoint& endpoint, const PeerAddr& addr) {
  endpoint.engine().connect({addr.peer_id(), {addr}}, endpoint.resolver(), endpoint.now());
  return wait_for<Event::PeerReady>(endpoint);
}

class EndpointTest : public testing::TestWithParam<std::string_view> {};

INSTANTIATE_TEST_SUITE_P(, EndpointTest, testing::Values(kTcp, kQuic),
                         [](const auto& info) { return info.param == kTcp ? "Tcp" : "Quic"; });

TEST_P(EndpointTest, ConnectsByNameAndDeliversQueuedWritesWhileClosing) {
  const auto server = bind(GetParam());
  const PeerAddr addr = by_name(address_of(*server));
  // The address is read before this line, because from here on the other thread drives the server.
  auto served = serve(*server);
  const auto client = bind(GetParam());
  connect(*client, addr);
  const StreamKey stream = client->engine().open_stream(addr.peer_id(), test::kAuto).value();
  wait_for<Event::StreamReady>(*client);

  const std::string text = test::pattern(6 << 20);
  ASSERT_TRUE(client->engine().send_stream(stream, Bytes::copy_of(text)));
  // If the 6 MiB had already left the queue, closing would have nothing to drain and the test
  // would prove nothing.
  ASSERT_TRUE(client->engine().writes().is_pending(stream));
  EXPECT_EQ(client->close_within(kPatienceMs).outcome, CloseOutcome::Drained);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both 6 MiB strings.
  EXPECT_TRUE(test::received(served.get()) == text);
}

TEST_P(EndpointTest, SaysGoodbyeWhenItIsDestroyed) {
  const auto server = bind(GetParam());
  const PeerAddr addr = address_of(*server);
  auto served = serve(*server);
  // The client is a temporary that lives until the end of this statement, so it is destroyed right
  // after the connection is ready.
  connect(*bind(GetParam()), addr);
  const auto closed = std::get<Event::ConnectionClosed>(served.get().back());
  EXPECT_EQ(closed.reason, ConnectionCloseReason(ConnectionCloseReason::Remote{0}));
}

TEST(Endpoint, AnotherThreadInterruptsItsWait) {
  const auto endpoint = bind(kTcp);
  const std::jthread other([handle = endpoint->wait_handle()] { handle.interrupt(); });
  // There is no deadline, so the interrupt has to end the wait. It may come before the wait begins
  // and must count then too.
  EXPECT_TRUE(endpoint->wait(std::nullopt).is<WaitOutcome::Woken>());
}

TEST(Endpoint, AdvertisesTheProtocolsOfItsServices) {
  // Nothing listens there.
  const PeerAddr helper = test::peer_addr("/ip4/127.0.0.1/tcp/1", test::numbered_peer(1));
  const std::string stop = "/libp2p/circuit/relay/0.2.0/stop";
  // Each case pairs a set of capabilities with the protocols it adds. Discovery brings the
  // gossipsub ones along, and force_relay takes /libp2p/dcutr away.
  const std::pair<Capabilities, std::vector<std::string>> cases[] = {
      {{}, {}},
      {{.gossipsub = pubsub::GossipsubConfig{}}, {"/meshsub/1.1.0", "/meshsub/1.0.0"}},
      {{.discovery = discovery::BeaconConfig{}}, {"/meshsub/1.1.0", "/meshsub/1.0.0"}},
      {{.autonat_servers = {helper}}, {"/libp2p/autonat/1.0.0"}},
      {{.relays = {helper}}, {stop, "/libp2p/dcutr"}},
      {{.relays = {helper}, .nat = nat::NatConfig{.force_relay = true}}, {stop}},
  };
  // Taken by value, so the shared protocols can be appended to a copy of the const table.
  for (auto [capabilities, protocols] : cases) {
    const auto server = bind(kTcp, capabilities);
    const PeerAddr addr = address_of(*server);
    auto served = serve(*server);
    protocols.insert(protocols.end(), {"/ipfs/id/1.0.0", "/ipfs/ping/1.0.0", "/test/auto"});
    // The temporary client goes away after this statement. That closes the connection, lets the
    // server's thread finish, and lets the future's destructor return at the end of the round.
    EXPECT_THAT(connect(*bind(kTcp), addr).protocols, UnorderedElementsAreArray(protocols));
  }
}

TEST(Endpoint, ARelayThatCannotBeReachedEndsTheAttemptWithItsReason) {
  const PeerAddr relay = by_name(test::peer_addr("/ip4/127.0.0.1/tcp/1", test::numbered_peer(1)));
  const auto endpoint = bind(kTcp, {.relays = {relay}});
  // The target comes with no address of its own, which is why the expected text has nothing
  // between the first colon and the semicolon.
  endpoint->engine().connect({test::numbered_peer(2)}, endpoint->resolver(), endpoint->now());
  const auto outcome = wait_for<Event::ConnectSettled>(*endpoint).outcome;
  EXPECT_THAT(to_string(std::get<ConnectOutcome::Failed>(outcome).failure),
              testing::StartsWith(fmt::format("every route failed: ; relay {}: ", relay)));
}

}  // namespace
}  // namespace corvane::engine
