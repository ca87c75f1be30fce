#include "transport/transport_set.h"

#include <algorithm>

#include "core/containers.h"

namespace corvane {
namespace {

constexpr std::uint32_t kMemberBits = 8;

auto not_found(ConnectionId conn) { return fail(TransportError::ConnectionNotFound{conn}); }

}  // namespace

Result<void, TransportSetError> TransportSet::insert(
    TransportKind kind, std::vector<ConnectionNamespace> namespaces,
    std::unique_ptr<BlockingTransport>&& transport) {
  using enum TransportSetErrorKind;
  if (namespaces.empty()) {
    return fail(NoNamespace, "a member must claim at least one connection namespace");
  }
  if (std::ranges::find(members_, kind, &Member::kind) != members_.end()) {
    return fail(DuplicateKind, "this set already has a transport for {} addresses", kind);
  }
  for (const ConnectionNamespace ns : namespaces) {
    if (owner_of(ns)) {
      return fail(NamespaceClaimed, "{} is already claimed by another member of this set", ns);
    }
  }
  if (attachment_) {
    if (auto attached = attachment_->attach_member(members_.size(), *transport); !attached) {
      return fail(Attach, "could not attach the member to the shared poll ({}): {}",
                  attached.error().kind(), attached.error());
    }
  }
  members_.push_back({kind, std::move(namespaces), std::move(transport)});
  return {};
}

TransportResult<ConnectionId> TransportSet::dial(const PeerAddr& addr) {
  const auto found = for_addr(addr.transport_addr(), "dial target");
  if (!found) return fail(found.error());
  const Member& member = **found;
  auto conn = member.transport->dial(addr);
  if (!conn || contains(member.namespaces, conn->ns())) return conn;
  (void)member.transport->close(*conn);
  return fail(TransportError::DialFailed{
      *conn, fmt::format("the {} member allocated {} in {}, a namespace it did not claim",
                         member.kind, *conn, conn->ns())});
}

TransportResult<Multiaddr> TransportSet::listen(const Multiaddr& addr) {
  const auto member = for_addr(addr, "listen address");
  if (!member) return fail(member.error());
  return (*member)->transport->listen(addr);
}

TransportResult<> TransportSet::send_datagram(const Multiaddr& target, ByteSpan payload) {
  const auto member = for_addr(target, "datagram target");
  if (!member) return fail(member.error());
  return (*member)->transport->send_datagram(target, payload);
}

TransportResult<StreamId> TransportSet::open_stream(ConnectionId conn) {
  Transport* owner = owner_of(conn.ns());
  return owner ? owner->open_stream(conn) : not_found(conn);
}

TransportResult<> TransportSet::send_stream(ConnectionId conn, StreamId stream, Bytes data) {
  Transport* owner = owner_of(conn.ns());
  return owner ? owner->send_stream(conn, stream, std::move(data)) : not_found(conn);
}

TransportResult<> TransportSet::close_stream_write(ConnectionId conn, StreamId stream) {
  Transport* owner = owner_of(conn.ns());
  return owner ? owner->close_stream_write(conn, stream) : not_found(conn);
}

TransportResult<> TransportSet::reset_stream(ConnectionId conn, StreamId stream) {
  Transport* owner = owner_of(conn.ns());
  return owner ? owner->reset_stream(conn, stream) : not_found(conn);
}

TransportResult<> TransportSet::ack_stream(ConnectionId conn, StreamId stream,
                                           std::uint64_t count) {
  Transport* owner = owner_of(conn.ns());
  return owner ? owner->ack_stream(conn, stream, count) : TransportResult<>();
}

void TransportSet::set_control_stream(ConnectionId conn, StreamId stream, bool is_control) {
  if (Transport* owner = owner_of(conn.ns())) owner->set_control_stream(conn, stream, is_control);
}

TransportResult<> TransportSet::close(ConnectionId conn) {
  Transport* owner = owner_of(conn.ns());
  return owner ? owner->close(conn) : not_found(conn);
}

bool TransportSet::has_pending_writes() const {
  return std::ranges::any_of(
      members_, [](const Member& member) { return member.transport->has_pending_writes(); });
}

TransportResult<std::vector<TransportEvent>> TransportSet::poll(Timestamp now) {
  if (!queued_events_.empty()) return std::exchange(queued_events_, {});
  if (queued_errors_.empty()) {
    for (const Member& member : members_) {
      if (auto events = member.transport->poll(now)) {
        append_moved(queued_events_, std::move(*events));
      } else {
        queued_errors_.push_back(std::move(events.error()));
      }
    }
  }
  if (auto error = pop_front(queued_errors_)) return fail(std::move(*error));
  return std::exchange(queued_events_, {});
}

Deadline TransportSet::next_deadline() const {
  if (!queued_events_.empty() || !queued_errors_.empty()) return 0;
  Deadline next;
  for (const Member& member : members_) next = earliest(next, member.transport->next_deadline());
  return next;
}

std::vector<Multiaddr> TransportSet::local_addresses() const {
  return gather(&Transport::local_addresses);
}

std::vector<Multiaddr> TransportSet::active_inbound_connection_sources() const {
  return gather(&Transport::active_inbound_connection_sources);
}

std::optional<std::uint64_t> TransportSet::local_addresses_revision() const {
  std::uint64_t sum = members_.size();  // a member that joins is a change too
  for (const Member& member : members_) {
    const auto revision = member.transport->local_addresses_revision();
    if (!revision) return std::nullopt;
    sum += *revision;
  }
  return sum;
}

Result<void, IoError> TransportSet::attach(os::Registry registry, os::TokenSpace space,
                                           os::WakeHandle waker) {
  Attachment attachment{std::move(registry), space, std::move(waker)};
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (auto attached = attachment.attach_member(i, *members_[i].transport); !attached) {
      return attached;
    }
  }
  attachment_ = std::move(attachment);
  return {};
}

void TransportSet::dispatch(const os::ReadinessEvent& event) {
  if (!attachment_ || attachment_->space.bits < kMemberBits) return;
  const auto index = attachment_->space.index_of(event.token);
  if (!index) return;
  const std::uint64_t member = *index >> (attachment_->space.bits - kMemberBits);
  if (member < members_.size()) members_[member].transport->dispatch(event);
}

Result<void, IoError> TransportSet::Attachment::attach_member(std::size_t index,
                                                              BlockingTransport& transport) const {
  const auto part = space.subspace(index, kMemberBits);
  if (!part) return fail(part.error());
  return transport.attach(registry, *part, waker);
}

Transport* TransportSet::owner_of(ConnectionNamespace ns) const {
  for (const Member& member : members_) {
    if (contains(member.namespaces, ns)) return member.transport.get();
  }
  return nullptr;
}

TransportResult<const TransportSet::Member*> TransportSet::for_addr(const Multiaddr& addr,
                                                                    std::string_view op) const {
  const auto kind = addr.transport_kind();
  if (!kind) {
    return fail(
        TransportError::InvalidAddress{op, fmt::format("{} is not a transport address", addr)});
  }
  const auto member = std::ranges::find(members_, *kind, &Member::kind);
  if (member == members_.end()) {
    return fail(TransportError::InvalidAddress{
        op, fmt::format("this set has no {} transport for {}", *kind, addr)});
  }
  return &*member;
}

std::vector<Multiaddr> TransportSet::gather(std::vector<Multiaddr> (Transport::*list)()
                                                const) const {
  std::vector<Multiaddr> all;
  for (const Member& member : members_) append_moved(all, (*member.transport.*list)());
  return all;
}

}  // namespace corvane
