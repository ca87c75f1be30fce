// One TCP connection of the TCP transport: its socket, its secure session and its deadlines.
// Memory: a send buffer only while the socket refuses bytes, and the frames being sealed: within
// `max_buffered_send` together with that buffer, or up to 256 KiB without it. Threads: one at a
// time.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

#include "address/multiaddr.h"
#include "core/ids.h"
#include "core/result.h"
#include "core/time.h"
#include "transport/close_reason.h"
#include "transport/secure_mux/session.h"
#include "transport/secure_mux/write_buffer.h"
#include "transport/tcp/config.h"
#include "transport/tcp/provider.h"

namespace corvane::tcp {

/// Why a connection is torn down.
using Teardown = ConnectionCloseReason;

/// Success while the connection can go on.
using Health = Result<void, Teardown>;

/// One socket and the session that runs over it. It holds a buffer only while the socket refuses
/// bytes: `max_buffered_send` and one message more, or about one batch when that is 0.
class Connection {
 public:
  /// The session is started, and so has bytes to write, only once the socket is connected.
  Connection(ConnectionId id, SocketHandle socket, Multiaddr remote_addr, bool inbound,
             secure_mux::SecureMuxSession session);

  ConnectionId id() const { return id_; }
  SocketHandle socket() const { return socket_; }
  const Multiaddr& remote_addr() const { return remote_addr_; }
  bool is_inbound() const { return inbound_; }
  secure_mux::SecureMuxSession& session() { return session_; }

  void set_remote_addr(Multiaddr remote_addr) { remote_addr_ = std::move(remote_addr); }

  /// Encrypts and writes until the session has nothing more or the socket is full. `spare` is an
  /// empty buffer that all connections share: the one that needs it for longer keeps it.
  Health flush(TcpProvider& provider, secure_mux::WriteBuffer& spare, const TcpConfig& config);

  /// Starts the handshake and stall timers when they are due to start, and fails when one expired.
  Health check_handshake(Millis now, const TcpConfig& config);
  Health check_stall(Millis now, const TcpConfig& config);

  /// When the connection must next be driven, even if its socket stays quiet.
  Deadline wake_at(const TcpConfig& config) const;

  /// Whether encrypted bytes wait for the socket.
  bool has_backlog() const { return !outgoing_.empty(); }
  bool has_unsent_writes() const { return has_backlog() || session_.has_unsent_writes(); }
  /// Whether the seal pool holds frames of it, or finished some that wait to be written or
  /// processed.
  bool uses_pool() const { return session_.is_sealing() || session_.is_opening(); }

  /// Whether the transport has it on its list to drive in the next `poll`.
  bool dirty = false;

 private:
  // How much is encrypted for one system call. Nothing can overtake those bytes any more, so the
  // amount follows what the socket takes: large on a fast link, a single frame on a slow one.
  static constexpr std::size_t kMinBatch = 16 * 1024;
  static constexpr std::size_t kMaxBatch = 256 * 1024;
  /// What may wait for the socket and the seal pool together: enough for the pool to seal while
  /// the socket takes what it sealed before, and the peer opens what came before that.
  static constexpr std::size_t kMaxAhead = 2 * kMaxBatch;

  Health write_all(TcpProvider& provider, std::size_t max_buffered);
  void on_written(std::size_t count);

  ConnectionId id_;
  SocketHandle socket_;
  Multiaddr remote_addr_;
  bool inbound_;
  bool write_blocked_ = false;
  secure_mux::SecureMuxSession session_;
  secure_mux::WriteBuffer outgoing_;
  std::size_t batch_ = kMinBatch;
  Deadline handshake_deadline_;
  std::optional<Millis> stall_since_;  // only while there is a backlog
};

}  // namespace corvane::tcp
