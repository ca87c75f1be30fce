// What a secure session reports to its owner: that the peer is authenticated, then stream events.
#pragma once

#include "core/bytes.h"
#include "core/ids.h"
#include "core/one_of.h"
#include "identity/peer_id.h"
#include "transport/connection_endpoint.h"

namespace corvane::secure_mux {

/// Each stream event means what the transport event of its name does.
struct SessionOutputKinds {
  /// The remote proved its identity and streams can be used. Comes once, and first.
  struct Authenticated {
    PeerId peer;
    ConnectionToken connection_token;
  };
  struct IncomingStream {
    StreamId stream;
  };
  struct OutboundStreamOpened {
    StreamId stream;
  };
  struct StreamData {
    StreamId stream;
    Bytes data;
  };
  struct StreamWritable {
    StreamId stream;
  };
  struct StreamRemoteWriteClosed {
    StreamId stream;
  };
  struct StreamClosed {
    StreamId stream;
  };

  using Variant = std::variant<Authenticated, IncomingStream, OutboundStreamOpened, StreamData,
                               StreamWritable, StreamRemoteWriteClosed, StreamClosed>;
};
using SessionOutput = OneOf<SessionOutputKinds>;

}  // namespace corvane::secure_mux
