// What the gossipsub router asks its driver to do.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "identity/peer_id.h"

namespace corvane::pubsub {

struct GossipsubActionKinds {
  /// Answered with `stream_open_result`.
  struct OpenStream {
    std::uint64_t token;
    PeerId peer;
    std::string_view protocol;  // a literal
  };
  /// Answered with `send_result`, or with `send_full` when a part is left over.
  struct SendFrame {
    std::uint64_t token;
    PeerId peer;
    StreamKey stream;
    Bytes frame;
  };
  struct CloseStreamWrite {
    PeerId peer;
    StreamKey stream;
  };
  /// The router keeps the stream until its `StreamClosed`.
  struct ResetStream {
    PeerId peer;
    StreamKey stream;
  };
  /// Ends a stream that may still be negotiating. The router has already forgotten it.
  struct AbandonStream {
    PeerId peer;
    StreamKey stream;
  };
  /// Returns receive credit.
  struct AckStream {
    StreamKey stream;
    std::uint64_t bytes;
  };
  using Variant =
      std::variant<OpenStream, SendFrame, CloseStreamWrite, ResetStream, AbandonStream, AckStream>;
};
using GossipsubAction = OneOf<GossipsubActionKinds>;

}  // namespace corvane::pubsub
