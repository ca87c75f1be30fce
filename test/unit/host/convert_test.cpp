/*
 * Feeds endpoint, NAT, gossip and discovery events through the host's converters and checks what a
 * script would read from the results. The show template turns a converted value into one line of
 * text by recursing through its variants, optionals, records and lists, so an expected row covers
 * the record's name, its field names, their order and their values together. The small wrappers
 * build the event around a case and pass it to the same converter. Two further tests check
 * identify data with unreadable addresses and the mapping of gossip errors to messages.
 */
#include "host/convert.h"

#include <gmock/gmock.h>

#include "host/error_mapping.h"
#include "support/identities.h"

namespace corvane::host {
namespace {

using engine::ConnectOutcome;
using engine::EndpointEvent;
using nat::NatEvent;
using pubsub::GossipsubEvent;
using test::multiaddr;

const PeerId kPeer = test::numbered_peer(1);
const PeerId kRelay = test::numbered_peer(2);

/// Writes a value down under the names that a script would see.
template <class T>
std::string show(const T& value) {
  if constexpr (std::is_same_v<T, PeerId>) {
    // Only two ids occur here, so whatever is not kPeer prints as "relay". A third id in a row
    // would be indistinguishable from kRelay.
    return value == kPeer ? "peer" : "relay";
  } else if constexpr (std::is_enum_v<T>) {
    return variant_name(value);
  } else if constexpr (Record<T>) {
    // A nested record is written inline after its field's name, with no brackets, so a relayed
    // path reads "path=Relayed relayPeerId=relay" in the middle of its parent.
    std::string text = kShape<T>.name;
    if constexpr (!kShape<T>.fields.empty()) {
      visit_fields(value, [&](const char* name, const auto& field) {
        text += fmt::format(" {}={}", name, show(field));
      });
    }
    return text;
  } else if constexpr (requires { typename T::Variant; }) {
    // Only the alternative that is held gets printed, so the wrapping variant leaves no trace in
    // the expected text.
    return match(value, [](const auto& kind) { return show(kind); });
  } else if constexpr (requires { value.has_value(); }) {
    // An empty optional prints "none" at every level. For a whole event it means that the
    // converter produced no record; for a field, that the value is absent.
    return value ? show(*value) : "none";
  } else if constexpr (std::is_same_v<T, Texts>) {
    std::string text;
    // The separator follows each entry, so an empty list prints nothing after its "=", and one
    // entry still ends in ";".
    for (const std::string& each : value) text += each + ";";
    return text;
  } else if constexpr (std::is_same_v<T, PackedTexts>) {
    const auto texts = value.views();
    return show(Texts(texts.begin(), texts.end()));
  } else if constexpr (std::is_same_v<T, Bytes> || std::is_same_v<T, ByteVec>) {
    return std::string(value.begin(), value.end());
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return fmt::format("{}", value);
  } else if constexpr (requires { value.value; }) {
    // Reached by the id types that wrap a number: a connection id of {1} prints as 1.
    return std::to_string(value.value);
  } else {
    // A type that no branch matches still compiles, and the dots in the output show that its value
    // was not compared.
    return "...";
  }
}

std::string converted(EndpointEvent event) {
  return show(convert_endpoint_event(std::move(event)));
}
std::string from_nat(NatEvent event) { return converted(EndpointEvent::Nat{std::move(event)}); }

// Connect id 7 and kPeer are fixed here, which is why each settled row begins with the same two
// fields.
std::string settled(ConnectOutcome outcome) {
  return converted(EndpointEvent::ConnectSettled{{7}, kPeer, std::move(outcome)});
}

// The kinds that two endpoints on one machine cannot be made to produce.
TEST(Convert, KeepsEachFieldUnderItsName) {
  const Multiaddr addr = multiaddr("/ip4/1.2.3.4/tcp/5");
  const PathKind relayed = PathKind::Relayed{kRelay};
  // The last row also pins the age arithmetic. With the clock at 1000, a beacon seen at 400 is 600
  // ms old, while an mDNS sighting at 1001 lies in the future and gives 0 instead of wrapping
  // around.
  const std::pair<std::string, std::string_view> rows[] = {
      {converted(EndpointEvent::ConnectionClosed{kPeer, {1}, ConnectionCloseReason::Error{"why"}}),
       "ConnectionClosed peerId=peer connId=1 reason=Error message=why"},
      {converted(EndpointEvent::ConnectionReplaced{kPeer, {1}, {2}}),
       "ConnectionReplaced peerId=peer oldConnId=1 newConnId=2"},
      {converted(EndpointEvent::IdentifyFailed{kPeer, {1}, swarm::IdentifyFailure::ClosedEarly}),
       "IdentifyFailed peerId=peer connId=1 cause=ClosedEarly"},
      {converted(EndpointEvent::StreamWriteStopped{kPeer, {1}, {2}, 3}),
       "StreamWriteStopped peerId=peer connId=1 streamId=2 errorCode=3"},
      {converted(
           EndpointEvent::EndpointError{.kind = swarm::EndpointErrorKind::Ping, .detail = "why"}),
       "EndpointError kind=Ping peerId=none connId=none streamId=none detail=why"},
      {converted(EndpointEvent::ListenerError{addr, TransportError::Poll{"why"}}),
       "ListenerError addr=/ip4/1.2.3.4/tcp/5 detail=poll error: why"},
      {converted(EndpointEvent::StreamWritesDiscarded{kPeer, {1}, {2}, 3}), "none"},

      {settled(ConnectOutcome::Punched{{1}}),
       "PathEstablished connectId=7 peerId=peer connId=1 path=Punched"},
      {settled(ConnectOutcome::Relayed{kRelay, {1}}),
       "PathEstablished connectId=7 peerId=peer connId=1 path=Relayed relayPeerId=relay"},

      {from_nat(NatEvent::ReachabilityChanged{
           nat::Reachability::Private, nat::Reachability::Public, {addr}}),
       "ReachabilityChanged previous=Private current=Public confirmedAddrs=/ip4/1.2.3.4/tcp/5;"},
      {from_nat(NatEvent::RelayReserved{kRelay, 9}),
       "RelayReserved relayPeerId=relay expiresUnixSecs=9"},
      {from_nat(NatEvent::InboundPathEstablished{kPeer, {1}, relayed}),
       "InboundPathEstablished peerId=peer path=Relayed relayPeerId=relay connId=1"},
      {from_nat(NatEvent::PathUpgraded{{7}, kPeer, relayed, PathKind::Punched{}, {1}, {2}}),
       "PathUpgraded connectId=7 peerId=peer from=Relayed relayPeerId=relay to=Punched "
       "oldConnId=1 newConnId=2"},
      {from_nat(NatEvent::InboundDirectUpgrade{kPeer, {1}, {2}}),
       "InboundDirectUpgrade peerId=peer oldConnId=1 newConnId=2"},
      {from_nat(NatEvent::InboundHolePunchSendFailed{kPeer, 3, addr, "why"}),
       "InboundHolePunchSendFailed peerId=peer attempt=3 target=/ip4/1.2.3.4/tcp/5 reason=why"},
      {from_nat(NatEvent::AttemptPathEstablished{{7}, kPeer, relayed}), "none"},

      {converted(EndpointEvent::Gossipsub{
           GossipsubEvent::Message{kPeer, {"a", "b"}, Bytes::copy_of("text"), {'9'}, false}}),
       "Message fromPeerId=peer topics=a;b; data=text seqno=9 signed=false"},

      {converted(EndpointEvent::Discovery{discovery::DiscoveryEvent::DiscoveryProtocolViolation{
           std::nullopt, discovery::DiscoverySource::Mdns, "why", 3}}),
       "DiscoveryProtocolViolation peerId=none source=Mdns reason=why suppressed=3"},
      {converted(EndpointEvent::MdnsRecovered{}), "MdnsRecovered"},
      {show(convert_known_peer({kPeer, {addr}, {}, {addr}, 400, 1001, true}, 1000)),
       "KnownPeerInfo peerId=peer addrs=/ip4/1.2.3.4/tcp/5; beaconAddrs= "
       "mdnsAddrs=/ip4/1.2.3.4/tcp/5; "
       "beaconLastSeenAgeMs=600 mdnsLastSeenAgeMs=0 connected=true"},
  };
  // Expectations do not stop the loop, so one run shows each row that differs.
  for (const auto& [actual, expected] : rows) EXPECT_EQ(actual, expected);
}

TEST(Convert, IdentifyLosesOnlyTheAddressesThatDoNotParse) {
  // These bytes do not parse as a multiaddr. In the list the entry is left out and its neighbour
  // stays; as the single observed address it becomes "none", and the rest of the record survives.
  const ByteVec garbage{0xff, 0xff};
  const IdentifyInfo info = convert_identify({
      .listen_addrs = {garbage, multiaddr("/ip4/1.2.3.4/tcp/5").to_bytes()},
      .protocols = {"/p"},
      .observed_addr = garbage,
      .agent_version = "agent",
  });
  EXPECT_EQ(show(info),
            "IdentifyInfo publicKey=none listenAddrs=/ip4/1.2.3.4/tcp/5; protocols=/p; "
            "observedAddr=none protocolVersion=none agentVersion=agent");
}

TEST(ErrorMapping, GossipErrorsBecomeKindsThatAScriptCanActOn) {
  using E = engine::GossipsubError;
  using enum pubsub::PublishErrorKind;
  // Topic and Signing errors carry the engine's "why" into the message, while TooLarge and
  // QueueFull replace it with a fixed text. The unqualified names are the publish error kinds;
  // E::Topic is a different error, raised for the topic itself.
  const std::pair<E, std::string_view> rows[] = {
      {E::ReservedTopic{},
       "operation not permitted: the discovery topic is reserved while discovery is enabled"},
      {E::Topic{pubsub::TopicError::Empty}, "invalid topic: topic must be non-empty"},
      {E::Publish{{Topic, "why"}}, "invalid topic: why"},
      {E::Publish{{TooLarge, "why"}}, "message too large"},
      {E::Publish{{QueueFull, "why"}}, "outbound backpressure"},
      {E::Publish{{Signing, "why"}}, "internal error: why"},
  };
  for (const auto& [error, text] : rows) EXPECT_EQ(to_string(map_gossipsub_error(error)), text);
}

}  // namespace
}  // namespace corvane::host
