#include "swarm/swarm_core.h"

#include <algorithm>
#include <utility>

#include "core/containers.h"

namespace corvane::swarm {
namespace {

/// Whether an action on a stream failed only because it raced with the stream's end.
bool is_gone(const TransportError& error) {
  return error.is<TransportError::ConnectionNotFound, TransportError::ClosedConnection,
                  TransportError::StreamNotFound>();
}

bool same_listener(const Multiaddr& a, const Multiaddr& b) {
  return a.without_certhashes() == b.without_certhashes();
}

}  // namespace

SwarmCore::SwarmCore(std::unique_ptr<Transport> transport, std::shared_ptr<EntropySource> entropy,
                     SwarmState state, PeerId local_peer)
    : entropy_(std::move(entropy)),
      transport_(std::move(transport)),
      state_(std::move(state)),
      local_peer_(local_peer) {}

Result<std::vector<SwarmEvent>, DriverError> SwarmCore::poll(Timestamp now) {
  flush();
  auto batch = transport_->poll(now);
  if (!batch) return fail(DriverError::Transport{std::move(batch.error())});

  const bool listeners_changed = refresh_certificate_hashes(*batch);
  refresh_local_addresses();
  if (listeners_changed) report_listen_addresses();

  for (TransportEvent& event : *batch) {
    state_.handle_transport_event(std::move(event), now.monotonic_ms);
    flush();
  }
  state_.handle_tick(now.monotonic_ms);
  flush();

  std::vector<SwarmEvent> events;
  events.reserve(state_.queued_events().size());
  while (auto event = state_.next_event()) events.push_back(std::move(*event));
  return events;
}

Deadline SwarmCore::next_deadline() const {
  if (state_.has_queued_work()) return 0;
  return earliest(transport_->next_deadline(), state_.next_deadline());
}

// An action is out of the queue before it runs, because running it may queue or drop others.
void SwarmCore::flush() {
  while (auto action = state_.next_action()) {
    match(*action, [this](auto& kind) { execute(std::move(kind)); });
  }
}

void SwarmCore::execute(Action::OpenStream action) {
  const auto stream = transport_->open_stream(action.connection);
  if (stream) {
    state_.start_outbound({action.connection, *stream}, action.protocol, action.kind);
  } else if (!stream.error().is<TransportError::ClosedConnection>()) {
    state_.open_failed(action, to_string(stream.error()));
  }
}

void SwarmCore::execute(Action::Send action) {
  const std::size_t whole_len = action.data.size();
  auto sent = transport_->send_stream(action.connection, action.stream, std::move(action.data));
  if (sent || is_gone(sent.error())) return;
  if (auto* full = sent.error().as<TransportError::StreamFull>()) {
    return state_.handle_send_full({action.connection, action.stream}, std::move(full->unsent),
                                   whole_len);
  }
  report_failure(action.connection, action.stream,
                 fmt::format("send_stream to connection {} stream {} failed: {}", action.connection,
                             action.stream, sent.error()));
}

void SwarmCore::execute(Action::CloseStreamWrite action) {
  const auto closed = transport_->close_stream_write(action.connection, action.stream);
  if (closed || is_gone(closed.error())) return;
  report_failure(action.connection, action.stream,
                 fmt::format("close_stream_write on connection {} stream {} failed: {}",
                             action.connection, action.stream, closed.error()));
}

void SwarmCore::execute(Action::ResetStream action) {
  const auto reset = transport_->reset_stream(action.connection, action.stream);
  if (reset) return;
  state_.reset_stream_failed({action.connection, action.stream});
  if (is_gone(reset.error())) return;
  report_failure(action.connection, action.stream,
                 fmt::format("reset_stream on connection {} stream {} failed: {}",
                             action.connection, action.stream, reset.error()));
}

void SwarmCore::execute(Action::Close action) {
  const auto closed = transport_->close(action.connection);
  if (closed || closed.error().is<TransportError::ConnectionNotFound>()) return;
  report_failure(
      action.connection, std::nullopt,
      fmt::format("close on connection {} failed: {}", action.connection, closed.error()));
}

void SwarmCore::execute(Action::AckStream action) {
  const auto acked = transport_->ack_stream(action.connection, action.stream, action.count);
  if (acked || acked.error().is<TransportError::ClosedConnection>()) return;
  report_failure(action.connection, action.stream,
                 fmt::format("ack_stream on connection {} stream {} failed: {}", action.connection,
                             action.stream, acked.error()));
}

void SwarmCore::execute(Action::SettleReset action) {
  const auto reset = transport_->reset_stream(action.connection, action.stream);
  if (reset || is_gone(reset.error())) return;
  report_failure(action.connection, action.stream,
                 fmt::format("settling connection {} stream {} failed: {}", action.connection,
                             action.stream, reset.error()));
}

void SwarmCore::execute(Action::SetControlStream action) {
  transport_->set_control_stream(action.connection, action.stream, action.control);
}

void SwarmCore::report_failure(ConnectionId connection, std::optional<StreamId> stream,
                               std::string detail) {
  state_.record_runtime_error(
      {std::nullopt, connection, stream, EndpointErrorKind::Transport, std::move(detail)});
}

Result<void, DriverError> SwarmCore::flush_after(Result<void, SwarmError> outcome) {
  if (!outcome) return fail(DriverError::Swarm{std::move(outcome.error())});
  flush();
  return {};
}

Result<ConnectionId, DriverError> SwarmCore::dial(const PeerAddr& target) {
  auto connection = transport_->dial(target);
  if (!connection) return fail(DriverError::Transport{std::move(connection.error())});
  state_.note_dial(*connection, target);
  return *connection;
}

Result<bool, DriverError> SwarmCore::abort_dial(ConnectionId connection) {
  if (!state_.is_pending_dial(connection)) return false;
  auto closed = transport_->close(connection);
  if (!closed && !closed.error().is<TransportError::ConnectionNotFound>()) {
    return fail(DriverError::Transport{std::move(closed.error())});
  }
  state_.take_pending_dial(connection);
  return true;
}

Result<void, DriverError> SwarmCore::disconnect(const PeerId& peer) {
  return flush_after(state_.disconnect(peer));
}

Result<void, DriverError> SwarmCore::ping(const PeerId& peer, Millis now) {
  ping::PingPayload payload;
  if (!entropy_->fill_bytes(payload)) return fail(DriverError::Entropy{});
  return flush_after(state_.ping(peer, payload, now));
}

Result<StreamKey, DriverError> SwarmCore::open_stream(const PeerId& peer,
                                                      std::string_view protocol) {
  flush();
  auto connection = state_.admit_user_open(peer, protocol);
  if (!connection) return fail(DriverError::Swarm{std::move(connection.error())});
  auto stream = transport_->open_stream(*connection);
  if (!stream) return fail(DriverError::Transport{std::move(stream.error())});

  const StreamKey key{*connection, *stream};
  state_.start_outbound(key, protocol, ProtocolKind::User);
  flush();
  return key;
}

Result<void, DriverError> SwarmCore::send_stream(const PeerId& peer, ConnectionId connection,
                                                 StreamId stream, Bytes data) {
  flush();
  auto admitted = state_.admit_user_write(peer, connection, stream, std::move(data));
  if (!admitted) {
    if (auto* full = admitted.error().as<SwarmError::StreamFull>()) {
      return fail(DriverError::SendFull{connection, stream, std::move(full->unsent)});
    }
    return fail(DriverError::Swarm{std::move(admitted.error())});
  }
  auto sent = transport_->send_stream(connection, stream, std::move(*admitted));
  if (sent) return {};
  if (auto* full = sent.error().as<TransportError::StreamFull>()) {
    return fail(DriverError::SendFull{connection, stream, std::move(full->unsent)});
  }
  return fail(DriverError::Transport{std::move(sent.error())});
}

Result<void, DriverError> SwarmCore::close_stream_write(const PeerId& peer, ConnectionId connection,
                                                        StreamId stream) {
  return flush_after(state_.close_stream_write(peer, connection, stream));
}

Result<void, DriverError> SwarmCore::reset_stream(const PeerId& peer, ConnectionId connection,
                                                  StreamId stream) {
  return flush_after(state_.reset_stream(peer, connection, stream));
}

Result<std::vector<PeerAddr>, DriverError> SwarmCore::listen_on_bound_addrs() {
  std::vector<PeerAddr> listening;
  for (const Multiaddr& bound : transport_->local_addresses()) {
    auto active = transport_->listen(bound);
    if (!active) return fail(DriverError::Transport{std::move(active.error())});

    ++listen_revision_;
    const auto known = std::ranges::find_if(
        listen_addrs_, [&](const Multiaddr& addr) { return same_listener(addr, *active); });
    if (known == listen_addrs_.end()) {
      listen_addrs_.push_back(*active);
    } else {
      *known = *active;
    }

    auto addr = local_peer_addr(std::move(*active));
    if (!addr) return fail(DriverError::Transport{std::move(addr.error())});
    listening.push_back(std::move(*addr));
  }
  return listening;
}

Result<PeerAddr, TransportError> SwarmCore::local_peer_addr(Multiaddr addr) const {
  auto joined = PeerAddr::create(addr, local_peer_);
  if (!joined) {
    return fail(TransportError::LocalPeerAddress{std::move(addr), std::move(joined.error())});
  }
  return std::move(*joined);
}

void SwarmCore::set_advertised_addrs(std::vector<Multiaddr> addrs) {
  if (addrs == advertised_addrs_) return;
  advertised_addrs_ = std::move(addrs);
  ++advertised_revision_;
}

/// Whether a listen address got new certificate hashes.
bool SwarmCore::refresh_certificate_hashes(std::span<const TransportEvent> events) {
  bool changed = false;
  for (const TransportEvent& event : events) {
    const auto* renewed = event.as<TransportEvent::NewListenAddr>();
    if (!renewed) continue;
    for (Multiaddr& addr : listen_addrs_) {
      if (addr == renewed->addr || !same_listener(addr, renewed->addr)) continue;
      addr = renewed->addr;
      changed = true;
    }
  }
  if (changed) ++listen_revision_;
  return changed;
}

void SwarmCore::refresh_local_addresses() {
  std::optional<AddressRevisions> revisions;
  if (const auto revision = transport_->local_addresses_revision()) {
    revisions = AddressRevisions{*revision, advertised_revision_, listen_revision_};
  }
  if (revisions && revisions == address_cache_) return;
  address_cache_ = revisions;

  std::vector<Multiaddr> addrs = transport_->local_addresses();
  for (const Multiaddr& extra : advertised_addrs_) {
    if (!contains(addrs, extra)) addrs.push_back(extra);
  }
  state_.set_local_addresses(std::move(addrs));
}

void SwarmCore::report_listen_addresses() {
  std::vector<PeerAddr> addrs;
  for (const Multiaddr& listening : listen_addrs_) {
    if (auto addr = local_peer_addr(listening)) addrs.push_back(std::move(*addr));
  }
  state_.record_listen_addresses(std::move(addrs));
}

}  // namespace corvane::swarm
