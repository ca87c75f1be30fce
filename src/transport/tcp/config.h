// The settings of the TCP transport: its deadlines, its limits and the policies of its sessions.
#pragma once

#include <cstdint>
#include <optional>

#include "core/ids.h"
#include "core/pq_policy.h"
#include "core/time.h"
#include "protocol/yamux/config.h"

namespace corvane::tcp {

struct TcpConfig {
  /// From the first `poll` that sees a connection until streams can be used; covers the connect.
  std::optional<Millis> handshake_timeout_ms = 30'000;
  /// How long the socket may refuse every byte that waits for it.
  std::optional<Millis> send_stall_timeout_ms = 30'000;
  /// Closed connections count until the data that they delivered is acknowledged.
  std::uint64_t max_connections = 1024;
  /// More is encrypted while fewer bytes than this wait for the socket or for the seal pool, and
  /// then one message at most beyond it. With 0, only once none wait for the socket, in batches
  /// that follow what the socket takes.
  std::uint64_t max_buffered_send = 0;
  yamux::YamuxConfig yamux = {.receive_window = 1'703'936};
  PqAuthPolicy pq_auth = PqAuthPolicy::Prefer;
  PqKexPolicy pq_kex = PqKexPolicy::Prefer;
  /// Of every connection identifier, whatever the address family.
  ConnectionNamespace id_namespace = ConnectionNamespace::TcpIp4;
};

}  // namespace corvane::tcp
