// A NAT agent on a fake connection manager. Time moves only from one `next_deadline` to the next,
// so a timer that the agent fails to announce never fires.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame.h"
#include "fake_swarm.h"
#include "services/nat/agent.h"
#include "support/hex.h"
#include "support/identities.h"

namespace corvane::nat {

using swarm::SwarmEvent;
using test::from_hex;
using test::multiaddr;
using test::numbered_peer;
using test::peer_addr;

// Puts the length prefix before the encoded message, the form in which the agent expects it on a
// stream.
template <class Message>
ByteVec framed(const Message& message) {
  return encode_frame(message.encode());
}

inline ByteVec dcutr_connect(std::initializer_list<const char*> addrs) {
  dcutr::HolePunch message;
  for (const char* addr : addrs) message.obs_addrs.push_back(multiaddr(addr).to_bytes());
  return framed(message);
}

inline ByteVec dcutr_sync() { return framed(dcutr::HolePunch{dcutr::HolePunchType::Sync}); }

// Plays everything around the agent: connections, streams and the clock. A helper first changes
// the fake swarm and then delivers the matching event, so an agent that asks the swarm during the
// event finds the new state. `start` must come before any helper that delivers an event or moves
// time.
class AgentTest : public testing::Test {
 protected:
  static constexpr std::uint64_t kUnixStart = 1'700'000'000;

  // Builds the agent from the config as it is now, so later changes to the config need another
  // `start`. That replaces the agent alone: the swarm, the clock and events already collected
  // stay.
  void start() { agent.emplace(numbered_peer(0), config); }
  // Pairs wall-clock seconds with the running milliseconds: at 2'500 ms this is {1'700'000'002,
  // 2'500}.
  Timestamp time() const { return {kUnixStart + now / 1000, now}; }

  void advance(Millis duration) {
    const Millis end = now + duration;
    for (Deadline due; (due = agent->next_deadline()) && *due <= end;) {
      // A deadline that is already past is served at the current time, so the clock never goes
      // back.
      now = std::max(now, *due);
      agent->handle_tick(swarm, time());
      // Without this check, an agent that leaves its deadline unchanged would keep the loop
      // running forever.
      ASSERT_GT(agent->next_deadline().value_or(kMaxU64), now) << "a tick left a deadline due";
    }
    now = end;
  }

  bool deliver(const SwarmEvent& event) { return agent->handle(swarm, event, time()); }

  // --- Connections ---

  /// Makes `connection` the peer's, in place of any other.
  void establish(const PeerId& peer, ConnectionId connection, bool dialled = true) {
    const auto old = swarm.connection(peer);
    // Overwrites the whole entry, so the protocols of the earlier connection are gone and the peer
    // has to be identified again.
    swarm.peers[peer] = {connection};
    if (old) {
      deliver(SwarmEvent::ConnectionReplaced{peer, *old, connection, {}, {}, dialled});
    } else {
      deliver(SwarmEvent::ConnectionEstablished{peer, connection, dialled});
    }
  }

  void identify(const PeerId& peer, std::vector<std::string> protocols = all_protocols()) {
    swarm.peers.at(peer).protocols = protocols;
    deliver(SwarmEvent::PeerReady{peer, swarm.peers.at(peer).connection, protocols});
  }

  void observe_as(const PeerId& peer, const char* addr) {
    deliver(SwarmEvent::IdentifyReceived{
        peer, *swarm.connection(peer), {.observed_addr = multiaddr(addr).to_bytes()}});
  }

  /// Lets the latest dial succeed, and identifies its peer.
  void complete_dial(std::vector<std::string> protocols = all_protocols()) {
    // A copy, because the events below can make the agent dial again, and a growing list would
    // invalidate a reference. The dial must already have its connection id, which one waiting for
    // a name may lack.
    const FakeSwarm::Dial dial = swarm.dials.back();
    establish(dial.target.peer_id(), *dial.connection);
    identify(dial.target.peer_id(), protocols);
  }

