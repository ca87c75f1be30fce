// The identify protocol: each side writes its record on a stream that the other side opened, then
// closes its write side. Streams are named for the way the record travels, so an *outbound* stream
// is one that the peer opened.
//
// Holds at most `kMaxReceiveLen` bytes for each stream that this node opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "address/multiaddr.h"
#include "core/bytes.h"
#include "core/frame_exchange.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/result.h"
#include "core/ring.h"
#include "identity/peer_id.h"
#include "protocol/identify/identify_message.h"

namespace corvane::identify {

inline constexpr std::string_view kProtocolId = "/ipfs/id/1.0.0";

inline constexpr std::size_t kMaxMessageLen = 8192;
/// A record may arrive split over this many frames.
inline constexpr std::size_t kMaxMessageParts = 2;
inline constexpr std::size_t kMaxReceiveLen = kMaxMessageParts * (2 + kMaxMessageLen);

/// The parts of our record that do not depend on the connection.
struct IdentifyConfig {
  std::string protocol_version;
  std::string agent_version;
  std::vector<std::string> protocols;
  ByteVec public_key;  // protobuf-encoded
};

struct IdentifyActionKinds {
  struct Send {
    PeerId peer;
    StreamId stream;
    Bytes bytes;
  };
  struct CloseWrite {
    PeerId peer;
    StreamId stream;
  };
  struct Reset {
    PeerId peer;
    StreamId stream;
  };

  using Variant = std::variant<Send, CloseWrite, Reset>;
};
using IdentifyAction = OneOf<IdentifyActionKinds>;

struct IdentifyEventKinds {
  struct Received {
    PeerId peer;
    IdentifyMessage message;
  };
  struct Error {
    PeerId peer;
    StreamId stream;
    std::string text;
  };

  using Variant = std::variant<Received, Error>;
};
using IdentifyEvent = OneOf<IdentifyEventKinds>;

using IdentifyOutput = std::variant<IdentifyAction, IdentifyEvent>;

enum class IdentifyErrorKind : std::uint8_t { AlreadyRegistered, MessageTooLarge };
using IdentifyError = Error<IdentifyErrorKind>;

class IdentifyProtocol {
 public:
  explicit IdentifyProtocol(IdentifyConfig config);

  /// Advertises `id` from the next record on.
  void add_protocol(std::string_view id);

  /// Answers a stream that the peer opened; one at a time for each peer. Wildcard listen addresses
  /// are left out, since nobody can dial them.
  Result<void, IdentifyError> register_outbound_stream(const PeerId& peer, StreamId stream,
                                                       const Multiaddr* observed_addr,
                                                       std::span<const Multiaddr> listen_addrs);

  /// Starts reading the peer's record on a stream that this node opened.
  void register_inbound_stream(const PeerId& peer, StreamId stream);

  void on_stream_data(const PeerId& peer, StreamId stream, ByteSpan bytes);

  /// Only now is the record complete and decoded.
  void on_stream_remote_write_closed(const PeerId& peer, StreamId stream);

  void on_stream_closed(const PeerId& peer, StreamId stream);

  void remove_peer(const PeerId& peer);

  /// Moves the streams and queued events of `from` to `to`. Actions must have been drained.
  void migrate_peer(const PeerId& from, const PeerId& to);

  /// Every queued action leaves before any event.
  std::optional<IdentifyOutput> poll_output();

 private:
  struct PeerIdentifyState {
    std::optional<StreamId> outbound_stream;
    std::map<StreamId, FrameExchange> inbound_streams;
  };

  IdentifyMessage local_record(const Multiaddr* observed_addr,
                               std::span<const Multiaddr> listen_addrs) const;

  IdentifyConfig config_;
  std::set<std::string> advertised_;  // `config_.protocols`, for look-ups
  std::map<PeerId, PeerIdentifyState> peers_;
  Ring<IdentifyAction> actions_;
  Ring<IdentifyEvent> events_;
};

}  // namespace corvane::identify
