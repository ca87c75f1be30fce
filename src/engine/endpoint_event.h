// What the engine reports to the host: the connection manager's events that no service took, those
// of the write queue, the outcomes of connect attempts and the output of the services.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/ids.h"
#include "core/one_of.h"
#include "engine/connect_types.h"
#include "engine/protocol_table.h"
#include "identity/peer_id.h"
#include "services/discovery/events.h"
#include "services/mdns/error.h"
#include "services/nat/events.h"
#include "services/pubsub/events.h"
#include "swarm/swarm_event.h"

namespace corvane::engine {

/// The connection manager's kinds are taken over as they are, except `StreamReady`.
struct EndpointEventKinds : swarm::SwarmEventKinds {
  struct StreamReady : SwarmEventKinds::StreamReady {
    ProtocolId protocol_id;  // `kNoProtocolId` when the protocol table is full
  };
  /// The transport has taken every write that was queued for the stream.
  struct StreamWriteAccepted {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
  };
  /// Queued writes will never be sent.
  struct StreamWritesDiscarded {
    PeerId peer;
    ConnectionId connection;
    StreamId stream;
    std::uint64_t bytes;
  };
  using ConnectSettled = engine::ConnectSettled;
  struct Nat {
    nat::NatEvent event;
  };
  struct Gossipsub {
    pubsub::GossipsubEvent event;
  };
  struct Discovery {
    discovery::DiscoveryEvent event;
  };
  struct MdnsFailed {
    mdns::MdnsError error;
  };
  struct MdnsRecovered {};

  using Variant =
      std::variant<ConnectionEstablished, ConnectionClosed, ConnectionReplaced, IdentifyReceived,
                   PeerReady, IdentifyFailed, PingRttMeasured, PingFailed, StreamReady, StreamData,
                   StreamWritable, StreamWriteAccepted, StreamWritesDiscarded,
                   StreamRemoteWriteClosed, StreamWriteStopped, StreamClosed, EndpointError,
                   DialFailed, ListenAddressesChanged, ListenerError, ListenerRecovered,
                   ConnectSettled, Nat, Gossipsub, Discovery, MdnsFailed, MdnsRecovered>;
};
using EndpointEvent = OneOf<EndpointEventKinds>;

/// The same event. A `StreamReady` gains its protocol's number.
EndpointEvent from_swarm(swarm::SwarmEvent&& event, ProtocolTable& protocols);

/// The peer of one of the eight `Stream...` events of the stream; null for any other event.
const PeerId* stream_peer_of(const EndpointEvent& event, StreamKey key);

inline bool matches_stream(const EndpointEvent& event, const PeerId& peer, StreamKey key) {
  const PeerId* named = stream_peer_of(event, key);
  return named && *named == peer;
}

}  // namespace corvane::engine
