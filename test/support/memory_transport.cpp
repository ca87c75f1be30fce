/*
 * Carries the transport contract between objects in one process by passing frames instead of
 * packets. A call such as `dial` or `send_stream` changes the caller's own state at once and posts
 * a frame to the other end's inbox, which that end works through in its next `poll`. Each end
 * keeps its own record of a connection and finds it by the link number in the frame. Bytes
 * delivered but not acknowledged outlive their stream and even their connection: the debt moves
 * from the stream to the connection's `unsettled` counts, and from there to `unsettled_`.
 */
#include "support/memory_transport.h"

#include <algorithm>

#include "core/containers.h"

namespace corvane::test {

// A deadline of 0 is still a deadline, so one queued event makes the network busy. A paused
// transport reports none for its waiting frames, so an idle network may still hold undelivered
// ones.
bool MemoryNetwork::is_idle() const {
  return std::ranges::none_of(nodes_, [](auto* node) { return node && node->next_deadline(); });
}

MemoryTransport::MemoryTransport(MemoryNetwork& network, PeerId peer, std::vector<Multiaddr> addrs,
                                 MemoryOptions options)
    : network_(network),
      index_(network.nodes_.size()),
      peer_(peer),
      addrs_(std::move(addrs)),
      options_(options),
      ids_(options.ns) {
  network_.nodes_.push_back(this);
}

// The slot is set to null and not erased, because other transports hold indices into `nodes_` that
// must stay valid. `post` drops frames for a null slot.
MemoryTransport::~MemoryTransport() {
  for (const auto& [conn, connection] : connections_) post(connection, {Frame::Type::Close});
  network_.nodes_[index_] = nullptr;
}

void MemoryTransport::set_local_addresses(std::vector<Multiaddr> addrs) {
  addrs_ = std::move(addrs);
  ++revision_;
}

PeerAddr MemoryTransport::peer_addr() const {
  return PeerAddr::create(addrs_.at(0), peer_).value();
}

std::vector<ConnectionId> MemoryTransport::connections() const { return keys_of(connections_); }

std::optional<ConnectionToken> MemoryTransport::token(ConnectionId conn) const {
  return connections_.at(conn).endpoint.connection_token;
}

std::size_t MemoryTransport::stream_count(ConnectionId conn) const {
  const Connection& connection = connections_.at(conn);
  return connection.streams.size() + connection.unsettled.size();
}

bool MemoryTransport::is_control(StreamKey key) const {
  return connections_.at(key.conn).streams.at(key.stream).control;
}

bool MemoryTransport::is_settled() const {
  for (const auto& [conn, connection] : connections_) {
    if (!connection.unsettled.empty()) return false;
    for (const auto& [id, stream] : connection.streams) {
      if (stream.unacknowledged > 0) return false;
    }
  }
  return unsettled_.empty();
}

// Returns an identifier even when nobody can be reached: the failure follows as an event, and no
// connection is stored for it. A dial failed by `fail_next` is not recorded in `dialed_`.
TransportResult<ConnectionId> MemoryTransport::dial(const PeerAddr& addr) {
  if (auto error = take_failure(Op::Dial)) return fail(*error);
  dialed_.push_back(addr);
  const ConnectionId conn = ids_.allocate().value();

  // Slots of destroyed transports are null, and a transport does not find itself. Certificate
  // hashes are dropped here as in `listen`, so an address with them matches one without. If two
  // transports listen on one address, the one created first gets the dial.
  const auto listener = std::ranges::find_if(network_.nodes_, [&](const MemoryTransport* node) {
    return node && node != this &&
           contains(node->listening_, addr.transport_addr().without_certhashes());
  });
  const bool reachable = listener != network_.nodes_.end() && (*listener)->dials_ != Dials::Refuse;
  if (!reachable || (*listener)->peer_ != addr.peer_id()) {
    inject(TransportEvent::ConnectionClosed{
        conn, ConnectionCloseReason::Error{reachable ? "unexpected peer" : "connection refused"}});
    return conn;
  }

  ConnectionToken token;
  for (std::uint8_t& byte : token) byte = static_cast<std::uint8_t>(network_.tokens_.next());
  const Connection connection{network_.tokens_.next(),
                              (*listener)->index_,
                              {addr.transport_addr(), addr.peer_id(), token},
                              true};
  connections_.emplace(conn, connection);
  links_.emplace(connection.link, conn);
  // With `Ignore` nothing is posted, so the connection stays unestablished and refuses streams
  // until this side closes it.
  if ((*listener)->dials_ == Dials::Accept) {
    post(connection, {.type = Frame::Type::Connect, .sender = {addrs_.at(0), peer_, token}});
  }
  return conn;
}

TransportResult<Multiaddr> MemoryTransport::listen(const Multiaddr& addr) {
  if (auto error = take_failure(Op::Listen)) return fail(*error);
  if (!contains(listening_, addr.without_certhashes())) {
    listening_.push_back(addr.without_certhashes());
    inject(TransportEvent::NewListenAddr{addr});
  }
  return addr;
}

TransportResult<StreamId> MemoryTransport::open_stream(ConnectionId conn) {
  if (auto error = take_failure(Op::Open)) return fail(*error);
  Connection* connection = find_value(connections_, conn);
  if (!connection) return fail(TransportError::ConnectionNotFound{conn});
  if (!connection->established) {
    return fail(TransportError::WrongConnectionState{conn, ConnectionState::Connecting,
                                                     ConnectionState::Connected});
  }
  if (is_full(*connection)) return fail(TransportError::ResourceExhausted{"streams"});

  // The dialler's streams are odd, the listener's even.
  const StreamId stream{2 * connection->opened++ + (connection->dialed ? 1 : 2)};
  // `opened` starts at 0, so the dialler gets 1, 3, 5 and the listener 2, 4, 6, and both can open
  // streams at once without a clash.
  connection->streams.try_emplace(stream);
  post(*connection, {Frame::Type::Open, stream});
  inject(TransportEvent::OutboundStreamOpened{conn, stream});
  return stream;
}

TransportResult<> MemoryTransport::send_stream(ConnectionId conn, StreamId stream, Bytes data) {
  if (auto error = take_failure(Op::Send)) return fail(*error);
  const auto found = find_stream(conn, stream);
  if (!found) return fail(found.error());
  Stream& state = **found;
  if (state.sent_fin) {
    return fail(TransportError::StreamSendFailed{conn, stream, "the write side is closed"});
  }

  // `in_flight` stays within the window, so the subtraction cannot wrap. With the default window
  // of 262,144 bytes and nothing in flight, a send of 300,000 takes 262,144 and hands back 37,856
  // in `StreamFull`. Once the peer acknowledges 100,000, the next send can take that many.
  const Bytes taken = data.take_front(options_.window - state.in_flight);
  state.in_flight += taken.size();
  // Copied, as a wire would: the receiver owns what it is given.
  if (!taken.empty()) {
    post(connections_.at(conn), {Frame::Type::Data, stream, Bytes::copy_of(taken.span())});
  }
  if (data.empty()) return {};
  state.blocked = true;
  return fail(TransportError::StreamFull{conn, stream, std::move(data)});
}

TransportResult<> MemoryTransport::close_stream_write(ConnectionId conn, StreamId stream) {
  if (auto error = take_failure(Op::CloseWrite)) return fail(*error);
  const auto found = find_stream(conn, stream);
  if (!found) return fail(found.error());
  if (std::exchange((*found)->sent_fin, true)) return {};
  post(connections_.at(conn), {Frame::Type::Fin, stream});
  // The stream ends here only if the peer finished first; otherwise it ends when the peer's `Fin`
  // arrives. `end_stream` removes the entry, so `found` must not be used afterwards.
  if ((*found)->received_fin) end_stream(conn, stream);
  return {};
}

TransportResult<> MemoryTransport::reset_stream(ConnectionId conn, StreamId stream) {
  if (auto error = take_failure(Op::Reset)) return fail(*error);
  // Looks first among closed connections, then among ended streams, then among live ones. In the
  // first two cases the stream is already over, so only its debt is dropped, without a frame or an
  // event.
  if (unsettled_.abandon(conn, stream)) return {};
  Connection* connection = find_value(connections_, conn);
  if (connection && connection->unsettled.erase(stream) > 0) return {};
  const auto found = find_stream(conn, stream);
  if (!found) return fail(found.error());
  (*found)->unacknowledged = 0;
  // With the debt cleared first, `end_stream` leaves no unsettled entry and the slot is free at
  // once. `connection` is not null here, because `find_stream` succeeded.
  post(*connection, {Frame::Type::Reset, stream});
  end_stream(conn, stream);
  return {};
}

TransportResult<> MemoryTransport::ack_stream(ConnectionId conn, StreamId stream,
                                              std::uint64_t count) {
  if (auto error = take_failure(Op::Ack)) return fail(*error);
  Connection* connection = find_value(connections_, conn);
  if (!connection) {
    if (const auto acked = unsettled_.ack(conn, stream, count); !acked) return fail(acked.error());
    return {};
  }
  Stream* live = find_value(connection->streams, stream);
  std::uint64_t* owed = live ? &live->unacknowledged : find_value(connection->unsettled, stream);
  // A stream that was reset, or that ended with nothing owed, has no entry left, so a late
  // acknowledgement succeeds and does nothing.
  if (!owed) return {};
  if (count > *owed) {
    return fail(TransportError::AckExceedsUnacknowledged{conn, stream, count, *owed});
  }
  *owed -= count;
  if (live) {
    post(*connection, {.type = Frame::Type::Credit, .stream = stream, .credit = count});
  } else if (*owed == 0) {
    connection->unsettled.erase(stream);
  }
  return {};
}

void MemoryTransport::set_control_stream(ConnectionId conn, StreamId stream, bool is_control) {
  if (const auto found = find_stream(conn, stream)) (*found)->control = is_control;
}

TransportResult<> MemoryTransport::close(ConnectionId conn) {
  if (auto error = take_failure(Op::Close)) return fail(*error);
  const Connection* connection = find_value(connections_, conn);
  if (!connection) return fail(TransportError::ConnectionNotFound{conn});
  // Posted before `end_connection`, which removes the entry that `connection` points to.
  post(*connection, {Frame::Type::Close});
  end_connection(conn, ConnectionCloseReason::Local{});
  return {};
}

// A failure set for `Poll` leaves inbox and events for the next call. While paused, events already
// queued are still returned. Receiving a frame posts only to other transports, so the loop does
// not feed itself.
TransportResult<std::vector<TransportEvent>> MemoryTransport::poll(Timestamp) {
  if (auto error = take_failure(Op::Poll)) return fail(*error);
  while (!paused_ && !inbox_.empty()) receive(*pop_front(inbox_));
  return std::exchange(events_, {});
}

Deadline MemoryTransport::next_deadline() const {
  return events_.empty() && (paused_ || inbox_.empty()) ? Deadline() : 0;
}

std::vector<Multiaddr> MemoryTransport::active_inbound_connection_sources() const {
  std::vector<Multiaddr> sources;
  for (const auto& [conn, connection] : connections_) {
    if (!connection.dialed) sources.push_back(connection.endpoint.remote_addr);
  }
  return sources;
}

TransportResult<> MemoryTransport::send_datagram(const Multiaddr& target, ByteSpan payload) {
  datagrams_.push_back({target, to_vec(payload)});
  return {};
}

std::optional<TransportError> MemoryTransport::take_failure(Op op) {
  return take_value(failures_, op);
}

TransportResult<MemoryTransport::Stream*> MemoryTransport::find_stream(ConnectionId conn,
                                                                       StreamId stream) {
  Connection* connection = find_value(connections_, conn);
  if (!connection) return fail(TransportError::ConnectionNotFound{conn});
  Stream* found = find_value(connection->streams, stream);
  if (!found) return fail(TransportError::StreamNotFound{conn, stream});
  return found;
}

// Ended streams with bytes still owed count too, so a reader that does not acknowledge runs out of
// slots.
bool MemoryTransport::is_full(const Connection& connection) const {
  return connection.streams.size() + connection.unsettled.size() >= options_.max_streams;
}

void MemoryTransport::post(const Connection& connection, Frame frame) {
  frame.link = connection.link;
  frame.from = index_;
  if (auto* remote = network_.nodes_[connection.remote]) remote->inbox_.push_back(std::move(frame));
}

void MemoryTransport::receive(Frame frame) {
  if (frame.type == Frame::Type::Connect) return accept(std::move(frame));
  // Frames may still arrive after this side has closed the connection; their link is gone, so they
  // are dropped.
  if (!links_.contains(frame.link)) return;
  const ConnectionId conn = links_.at(frame.link);
  Connection& connection = connections_.at(conn);
  switch (frame.type) {
    case Frame::Type::Accept:
      connection.established = true;
      return inject(TransportEvent::ConnectionEstablished{conn, connection.endpoint});
    case Frame::Type::Close: return end_connection(conn, ConnectionCloseReason::Remote{0});
    case Frame::Type::Open:
      // The ends can disagree on how many slots are taken, as each counts the bytes it owes
      // itself. The refusal ends the stream at the opener, and data already sent on it finds no
      // stream here.
      if (is_full(connection)) return post(connection, {Frame::Type::Reset, frame.stream});
      connection.streams.try_emplace(frame.stream);
      return inject(TransportEvent::IncomingStream{conn, frame.stream});
    default: return receive_on_stream(conn, std::move(frame));
  }
}

// The listener's end is established at once, the dialler's only when `Accept` arrives. `Accept` is
// the first frame sent back on the link, so the dialler learns of the connection before any stream
// on it.
void MemoryTransport::accept(Frame frame) {
  const ConnectionId conn = ids_.allocate().value();
  const Connection connection{frame.link, frame.from, frame.sender, false, true};
  connections_.emplace(conn, connection);
  links_.emplace(frame.link, conn);
  post(connection, {Frame::Type::Accept});
  inject(TransportEvent::IncomingConnection{conn, {frame.sender.remote_addr, {}, {}}});
  inject(TransportEvent::ConnectionEstablished{conn, frame.sender});
}

void MemoryTransport::receive_on_stream(ConnectionId conn, Frame frame) {
  Stream* stream = find_value(connections_.at(conn).streams, frame.stream);
  if (!stream) return;
  switch (frame.type) {
    case Frame::Type::Data:
      stream->unacknowledged += frame.data.size();
      return inject(TransportEvent::StreamData{conn, frame.stream, std::move(frame.data)});
    case Frame::Type::Credit:
      stream->in_flight -= frame.credit;
      // An acknowledgement of 0 bytes makes no room and leaves `blocked` set. Clearing the flag
      // limits this to one event until a send is cut short again.
      if (frame.credit > 0 && std::exchange(stream->blocked, false) && !stream->sent_fin) {
        inject(TransportEvent::StreamWritable{conn, frame.stream});
      }
      return;
    case Frame::Type::Fin:
      stream->received_fin = true;
      inject(TransportEvent::StreamRemoteWriteClosed{conn, frame.stream});
      if (stream->sent_fin) end_stream(conn, frame.stream);
      return;
    default: return end_stream(conn, frame.stream);
  }
}

// The stream must be live. If 500 bytes were delivered and 200 acknowledged, the other 300 move to
// `unsettled` and keep the slot taken; with nothing owed the slot is free at once.
void MemoryTransport::end_stream(ConnectionId conn, StreamId stream) {
  Connection& connection = connections_.at(conn);
  const std::uint64_t owed = take_value(connection.streams, stream).value().unacknowledged;
  if (owed > 0) connection.unsettled.emplace(stream, owed);
  inject(TransportEvent::StreamClosed{conn, stream});
}

// Streams still open get no `StreamClosed` of their own; `ConnectionClosed` stands for them.
void MemoryTransport::end_connection(ConnectionId conn, ConnectionCloseReason reason) {
  Connection connection = take_value(connections_, conn).value();
  links_.erase(connection.link);
  for (const auto& [id, stream] : connection.streams) {
    // An identifier is in `streams` or in `unsettled`, not in both, so `emplace` loses no count.
    connection.unsettled.emplace(id, stream.unacknowledged);
  }
  unsettled_.insert(conn, std::move(connection.unsettled));
  inject(TransportEvent::ConnectionClosed{conn, std::move(reason)});
}

}  // namespace corvane::test
