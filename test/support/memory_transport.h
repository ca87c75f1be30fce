// A transport without sockets, for the tests of every layer above the transport contract.
//
//   MemoryNetwork network;
//   MemoryTransport a(network, peer_a, {multiaddr("/ip4/10.0.0.1/tcp/1")});
//   MemoryTransport b(network, peer_b, {multiaddr("/ip4/10.0.0.2/tcp/1")});
//
// What one side does reaches the other at that side's next `poll`, in order. As on a real
// multiplexer, a stream has a receive window that only acknowledgements reopen, and keeps its slot
// until it has ended and all its bytes are acknowledged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "address/multiaddr.h"
#include "address/peer_addr.h"
#include "core/split_mix64.h"
#include "identity/peer_id.h"
#include "transport/connection_id_allocator.h"
#include "transport/transport.h"
#include "transport/unsettled_connections.h"

namespace corvane::test {

class MemoryTransport;

/// Joins transports. It must outlive them.
class MemoryNetwork {
 public:
  /// Whether no transport has anything to report at its next `poll`.
  bool is_idle() const;

 private:
  friend class MemoryTransport;

  std::vector<MemoryTransport*> nodes_;  // null once destroyed
  SplitMix64 tokens_{1};
};

struct MemoryOptions {
  ConnectionNamespace ns = ConnectionNamespace::TcpIp4;
  /// How many unacknowledged bytes a stream that this side writes may have.
  std::size_t window = 256 * 1024;
  /// Of one connection, in both directions together.
  std::size_t max_streams = 128;
};

class MemoryTransport final : public BlockingTransport {
 public:
  /// What becomes of a dial to an address that this transport listens on.
  enum class Dials : std::uint8_t { Accept, Refuse, Ignore };
  enum class Op : std::uint8_t { Dial, Listen, Open, Send, CloseWrite, Reset, Ack, Close, Poll };

  struct Datagram {
    Multiaddr target;
    ByteVec payload;
  };

  /// It is bound to `addrs` and takes dials after `listen`. The first is the source of its dials.
  MemoryTransport(MemoryNetwork& network, PeerId peer, std::vector<Multiaddr> addrs,
                  MemoryOptions options = {});
  /// Its peers see their connections close.
  ~MemoryTransport() override;

  MemoryTransport(const MemoryTransport&) = delete;
  MemoryTransport& operator=(const MemoryTransport&) = delete;

  // --- What a test can make happen ---

  void set_incoming_dials(Dials dials) { dials_ = dials; }
  /// While paused it receives nothing; what was sent meanwhile arrives afterwards.
  void set_paused(bool paused) { paused_ = paused; }
  /// The next call of `op` fails with `error` and does nothing else.
  void fail_next(Op op, TransportError error) { failures_.insert_or_assign(op, std::move(error)); }
  /// Reports `event` at the next `poll`, and changes nothing else.
  void inject(TransportEvent event) { events_.push_back(std::move(event)); }
  void set_local_addresses(std::vector<Multiaddr> addrs);

  // --- What a test can see ---

  /// The first bound address, with this transport's peer.
  PeerAddr peer_addr() const;
  std::vector<ConnectionId> connections() const;
  std::optional<ConnectionToken> token(ConnectionId conn) const;
  /// The slots taken on the connection.
  std::size_t stream_count(ConnectionId conn) const;
  bool is_control(StreamKey key) const;
  /// Whether every delivered byte was acknowledged or reset, those of closed connections included.
  bool is_settled() const;
  const std::vector<PeerAddr>& dialed() const { return dialed_; }
  const std::vector<Datagram>& datagrams() const { return datagrams_; }

  // --- The contract ---

  /// A dial that nobody listens for, or that reaches another peer, ends in `ConnectionClosed`.
  TransportResult<ConnectionId> dial(const PeerAddr& addr) override;
  TransportResult<Multiaddr> listen(const Multiaddr& addr) override;
  TransportResult<StreamId> open_stream(ConnectionId conn) override;
  TransportResult<> send_stream(ConnectionId conn, StreamId stream, Bytes data) override;
  TransportResult<> close_stream_write(ConnectionId conn, StreamId stream) override;
  TransportResult<> reset_stream(ConnectionId conn, StreamId stream) override;
  TransportResult<> ack_stream(ConnectionId conn, StreamId stream, std::uint64_t count) override;
  void set_control_stream(ConnectionId conn, StreamId stream, bool is_control) override;
  bool has_pending_writes() const override { return false; }
  TransportResult<> close(ConnectionId conn) override;
  TransportResult<std::vector<TransportEvent>> poll(Timestamp now) override;
  /// At once while it has something to report.
  Deadline next_deadline() const override;
  std::vector<Multiaddr> local_addresses() const override { return addrs_; }
  std::optional<std::uint64_t> local_addresses_revision() const override { return revision_; }
  std::vector<Multiaddr> active_inbound_connection_sources() const override;
  /// Only recorded.
  TransportResult<> send_datagram(const Multiaddr& target, ByteSpan payload) override;

  Result<void, IoError> attach(os::Registry, os::TokenSpace, os::WakeHandle) override { return {}; }
  void dispatch(const os::ReadinessEvent&) override {}

 private:
  struct Frame {
    enum class Type : std::uint8_t { Connect, Accept, Close, Open, Data, Credit, Fin, Reset };

    Type type;
    StreamId stream = {};
    Bytes data = {};
    std::uint64_t credit = 0;
    ConnectionEndpoint sender = {};  // of `Connect`
    std::uint64_t link = 0;          // the same for a connection at both its ends
    std::size_t from = 0;
  };
  struct Stream {
    std::uint64_t in_flight = 0;  // sent, and not yet acknowledged by the peer
    std::uint64_t unacknowledged = 0;
    bool blocked = false;
    bool control = false;
    bool sent_fin = false;
    bool received_fin = false;
  };
  struct Connection {
    std::uint64_t link;
    std::size_t remote;
    ConnectionEndpoint endpoint;
    bool dialed;
    bool established = false;
    std::uint64_t opened = 0;
    std::map<StreamId, Stream> streams = {};
    UnsettledConnections::Counts unsettled = {};  // of streams that have ended
  };

  std::optional<TransportError> take_failure(Op op);
  TransportResult<Stream*> find_stream(ConnectionId conn, StreamId stream);
  void post(const Connection& connection, Frame frame);
  void receive(Frame frame);
  void accept(Frame frame);
  void receive_on_stream(ConnectionId conn, Frame frame);
  void end_stream(ConnectionId conn, StreamId stream);
  void end_connection(ConnectionId conn, ConnectionCloseReason reason);
  bool is_full(const Connection& connection) const;

  MemoryNetwork& network_;
  std::size_t index_;
  PeerId peer_;
  std::vector<Multiaddr> addrs_;
  std::uint64_t revision_ = 0;
  MemoryOptions options_;
  ConnectionIdAllocator ids_;
  std::vector<Multiaddr> listening_;  // without certificate hashes
  Dials dials_ = Dials::Accept;
  bool paused_ = false;
  std::map<Op, TransportError> failures_;

  std::map<ConnectionId, Connection> connections_;
  std::map<std::uint64_t, ConnectionId> links_;
  UnsettledConnections unsettled_;
  std::deque<Frame> inbox_;
  std::vector<TransportEvent> events_;
  std::vector<PeerAddr> dialed_;
  std::vector<Datagram> datagrams_;
};

}  // namespace corvane::test
