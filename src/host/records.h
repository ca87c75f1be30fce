// The values inside events, and the results of the host's queries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/time.h"
#include "engine/closing.h"
#include "host/shape.h"
#include "identity/peer_id.h"
#include "services/discovery/events.h"
#include "services/nat/events.h"
#include "swarm/path_kind.h"
#include "swarm/swarm_event.h"
#include "transport/close_reason.h"

namespace corvane::host {

using Texts = std::vector<std::string>;

// Each enumerator here and in the two enumerations below needs a case in its `variant_name`, which
// has no fallback for a value it does not list.
enum class DriverFailureKind : std::uint8_t { Transport, Swarm, Invariant, Panic };
enum class NatErrorKind : std::uint8_t {
  NoPathAvailable,
  Timeout,
  DialFailed,
  Protocol,
  RelayRefused
};
enum class MdnsFailureKind : std::uint8_t {
  Unsupported,
  NoInterfaceAddress,
  UnknownInterface,
  Congested,
  Oversized,
  InterfaceIdsExhausted,
  Io
};

// The literal that stands for each variant of an enumeration.
const char* variant_name(DriverFailureKind value);
const char* variant_name(NatErrorKind value);
const char* variant_name(discovery::DiscoverySource value);
const char* variant_name(MdnsFailureKind value);
const char* variant_name(engine::CloseOutcome value);
const char* variant_name(swarm::EndpointErrorKind value);
const char* variant_name(swarm::PingFailureCause value);
const char* variant_name(swarm::IdentifyFailure value);
const char* variant_name(nat::Reachability value);

// The types specialised from here on have no `kShape` of their own to find. Without a
// specialisation the primary template yields `nullptr`, and the type does not satisfy `Record`.
template <>
inline constexpr auto kShape<PathKind::Direct> = shape("Direct");
template <>
inline constexpr auto kShape<PathKind::Punched> = shape("Punched");
// The one name pairs with the one member: `visit_fields` calls `visit("relayPeerId", member)`.
template <>
inline constexpr auto kShape<PathKind::Relayed> = shape("Relayed", "relayPeerId");

template <>
inline constexpr auto kShape<ConnectionCloseReason::Local> = shape("Local");
template <>
inline constexpr auto kShape<ConnectionCloseReason::Remote> = shape("Remote", "code");
template <>
inline constexpr auto kShape<ConnectionCloseReason::TimedOut> = shape("TimedOut");
template <>
inline constexpr auto kShape<ConnectionCloseReason::Stalled> = shape("Stalled");
template <>
inline constexpr auto kShape<ConnectionCloseReason::Error> = shape("Error", "message");

struct UnfinishedConnection {
  ConnectionId conn_id;
  std::optional<PeerId> peer_id;
  // `tie_fields` checks how many names there are, not which member each belongs to.
  static constexpr auto kShape = shape("UnfinishedConnection", "connId", "peerId");
};

// An absent optional differs from an empty value: a `public_key` that holds no bytes is still
// present.
struct IdentifyInfo {
  std::optional<ByteVec> public_key;
  Texts listen_addrs;
  Texts protocols;
  std::optional<std::string> observed_addr;
  std::optional<std::string> protocol_version;
  std::optional<std::string> agent_version;
  // Names pair with members by position. Swapping `listen_addrs` and `protocols` above without
  // swapping their names would still compile, as both are `Texts`, and would hand each list to the
  // host under the other's name.
  static constexpr auto kShape = shape("IdentifyInfo", "publicKey", "listenAddrs", "protocols",
                                       "observedAddr", "protocolVersion", "agentVersion");
};

// `open_stream` is given a peer, while the later stream calls take a connection and a stream, so
// both ids are returned together.
struct OpenStreamResult {
  ConnectionId conn_id;
  StreamId stream_id;
  static constexpr auto kShape = shape("OpenStreamResult", "connId", "streamId");
};

struct ConnectionInfo {
  PeerId peer_id;
  ConnectionId conn_id;
  std::string remote_addr;
  PathKind path;
  // Nothing and an empty list are different answers, so keep the optional when passing this on.
  std::optional<Texts> ready_protocols;
  static constexpr auto kShape =
      shape("ConnectionInfo", "peerId", "connId", "remoteAddr", "path", "readyProtocols");
};

// Seven members are the most that `tie_fields` can bind. An eighth needs a new branch there as
// well as a name in the shape.
struct KnownPeerInfo {
  PeerId peer_id;
  Texts addrs;
  Texts beacon_addrs;
  Texts mdns_addrs;
  // An age in milliseconds, not a point in time, so it is out of date as soon as time passes. Each
  // source has its own.
  std::optional<Millis> beacon_last_seen_age_ms;
  std::optional<Millis> mdns_last_seen_age_ms;
  bool connected;
  static constexpr auto kShape =
      shape("KnownPeerInfo", "peerId", "addrs", "beaconAddrs", "mdnsAddrs", "beaconLastSeenAgeMs",
            "mdnsLastSeenAgeMs", "connected");
};

struct RelayReservationInfo {
  PeerId relay_peer_id;
  // A point in time in whole Unix seconds, unlike the ages in `KnownPeerInfo`, which are in
  // milliseconds.
  std::optional<std::uint64_t> expires_unix_secs;
  static constexpr auto kShape = shape("RelayReservationInfo", "relayPeerId", "expiresUnixSecs");
};

}  // namespace corvane::host
