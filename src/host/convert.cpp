#include "host/convert.h"

#include <utility>

namespace corvane::host {
namespace {

using discovery::DiscoveryEvent;
using engine::EndpointEvent;
using nat::NatEvent;
using pubsub::GossipsubEvent;
using Converted = std::optional<P2pEvent>;

// --- Connections and streams ---

Converted convert(EndpointEvent::ConnectionEstablished&& event) {
  return P2pEvent::ConnectionEstablished{event.peer, event.connection};
}
Converted convert(EndpointEvent::ConnectionClosed&& event) {
  return P2pEvent::ConnectionClosed{event.peer, event.connection, std::move(event.reason)};
}
Converted convert(EndpointEvent::ConnectionReplaced&& event) {
  return P2pEvent::ConnectionReplaced{event.peer, event.old_connection, event.new_connection};
}
Converted convert(EndpointEvent::IdentifyReceived&& event) {
  return P2pEvent::IdentifyReceived{event.peer, event.connection, convert_identify(event.message)};
}
Converted convert(EndpointEvent::PeerReady&& event) {
  return P2pEvent::PeerReady{event.peer, event.connection, std::move(event.protocols)};
}
Converted convert(EndpointEvent::IdentifyFailed&& event) {
  return P2pEvent::IdentifyFailed{event.peer, event.connection, event.failure};
}
Converted convert(EndpointEvent::PingRttMeasured&& event) {
  return P2pEvent::PingRttMeasured{event.peer, event.connection, event.rtt_ms};
}
Converted convert(EndpointEvent::PingFailed&& event) {
  return P2pEvent::PingFailed{event.peer, event.connection, event.cause};
}
Converted convert(EndpointEvent::StreamReady&& event) {
  return P2pEvent::StreamReady{event.peer, event.connection, event.stream,
                               std::move(event.protocol), event.initiated_locally};
}
Converted convert(EndpointEvent::StreamData&& event) {
  return P2pEvent::StreamData{event.peer, event.connection, event.stream, std::move(event.data)};
}
Converted convert(EndpointEvent::StreamWriteAccepted&& event) {
  return P2pEvent::StreamWriteAccepted{event.peer, event.connection, event.stream};
}
Converted convert(EndpointEvent::StreamRemoteWriteClosed&& event) {
  return P2pEvent::StreamRemoteWriteClosed{event.peer, event.connection, event.stream};
}
Converted convert(EndpointEvent::StreamWriteStopped&& event) {
  return P2pEvent::StreamWriteStopped{event.peer, event.connection, event.stream, event.code};
}
Converted convert(EndpointEvent::StreamClosed&& event) {
  return P2pEvent::StreamClosed{event.peer, event.connection, event.stream};
}
Converted convert(EndpointEvent::EndpointError&& event) {
  return P2pEvent::EndpointError{event.kind, event.peer, event.connection, event.stream,
                                 std::move(event.detail)};
}
Converted convert(EndpointEvent::ListenAddressesChanged&& event) {
  return P2pEvent::ListenAddressesChanged{texts_of(event.addrs)};
}
Converted convert(EndpointEvent::ListenerError&& event) {
  return P2pEvent::ListenerError{to_string(event.addr), to_string(event.error)};
}
Converted convert(EndpointEvent::ListenerRecovered&& event) {
  return P2pEvent::ListenerRecovered{to_string(event.addr)};
}
Converted convert(EndpointEvent::StreamWritable&&) { return std::nullopt; }
Converted convert(EndpointEvent::StreamWritesDiscarded&&) { return std::nullopt; }
Converted convert(EndpointEvent::DialFailed&&) { return std::nullopt; }

// --- Connect attempts ---

NatErrorKind kind_of(const engine::ConnectFailure& failure) {
  using enum engine::ConnectFailure::Kind;
  switch (failure.kind) {
    case NoUsableRoute: return NatErrorKind::NoPathAvailable;
    case EveryRouteFailed: return NatErrorKind::DialFailed;
    case DeadlineElapsed: return NatErrorKind::Timeout;
  }
  std::unreachable();
}

Converted convert(EndpointEvent::ConnectSettled&& event) {
  using Outcome = engine::ConnectOutcome;
  const auto established = [&](ConnectionId connection, PathKind path) -> P2pEvent {
    return P2pEvent::PathEstablished{event.connect_id, event.peer, connection, path};
  };
  return match(
      event.outcome,
      [&](Outcome::Direct direct) { return established(direct.connection, PathKind::Direct{}); },
      [&](Outcome::Punched punched) {
        return established(punched.connection, PathKind::Punched{});
      },
      [&](const Outcome::Relayed& relayed) {
        return established(relayed.connection, PathKind::Relayed{relayed.relay});
      },
      [&](const Outcome::Failed& failed) -> P2pEvent {
        return P2pEvent::ConnectFailed{event.connect_id, event.peer, kind_of(failed.failure),
                                       to_string(failed.failure)};
      },
      [&](Outcome::Cancelled) -> P2pEvent {
        return P2pEvent::ConnectCancelled{event.connect_id, event.peer};
      });
}

// --- NAT traversal ---

Converted convert(NatEvent::ReachabilityChanged&& event) {
  return P2pEvent::ReachabilityChanged{event.previous, event.current,
                                       texts_of(event.confirmed_addrs)};
}
Converted convert(NatEvent::PublicAddressesChanged&& event) {
  return P2pEvent::PublicAddressesChanged{texts_of(event.addrs)};
}
Converted convert(NatEvent::RelayReserved&& event) {
  return P2pEvent::RelayReserved{event.relay, event.expires_unix_secs};
}
Converted convert(NatEvent::RelayReservationLost&& event) {
  return P2pEvent::RelayReservationLost{event.relay};
}
Converted convert(NatEvent::InboundPathEstablished&& event) {
  return P2pEvent::InboundPathEstablished{event.peer, event.path, event.connection};
}
Converted convert(NatEvent::PathUpgraded&& event) {
  return P2pEvent::PathUpgraded{event.connect_id, event.peer,           event.from,
                                event.to,         event.old_connection, event.new_connection};
}
Converted convert(NatEvent::HolePunchFailed&& event) {
  return P2pEvent::HolePunchFailed{event.connect_id, event.round, std::move(event.reason)};
}
Converted convert(NatEvent::InboundDirectUpgrade&& event) {
  return P2pEvent::InboundDirectUpgrade{event.peer, event.old_connection, event.new_connection};
}
Converted convert(NatEvent::InboundHolePunchSendFailed&& event) {
  return P2pEvent::InboundHolePunchSendFailed{event.peer, event.round, to_string(event.target),
                                              std::move(event.reason)};
}
Converted convert(NatEvent::RelayLegStarted&&) { return std::nullopt; }
Converted convert(NatEvent::RelayLegFailed&&) { return std::nullopt; }
Converted convert(NatEvent::AttemptPathEstablished&&) { return std::nullopt; }
Converted convert(NatEvent::UpgradeStopped&&) { return std::nullopt; }
Converted convert(NatEvent::AttemptFailed&&) { return std::nullopt; }

// --- Gossip ---

Converted convert(GossipsubEvent::Message&& event) {
  return P2pEvent::Message{event.from, std::move(event.topics), std::move(event.data),
                           std::move(event.seqno), event.is_signed};
}
Converted convert(GossipsubEvent::PeerSubscribed&& event) {
  return P2pEvent::PeerSubscribed{event.peer, std::move(event.topic)};
}
Converted convert(GossipsubEvent::PeerUnsubscribed&& event) {
  return P2pEvent::PeerUnsubscribed{event.peer, std::move(event.topic)};
}
Converted convert(GossipsubEvent::GossipsubOutboundFailure&& event) {
  return P2pEvent::GossipsubOutboundFailure{event.peer, std::move(event.reason)};
}
Converted convert(GossipsubEvent::GossipsubProtocolViolation&& event) {
  return P2pEvent::GossipsubProtocolViolation{event.peer, std::move(event.reason)};
}

// --- Discovery ---

Converted convert(DiscoveryEvent::PeerDiscovered&& event) {
  return P2pEvent::PeerDiscovered{event.peer, texts_of(event.addrs), event.source};
}
Converted convert(DiscoveryEvent::PeerUpdated&& event) {
  return P2pEvent::PeerUpdated{event.peer, texts_of(event.addrs), event.source};
}
Converted convert(DiscoveryEvent::PeerExpired&& event) { return P2pEvent::PeerExpired{event.peer}; }
Converted convert(DiscoveryEvent::DiscoveryDialFailed&& event) {
  return P2pEvent::DiscoveryDialFailed{event.peer, std::move(event.reason)};
}
Converted convert(DiscoveryEvent::DiscoveryProtocolViolation&& event) {
  return P2pEvent::DiscoveryProtocolViolation{event.peer, event.source, std::move(event.reason),
                                              event.suppressed};
}

MdnsFailureKind kind_of(const mdns::MdnsError& error) {
  using E = mdns::MdnsError;
  using enum MdnsFailureKind;
  return match(
      error, [](const E::Unsupported&) { return Unsupported; },
      [](const E::NoInterfaceAddress&) { return NoInterfaceAddress; },
      [](const E::UnknownInterface&) { return UnknownInterface; },
      [](const E::Congested&) { return Congested; }, [](const E::Oversized&) { return Oversized; },
      [](const E::InterfaceIdsExhausted&) { return InterfaceIdsExhausted; },
      [](const E::Io&) { return Io; });
}

Converted convert(EndpointEvent::MdnsFailed&& event) {
  return P2pEvent::MdnsFailed{kind_of(event.error), to_string(event.error)};
}
Converted convert(EndpointEvent::MdnsRecovered&&) { return P2pEvent::MdnsRecovered{}; }

// --- The services' wrappers ---

Converted convert(EndpointEvent::Nat&& wrapper) {
  return match(wrapper.event, [](auto& event) { return convert(std::move(event)); });
}
Converted convert(EndpointEvent::Gossipsub&& wrapper) {
  return match(wrapper.event, [](auto& event) { return convert(std::move(event)); });
}
Converted convert(EndpointEvent::Discovery&& wrapper) {
  return match(wrapper.event, [](auto& event) { return convert(std::move(event)); });
}

std::optional<std::string> address_text(ByteSpan encoded) {
  const auto address = Multiaddr::from_bytes(encoded);
  if (!address) return std::nullopt;
  return to_string(*address);
}

}  // namespace

std::optional<P2pEvent> convert_endpoint_event(EndpointEvent&& event) {
  return match(event, [](auto& kind) { return convert(std::move(kind)); });
}

IdentifyInfo convert_identify(const identify::IdentifyMessage& message) {
  IdentifyInfo info{
      .public_key = message.public_key,
      .protocols = message.protocols,
      .protocol_version = message.protocol_version,
      .agent_version = message.agent_version,
  };
  for (const ByteVec& encoded : message.listen_addrs) {
    if (auto text = address_text(encoded)) info.listen_addrs.push_back(std::move(*text));
  }
  if (message.observed_addr) info.observed_addr = address_text(*message.observed_addr);
  return info;
}

KnownPeerInfo convert_known_peer(const discovery::KnownPeer& peer, Millis now) {
  const auto age = [&](std::optional<Millis> seen) -> std::optional<Millis> {
    if (!seen) return std::nullopt;
    return saturating_sub(now, *seen);
  };
  return {
      .peer_id = peer.peer,
      .addrs = texts_of(peer.addrs),
      .beacon_addrs = texts_of(peer.beacon_addrs),
      .mdns_addrs = texts_of(peer.mdns_addrs),
      .beacon_last_seen_age_ms = age(peer.beacon_last_seen_ms),
      .mdns_last_seen_age_ms = age(peer.mdns_last_seen_ms),
      .connected = peer.connected,
  };
}

}  // namespace corvane::host