  void fail_dial() {
    const FakeSwarm::Dial dial = swarm.dials.back();
    // The agent has to recognise the failed dial as its own, which is what the true result means.
    EXPECT_TRUE(deliver(SwarmEvent::DialFailed{dial.target, *dial.connection, "refused"}));
  }

  void disconnect(const PeerId& peer) {
    // Removes the peer from the swarm before the agent hears of the close. The peer must be
    // connected.
    deliver(SwarmEvent::ConnectionClosed{peer, take_value(swarm.peers, peer)->connection});
  }

  // --- Streams ---

  FakeSwarm::Stream& stream(StreamKey key) { return swarm.streams.at(key); }

  /// Agrees on the protocol of the latest stream.
  StreamKey negotiate(bool local = true) {
    // Refers to the stream opened last, by the agent or by `open_from`, so call this before
    // anything else opens one.
    const StreamKey key = swarm.last_stream;
    stream(key).negotiated = true;
    EXPECT_TRUE(deliver(SwarmEvent::StreamReady{stream(key).peer, key.conn, key.stream,
                                                stream(key).protocol, local}));
    return key;
  }

  StreamKey open_from(const PeerId& peer, std::string_view protocol) {
    // The fake uses the same call for streams in both directions; `negotiate(false)` is what tells
    // the agent that the remote opened it.
    EXPECT_TRUE(swarm.open_stream(peer, protocol));
    return negotiate(false);
  }

  bool receive(StreamKey key, ByteVec data) {
    return deliver(SwarmEvent::StreamData{stream(key).peer, key.conn, key.stream, std::move(data)});
  }

  // For events made up of just peer, connection and stream, such as a close.
  template <class Event>
  bool signal(StreamKey key) {
    return deliver(Event{stream(key).peer, key.conn, key.stream});
  }

  // --- Output ---

  /// Takes the events of one kind that have not been taken yet.
  template <class Kind>
  std::vector<Kind> events() {
    while (auto event = agent->poll_event()) events_.push_back(*event);
    // Events of other kinds stay in `events_` until they are asked for, so a test may check kinds
    // in any order. The order across kinds is lost that way.
    return extract<Kind>(events_);
  }

  template <class Kind>
  std::vector<Kind> actions() {
    while (auto action = agent->poll_action()) actions_.push_back(*action);
    return extract<Kind>(actions_);
  }

  /// The one new event of its kind.
  template <class Kind>
  Kind event() {
    // Anything but one event is a failure, and with none at all `at` throws and ends the test.
    const auto found = events<Kind>();
    EXPECT_EQ(found.size(), 1);
    return found.at(0);
  }

  std::vector<ConnectionId> closed_connections() {
    std::vector<ConnectionId> closed;
    for (const auto& action : actions<NatAction::CloseConnection>()) {
      closed.push_back(action.connection);
    }
    return closed;
  }

  const PeerId relay_id = numbered_peer(1);
  const PeerAddr relay_addr = peer_addr("/ip4/9.0.0.1/udp/4001/quic-v1", relay_id);
  const PeerAddr other_relay = peer_addr("/ip4/9.0.0.2/tcp/4001", numbered_peer(2));
  const PeerId remote = numbered_peer(100);

  NatConfig config{.relays = {relay_addr}, .reservation_policy = ReservationPolicy::Never};
  FakeSwarm swarm;
  std::optional<NatAgent> agent;
  Millis now = 0;

 private:
  static std::vector<std::string> all_protocols() {
    return {std::string(relay::kHopProtocol), std::string(autonat::kProtocol),
            std::string(dcutr::kProtocol)};
  }

  template <class Kind, class Any>
  static std::vector<Kind> extract(std::vector<Any>& from) {
    std::vector<Kind> found;
    for (const Any& item : from) {
      if (const Kind* kind = item.template as<Kind>()) found.push_back(*kind);
    }
    // Runs after the copying, and keeps the order of what remains.
    std::erase_if(from, [](const Any& item) { return item.template is<Kind>(); });
    return found;
  }

  std::vector<NatEvent> events_;
  std::vector<NatAction> actions_;
};

}  // namespace corvane::nat
