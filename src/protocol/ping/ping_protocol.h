// The ping protocol: 32 raw bytes go out and the same 32 come back, on a stream that stays open for
// the next request.
//
// For each peer it holds one stream that this node opened, two that the peer opened, and less than
// one payload of received bytes on each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/bytes.h"
#include "core/containers.h"
#include "core/deadline_index.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "core/result.h"
#include "core/ring.h"
#include "core/time.h"
#include "identity/peer_id.h"

namespace corvane::ping {

inline constexpr std::string_view kProtocolId = "/ipfs/ping/1.0.0";

inline constexpr std::size_t kPayloadLen = 32;
inline constexpr std::size_t kMaxInboundStreams = 2;

using PingPayload = std::array<std::uint8_t, kPayloadLen>;

struct PingActionKinds {
  /// A request or an echo.
  struct Send {
    PeerId peer;
    StreamId stream;
    PingPayload payload;
  };
  /// The peer has finished its side. Finishing ours frees the stream's slot in the transport.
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
using PingAction = OneOf<PingActionKinds>;

struct PingEventKinds {
  struct OutboundReady {
    PeerId peer;
    StreamId stream;
  };
  struct InboundReady {
    PeerId peer;
    StreamId stream;
  };
  struct RttMeasured {
    PeerId peer;
    StreamId stream;
    Millis rtt_ms;
  };
  struct TimedOut {
    PeerId peer;
    StreamId stream;
    Millis timeout_ms;
  };
  struct OutboundClosed {
    PeerId peer;
    StreamId stream;
  };
  struct InboundRejected {
    PeerId peer;
    StreamId stream;
    std::size_t limit;
  };
  struct ProtocolViolation {
    PeerId peer;
    StreamId stream;
    std::string reason;
  };

  using Variant = std::variant<OutboundReady, InboundReady, RttMeasured, TimedOut, OutboundClosed,
                               InboundRejected, ProtocolViolation>;
};
using PingEvent = OneOf<PingEventKinds>;

using PingOutput = std::variant<PingAction, PingEvent>;

enum class PingErrorKind : std::uint8_t {
  OutboundStreamExists,
  NoOutboundStream,
  RequestInFlight,
};
using PingError = Error<PingErrorKind>;

class PingProtocol {
 public:
  explicit PingProtocol(Millis timeout_ms) : timeout_ms_(timeout_ms) {}

  /// A stream that this node opened, for its requests.
  Result<void, PingError> register_outbound_stream(const PeerId& peer, StreamId stream);

  /// A stream that the peer opened, to be echoed. One too many is reset.
  void register_inbound_stream(const PeerId& peer, StreamId stream);

  Result<void, PingError> send_ping(const PeerId& peer, const PingPayload& payload, Millis now);

  void on_stream_data(const PeerId& peer, StreamId stream, ByteSpan bytes, Millis now);
  void on_stream_remote_write_closed(const PeerId& peer, StreamId stream);
  void on_stream_closed(const PeerId& peer, StreamId stream);

  /// Gives up the requests that have waited longer than the timeout; exactly as long is in time.
  void on_tick(Millis now);

  std::optional<StreamId> outbound_stream(const PeerId& peer) const;
  std::optional<PingPayload> in_flight_payload(const PeerId& peer) const;

  void remove_peer(const PeerId& peer);

  /// Moves the streams and queued events of `from` to `to`. Actions must have been drained.
  void migrate_peer(const PeerId& from, const PeerId& to);

  /// Every queued action leaves before any event.
  std::optional<PingOutput> poll_output();

 private:
  struct Request {
    PingPayload payload;
    Millis sent_at_ms;
  };
  struct OutboundPing {
    StreamId stream;
    std::optional<Request> in_flight = {};
    ByteVec received = {};
  };
  struct PeerPingState {
    bool is_outbound(StreamId stream) const { return outbound && outbound->stream == stream; }

    /// The start of the stream's next payload; null for an unknown stream.
    ByteVec* receive_buffer(StreamId stream) {
      return is_outbound(stream) ? &outbound->received : find_value(inbound_streams, stream);
    }

    std::optional<OutboundPing> outbound;
    std::map<StreamId, ByteVec> inbound_streams;
  };

  void process_response(const PeerId& peer, OutboundPing& outbound, const PingPayload& payload,
                        Millis now);
  void protocol_violation(const PeerId& peer, StreamId stream, std::string reason);
  void drop_if_outbound(const PeerId& peer, StreamId stream);

  Millis timeout_ms_;
  std::map<PeerId, PeerPingState> peers_;
  DeadlineIndex<PeerId> expiries_;  // exactly the peers with a request in flight
  Ring<PingAction> actions_;
  Ring<PingEvent> events_;
};

}  // namespace corvane::ping
