#pragma once

#include <optional>

#include "support/quic_link.h"
#include "support/quic_loopback.h"
#include "transport/quic/quic_connection.h"

namespace corvane::test {

/// Runs one end of a simulated link as the transport would: as a `QuicConnection`.
struct LinkedConnection : EventLog {
  LinkedConnection(QuicLink& link, QuicLinkEnd& end, const quic::QuicLimits& limits = {}) {
    end.set_limits(limits);
    end.adopt = [this, &link, &end, limits](std::unique_ptr<quic::Connection> engine) {
      ConnectionEndpoint endpoint;
      if (&end == &link.client) endpoint.remote_peer = link.server.peer_id;
      connection.emplace(std::move(engine), endpoint, limits, events);
    };
    end.service = [this, &link] { connection->service(link.now); };
  }

  quic::QuicConnection* operator->() { return &*connection; }

  std::optional<quic::QuicConnection> connection;
};

}  // namespace corvane::test
