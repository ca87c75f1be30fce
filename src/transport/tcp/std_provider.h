// The operating system's TCP sockets. Once attached it touches only those that were reported ready;
// before that it tries every socket in every round.
//
// Memory: up to three read buffers for all streams, of `kMaxReadBudget` each, more only while
// sessions hold what all three brought. Threads: one at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/ring.h"
#include "os/tcp_socket.h"
#include "transport/tcp/provider.h"

namespace corvane::tcp {

class StdTcpProvider : public TcpProvider {
 public:
  /// What one round does at most, so that no peer can hold up the others.
  static constexpr std::size_t kAcceptBudget = 32;
  /// A stream's read asks for `kReadBudget`, and while its reads fill what they asked for, for
  /// twice as much each time up to `kMaxReadBudget`: a stream that the driver falls behind on is
  /// read in fewer, larger pieces, whose frames are opened together. One read per stream a round.
  static constexpr std::size_t kReadBudget = 128 * 1024;
  static constexpr std::size_t kMaxReadBudget = 256 * 1024;

  /// What a stream's next read asks for, after one that asked for `asked` and got `got`.
  static constexpr std::size_t next_read_len(std::size_t asked, std::size_t got) {
    return got < asked ? kReadBudget : std::min(2 * asked, kMaxReadBudget);
  }

  static constexpr Millis kAcceptRetryMs = 100;

  /// What the kernel has not sent yet cannot be overtaken by a ping or by another stream, so a
  /// socket takes no more once it holds this much unsent.
  static constexpr int kUnsentLimit = 32 * 1024;

  /// The unsent limit for a socket that just refused bytes. The kernel reports a socket writable
  /// only while its free room is at least half of what it holds, sent or not. Under the small
  /// limit, a long path's bytes in flight would stop at two thirds of the send buffer; so while
  /// they fill that much, the limit leaves room for a refill of the last third.
  static int unsent_limit_for(os::SendQueue queue);

  TcpResult<Multiaddr> listen(const Multiaddr& addr) override;
  TcpResult<SocketHandle> connect(const Multiaddr& addr) override;
  TcpResult<std::size_t> send(SocketHandle handle, ByteSpan bytes) override;
  TcpResult<> close_write(SocketHandle handle) override;
  void abort(SocketHandle handle) override;
  void poll(Timestamp now) override;
  std::optional<TcpEvent> next_event() override;
  Deadline next_deadline() const override;
  std::vector<Multiaddr> local_addresses() const override;
  std::uint64_t local_addresses_revision() const override { return listeners_.size(); }

  Result<void, IoError> attach(os::Registry registry, os::TokenSpace space,
                               os::WakeHandle waker) override;
  void dispatch(const os::ReadinessEvent& event) override;

 private:
  struct Listener {
    os::TcpListener socket;
    Multiaddr addr;
    bool ready = false;                    // connections may be waiting
    Deadline retry_at = {};                // no readiness is reported for those left by a failure
    std::optional<TcpError> failure = {};  // the last one reported
  };

  struct Socket {
    os::TcpStream stream;
    bool connected;
    bool ready = false;          // it is in `ready_`
    bool write_blocked = false;  // its owner waits for `Writable`
    bool end_reported = false;   // a short read no longer means that nothing is left
    bool read_closed = false;
    bool write_closed = false;
    int unsent_limit = kUnsentLimit;
    std::size_t read_len = kReadBudget;  // what the next read asks for
  };

  struct Registration {
    os::Registry registry;
    os::TokenSpace space;

    TcpResult<> add_listener(std::size_t index, const os::Fd& fd) const;
    TcpResult<> add_stream(SocketHandle handle, const os::Fd& fd) const;
    TcpResult<> add(std::uint64_t index, const os::Fd& fd, os::Interest interest) const;
  };

  TcpResult<> register_all(const Registration& registration) const;
  TcpResult<SocketHandle> adopt(os::TcpStream stream, bool connected);
  void accept_connections(Millis now);
  bool accept_one(Listener& listener, Millis now);
  void record_failure(Listener& listener, TcpError error);
  void mark_ready(SocketHandle handle, Socket& socket);
  void mark_writable(SocketHandle handle, Socket& socket);
  void serve(SocketHandle handle);
  void finish_connect(SocketHandle handle, Socket& socket);
  void read(SocketHandle handle, Socket& socket);
  ByteBlock& free_read_buffer();
  void close(SocketHandle handle, std::optional<std::string> reason);
  static void fit_unsent_limit(Socket& socket);

  std::optional<Registration> registration_;
  std::vector<Listener> listeners_;
  std::size_t accept_cursor_ = 0;  // listeners take turns at being first
  std::map<SocketHandle, Socket> streams_;
  std::uint64_t next_handle_ = 1;
  Ring<SocketHandle> ready_;       // to read or to finish connecting; some may be gone
  std::size_t left_in_round_ = 0;  // how many of those the current round still serves
  Ring<TcpEvent> events_;
  std::array<ByteBlock, 3> read_buffers_;  // made when first needed
  ByteBlock* read_buffer_ = nullptr;       // the one that the last read filled
};

}  // namespace corvane::tcp
