// Beacons and multicast DNS, each feeding the address book.
#include "fuzz/messages.h"
#include "protocol/dns/service.h"
#include "services/discovery/beacon.h"
#include "services/discovery/beacon_agent.h"
#include "services/discovery/peer_discovery_agent.h"
#include "services/mdns/mdns_agent.h"

namespace corvane::fuzz {
namespace {

using namespace discovery;

// Three remote keys against room for two peers, so a short input can overflow the book.
constexpr BookConfig kSmallBook{
    .max_known_peers = 2, .max_addrs_per_peer = 2, .dial_tie_break = false};

/// The first is this node's.
const Keypair& key_of(std::uint8_t number) {
  static const Keypair keys[] = {test::ed25519_key(1), test::ed25519_key(2), test::ed25519_key(3),
                                 test::hybrid_key(4)};
  // Maps any byte of an input to a key: 5 gives the second one, as 5 % 4 = 1.
  return keys[number % 4];
}

/// Runs the book's timers, lets its dials fail or succeed, and checks its bounds.
void service(PeerDiscoveryAgent& book, bool dials_fail, Millis now) {
  book.handle_tick(now);
  // No deadline counts as kMaxU64 and passes. One at or before `now` would mean that the tick left
  // due work behind.
  require(book.next_deadline().value_or(kMaxU64) > now, "a tick leaves nothing due");
  // Each dial is answered before the next poll, so actions that follow from the answer are drained
  // by this same loop.
  while (const auto action = book.poll_action()) {
    const auto* dial = action->as<DiscoveryAction::Dial>();
    if (dial && dials_fail) book.dial_failed(dial->peer, "refused", now);
    if (dial && !dials_fail) book.dial_succeeded(dial->peer);
  }
  while (book.poll_event()) continue;
  const std::vector<KnownPeer> peers = book.known_peers();
  require(peers.size() <= kSmallBook.max_known_peers, "the book is bounded");
  for (const KnownPeer& peer : peers) {
    require(peer.addrs.size() <= kSmallBook.max_addrs_per_peer, "an entry is bounded");
    require(peer.peer != key_of(0).peer_id(), "a node does not discover itself");
  }
}

/// Each step is a beacon, published by its subject after its amount of time.
bool run_beacon(ByteSpan input) {
  const auto agent = BeaconAgent::create(key_of(0).public_key(), {}).value();
  auto book = PeerDiscoveryAgent::create(key_of(0).peer_id(), kSmallBook).value();
  Millis now = 0;
  for (const Step& step : steps_of(input)) {
    // The clock moves before the beacon arrives, whereas `run_mdns` moves it after the packet.
    now += step.amount();
    if (const auto beacon = Beacon::decode(step.data)) {
      require(beacon->encode().size() == beacon->encoded_len(), "a beacon knows its length");
    }
    // Data that did not decode above is handed over too. A subject of 0, 4 and so on makes this
    // node the publisher, and `service` checks that the book does not list it.
    const auto event = agent.handle_beacon(key_of(step.subject).peer_id(), step.data, true);
    if (const auto* found = event ? event->as<BeaconEvent::Discovered>() : nullptr) {
      book.observe_beacon(found->peer, found->addrs, now);
    }
    service(book, step.code & 1, now);
  }
  // Tells whether the book knows a peer at the end, not whether one was found on the way.
  return !book.known_peers().empty();
}

Seeds beacon_seeds() {
  Script script;
  for (const std::uint8_t number : {1, 2, 3}) {
    auto agent = BeaconAgent::create(key_of(number).public_key(), {}).value();
    const Multiaddr relay = public_addr().with(Protocol::P2p{PeerId()});
    // The addresses must be set before the tick, whose output becomes the seed's beacon.
    agent.set_local_addrs(std::array{public_addr(), relay.with(Protocol::P2pCircuit{})}, 0);
    script.add(number, number, 20, agent.handle_tick(0).value());
  }
  return {script};
}

constexpr mdns::InterfaceId kLan{1};
constexpr mdns::MdnsConfig kMdnsConfig{120'000, 60'000, 1400, 16, 3'600'000, true};

mdns::MdnsAgent mdns_agent(std::uint8_t number) {
  static const std::array addrs{test::multiaddr("/ip4/0.0.0.0/tcp/4001"), public_addr()};
  // Fixed bytes in place of random ones let a run be repeated exactly. The number in front makes
  // them differ between agents.
  const std::array<std::uint8_t, 32> random{number, 1};
  auto agent = mdns::MdnsAgent::create(key_of(number).peer_id(), kMdnsConfig, random).value();
  agent.set_interfaces({{kLan, 2, os::IpFamily::V4, {{Ipv4Address{{192, 168, 1, 7}}, 24}}}}, 0);
  agent.set_local_addrs(addrs, 0);
  return agent;
}

/// From the multicast DNS port, or from that of a one-shot resolver.
os::SocketAddress neighbour(bool one_shot) {
  // Multicast DNS treats a query from another source port as that of a simple resolver and answers
  // it differently, so both cases are needed.
  return {Ipv4Address{{192, 168, 1, 9}}, one_shot ? std::uint16_t{4000} : mdns::kMdnsPort};
}

/// Each step is a packet, followed by its amount of time.
bool run_mdns(ByteSpan input) {
  mdns::MdnsAgent agent = mdns_agent(0);
  auto book = PeerDiscoveryAgent::create(key_of(0).peer_id(), kSmallBook).value();
  Millis now = 0;
  for (const Step& step : steps_of(input)) {
    agent.handle_packet(kLan, neighbour(step.subject & 1), step.data, now);
    // Drained before the clock moves, so the book learns of a peer at the time its packet came.
    while (const auto event = agent.poll_event()) {
      if (const auto* found = event->as<mdns::MdnsEvent::Discovered>()) {
        book.observe_mdns(found->peer, found->addrs, now);
      }
    }
    // The sum is stored before the call, so the agent's tick and the book's `service` below see
    // the same later time.
    agent.handle_tick(now += step.amount());
    while (const auto action = agent.poll_action()) {
      require(action->packet.size() <= kMdnsConfig.max_packet_size, "packets keep to their size");
      require(dns::DnsMessage::decode(action->packet).has_value(), "what is sent is valid DNS");
    }
    service(book, step.code & 1, now);
  }
  return !book.known_peers().empty();
}

Seeds mdns_seeds() {
  // Subject 0 queries from the multicast port and subject 1, being odd, from port 4000.
  Script script = Script().add(0, 0, 20, dns::encode_query()).add(0, 1, 0, dns::encode_query());
  const dns::DnsMessage enumeration{.questions = {{std::string(dns::kServiceEnumerationName)}}};
  script.add(0, 0, 20, dns::encode_message(enumeration).value());
  // Number 1 is an Ed25519 key and number 3 the hybrid one, so the answers carry both kinds of
  // peer.
  for (const std::uint8_t number : {1, 3}) {
    mdns::MdnsAgent other = mdns_agent(number);
    // The query gives the agent something to answer. The tick at 500 comes before the polling, so
    // that answers held back for a while can be collected too.
    other.handle_packet(kLan, neighbour(false), dns::encode_query(), 0);
    other.handle_tick(500);
    while (const auto action = other.poll_action()) script.add(0, 0, 10, action->packet);
  }
  return {script};
}

}  // namespace

// `extern` matters here: a constant at namespace scope otherwise has internal linkage, and other
// source files could not link to it.
extern const Target kBeacon{run_beacon, beacon_seeds};
extern const Target kMdns{run_mdns, mdns_seeds};

}  // namespace corvane::fuzz
