// The endpoint's socket transports behind the one contract that the connection manager uses.
// Memory: nothing per connection, only the events and errors of one `poll`. Used by one thread at
// a time.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "transport/transport.h"

namespace corvane {

enum class TransportSetErrorKind : std::uint8_t {
  DuplicateKind,
  NamespaceClaimed,
  NoNamespace,
  Attach
};
using TransportSetError = Error<TransportSetErrorKind>;

/// The endpoint's socket transports, at most one of each kind, behind one contract. Addresses are
/// routed by their kind and connections by their namespace, so it keeps nothing per connection.
class TransportSet final : public BlockingTransport {
 public:
  /// Adds a member that issues identifiers in `namespaces`. A refused `transport` stays with the
  /// caller.
  Result<void, TransportSetError> insert(TransportKind kind,
                                         std::vector<ConnectionNamespace> namespaces,
                                         std::unique_ptr<BlockingTransport>&& transport);

  TransportResult<ConnectionId> dial(const PeerAddr& addr) override;
  TransportResult<Multiaddr> listen(const Multiaddr& addr) override;
  TransportResult<StreamId> open_stream(ConnectionId conn) override;
  TransportResult<> send_stream(ConnectionId conn, StreamId stream, Bytes data) override;
  TransportResult<> close_stream_write(ConnectionId conn, StreamId stream) override;
  TransportResult<> reset_stream(ConnectionId conn, StreamId stream) override;
  TransportResult<> ack_stream(ConnectionId conn, StreamId stream, std::uint64_t count) override;
  void set_control_stream(ConnectionId conn, StreamId stream, bool is_control) override;
  bool has_pending_writes() const override;
  TransportResult<> close(ConnectionId conn) override;

  /// A failing member loses no other member's events: each error is returned once, and the events
  /// gathered beside it by the next call.
  TransportResult<std::vector<TransportEvent>> poll(Timestamp now) override;
  Deadline next_deadline() const override;
  std::vector<Multiaddr> local_addresses() const override;
  std::optional<std::uint64_t> local_addresses_revision() const override;
  std::vector<Multiaddr> active_inbound_connection_sources() const override;
  TransportResult<> send_datagram(const Multiaddr& target, ByteSpan payload) override;

  Result<void, IoError> attach(os::Registry registry, os::TokenSpace space,
                               os::WakeHandle waker) override;
  void dispatch(const os::ReadinessEvent& event) override;

 private:
  struct Member {
    TransportKind kind;
    std::vector<ConnectionNamespace> namespaces;  // never empty
    std::unique_ptr<BlockingTransport> transport;
  };

  struct Attachment {
    os::Registry registry;
    os::TokenSpace space;
    os::WakeHandle waker;

    Result<void, IoError> attach_member(std::size_t index, BlockingTransport& transport) const;
  };

  Transport* owner_of(ConnectionNamespace ns) const;
  TransportResult<const Member*> for_addr(const Multiaddr& addr, std::string_view op) const;
  std::vector<Multiaddr> gather(std::vector<Multiaddr> (Transport::*list)() const) const;

  std::vector<Member> members_;  // a member's index is its part of the token space
  std::vector<TransportEvent> queued_events_;
  std::deque<TransportError> queued_errors_;
  std::optional<Attachment> attachment_;
};

}  // namespace corvane
