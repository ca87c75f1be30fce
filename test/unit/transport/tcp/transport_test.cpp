/*
 * Runs two complete transports against each other over loopback, or one against a hand-driven
 * channel that can break the protocol or stop reading. A turn harvests readiness, dispatches it to
 * both transports, polls the nodes that are not paused and queues their events, which await, take
 * and Traffic then consume. Protocol time is a clock that moves only when a test advances it,
 * while the kernel and the seal pool work in real time. Each test calls start first, and then
 * usually connect or connect_raw, which set the connection ids that later steps use.
 */
#include "transport/tcp/transport.h"

#include <sys/resource.h>

#include <functional>
#include <ostream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client_socket.h"
#include "os/shared_poll.h"
#include "support/identities.h"
#include "support/manual_clock.h"
#include "support/outcome.h"
#include "support/raw_channel.h"
#include "support/seeded_entropy.h"
#include "transport/tcp/std_provider.h"

namespace corvane::tcp {
namespace {

using namespace test;
using Event = TransportEvent;
using yamux::Frame;

/// The system's sockets, with a note of the most bytes that were offered to one in one call.
struct MeasuredProvider final : StdTcpProvider {
  explicit MeasuredProvider(std::size_t& largest_send) : largest_send(largest_send) {}

  TcpResult<std::size_t> send(SocketHandle handle, ByteSpan bytes) override {
    // Noted before the call, so bytes that the socket then refuses count as well.
    largest_send = std::max(largest_send, bytes.size());
    return StdTcpProvider::send(handle, bytes);
  }

  std::size_t& largest_send;
};

struct Node {
  Node(std::uint8_t key, const TcpConfig& config)
      : identity(ed25519_key(key)),
        tcp(TcpTransport::with_config(std::make_unique<MeasuredProvider>(largest_send), identity,
                                      config)
                .value()) {}

  /// Removes the oldest event of a kind.
  template <class Kind>
  std::optional<Kind> take() {
    // Events of other kinds stay queued in their order, so a test can await a later event first
    // and still find the earlier ones.
    const auto it = std::ranges::find_if(events, [](const Event& e) { return e.is<Kind>(); });
    if (it == events.end()) return std::nullopt;
    Kind event = std::move(*it->template as<Kind>());
    events.erase(it);
    return event;
  }

  // Must stay ahead of `tcp`: the provider inside the transport keeps a reference to this counter,
  // which therefore has to be built before it and destroyed after it.
  std::size_t largest_send = 0;
  Keypair identity;
  std::unique_ptr<TcpTransport> tcp;
  std::deque<Event> events;
  // While set, turn neither polls the node nor heeds its deadline. The kernel still completes
  // connections and takes in bytes for it, so to its peer it looks like a host that has gone
  // silent.
  bool paused = false;
};

/// Two transports on loopback, on one poll and a hand-moved clock. As the engine does, the test
/// sleeps unless a deadline is due, so a lost wake-up fails it.
class Tcp : public testing::Test, public os::PollSource {
 protected:
  void start(const TcpConfig& client_config = {}, const TcpConfig& server_config = {},
             std::string_view host = "/ip4/127.0.0.1") {
    // Built in place, because the provider refers to a counter inside the node; a node that moved
    // would leave that reference behind.
    client.emplace(1, client_config);
    server.emplace(2, server_config);
    // Attaching reaches into both nodes, so they have to exist by now.
    poll.attach_transports(*this).value();
    addr = server->tcp->listen(multiaddr(std::string(host) + "/tcp/0")).value();
  }

  void turn() {
    Deadline due;
    for (Node* node : {&*client, &*server}) {
      if (!node->paused) due = earliest(due, node->tcp->next_deadline());
    }
    const auto before = std::chrono::steady_clock::now();
    // A deadline still in the future does not shorten the sleep, since the manual clock cannot
    // reach it while the test waits. Only traffic or another thread's wake can end the sleep
    // early.
    poll.harvest(*this, due && *due <= clock.now_ms() ? 0 : kPatienceMs).value();
    if (std::chrono::steady_clock::now() - before >= std::chrono::milliseconds(kPatienceMs)) {
      throw std::runtime_error("nothing happened");
    }
    for (Node* node : {&*client, &*server}) {
      if (!node->paused) poll_once(*node);
    }
  }

  void poll_once(Node& node) {
    auto events = node.tcp->poll(clock.now()).value();
    for (Event& event : events) node.events.push_back(std::move(event));
  }

  /// Polls for as long as the node has something to do at the present time.
  void settle(Node& node) {
    do {
      poll.harvest(*this, 0).value();
      // A deadline at or before the present means that the node wants to be polled again without
      // waiting for a socket. No deadline counts as the largest time and ends the loop after this
      // pass.
      poll_once(node);
    } while (node.tcp->next_deadline().value_or(kMaxU64) <= clock.now_ms());
  }

  template <class Kind>
  Kind await(Node& node) {
    while (true) {
      // Looks in the queue before turning, because the event may have come in while another one
      // was awaited, and a turn with nothing left to happen would throw.
      if (auto event = node.take<Kind>()) return std::move(*event);
      turn();
    }
  }

  std::string await_close(Node& node) {
    return to_string(await<Event::ConnectionClosed>(node).reason);
  }

  TransportResult<ConnectionId> dial() {
    return client->tcp->dial(PeerAddr::create(addr, server->identity.peer_id()).value());
  }

  void connect() {
    // Each side has its own id for the one connection: `outbound` is valid on the client,
    // `inbound` on the server.
    outbound = dial().value();
    await<Event::ConnectionEstablished>(*client);
    inbound = await<Event::ConnectionEstablished>(*server).conn;
  }

  /// Connects a bare socket to the server and takes it through the upgrade.
  void connect_raw() {
    raw_socket = connect_to(addr);
    raw_write(raw.hello());
    ByteVec reply;
    // The server's answer may take several turns to arrive, and raw_read stays empty until the
    // channel has a handshake message to send back.
    while (reply.empty()) {
      turn();
      reply = raw_read();
    }
    raw_write(reply);
    // The multiplexer is proposed under encryption, so this can only follow the handshake message
    // above. The server reports the connection as established after it.
    raw_write(raw.encrypt(RawChannel::proposal("/yamux/1.0.0")));
    inbound = await<Event::ConnectionEstablished>(*server).conn;
  }

  // A write that fails counts as 0 bytes, and the turn then gives the server a chance to read
  // before the rest is tried again.
  void raw_write(ByteSpan bytes) {
    while (!(bytes = bytes.subspan(raw_socket->write(bytes).value_or(0))).empty()) turn();
  }

  void raw_send(const std::vector<Frame>& frames) {
    raw_write(raw.encrypt(RawChannel::encode(frames)));
  }

  /// Takes in all that has arrived, and returns the channel's reply.
  ByteVec raw_read() {
    ByteVec buffer(1 << 16);
    ByteVec reply;
    // A failed read and the end of the stream both give 0, so the loop stops when nothing more can
    // be read for now.
    while (const std::size_t count = raw_socket->read(buffer).value_or(0)) {
      append(reply, raw.receive(ByteSpan(buffer).first(count)));
    }
    return reply;
  }

  /// Lets the server write to the bare peer, with unlimited credit, until the socket is full.
  void flood_raw_peer() {
    // A window update that carries the SYN flag opens stream 1 and grants 2^30 bytes of credit at
    // once. From then on the stream's window does not hold the server back, only the buffers on
    // the way to the peer.
    raw_send({{yamux::FrameType::WindowUpdate, yamux::kSyn, 1, 1 << 30}});
    await<Event::IncomingStream>(*server);
    refill();
  }

  void refill() {
    const Bytes block = ByteVec(1 << 16);
    // Sends until the stream refuses, then lets the server write out what it can. The slower wait
    // for the seal pool comes only if that brought no writable event.
    do {
      while (server->tcp->send_stream(inbound, {1}, block)) continue;
      settle(*server);
    } while (server->take<Event::StreamWritable>() || room_after_sealing());
  }

  /// Lets what the seal pool still seals reach the socket, and says whether that made room for
  /// more. A run is sealed well within the wait, which ends once nothing happened for 100 ms.
  bool room_after_sealing() {
    while (true) {
      const auto before = std::chrono::steady_clock::now();
      // The pool works in real time, so this wait does too. A wake before the 100 ms are over
      // leads to another pass, as more may follow it.
      poll.harvest(*this, 100).value();
      settle(*server);
      if (server->take<Event::StreamWritable>()) return true;
      if (std::chrono::steady_clock::now() - before >= std::chrono::milliseconds(100)) return false;
    }
  }

  Result<void, IoError> attach(os::Registry registry, os::TokenSpace space,
                               os::WakeHandle waker) override {
    // Each transport gets a token subspace of its own, so that their registrations in the shared
    // registry cannot collide.
    client->tcp->attach(registry, space.subspace(0, 1).value(), waker).value();
    return server->tcp->attach(registry, space.subspace(1, 1).value(), waker);
  }

  void dispatch(const os::ReadinessEvent& event) override {
    // Both transports see every event, which relies on each passing over tokens from the other's
    // subspace.
    client->tcp->dispatch(event);
    server->tcp->dispatch(event);
  }

  os::SharedPoll poll = os::SharedPoll::create().value();
  ManualClock clock;
  std::optional<Node> client;
  std::optional<Node> server;
  Multiaddr addr;
  ConnectionId outbound;
  ConnectionId inbound;
  RawChannel raw{ed25519_key(3)};
  // Optional so that a test can close the peer's socket in the middle of a connection by resetting
  // it.
  std::optional<os::TcpStream> raw_socket;
};

/// Writes a known sequence to streams of one connection, and checks what arrives on them.
class Traffic {
 public:
  Traffic(Node& node, ConnectionId conn) : node_(node), conn_(conn) {}

  // The total has to be stored before resume, which looks it up and throws for a stream that has
  // none.
  void write(StreamId stream, std::size_t total) {
    totals_[stream] = total;
    resume(stream);
  }

  void handle_events() {
    // Takes every queued event of the node, so a test that uses Traffic must not expect to await
    // one of them afterwards.
    while (auto event = pop_front(node_.events)) {
      if (const auto* writable = event->as<Event::StreamWritable>()) resume(writable->stream);
      if (const auto* data = event->as<Event::StreamData>()) check(data->stream, data->data);
      closed += event->is<Event::StreamClosed>();
      if (event->is<Event::ConnectionClosed>()) throw std::runtime_error("the connection closed");
    }
  }

  std::map<StreamId, std::size_t> received;
  // Empty, it equals no stream, so everything is acknowledged. Set, it withholds the credit of
  // that one stream.
  std::optional<StreamId> never_acknowledged;
  std::size_t closed = 0;

 private:
  // Of a prime length, and entered at another place by each stream, so that misplaced bytes show.
  Bytes sequence_at(StreamId stream, std::size_t offset) const {
    // Stream 3 starts at position 3000, and its offset 998000 wraps round to 997. The slice ends
    // where the sequence does, so callers must be ready for a piece shorter than they want and
    // loop.
    return sequence_.slice((offset + 1000 * stream.value) % sequence_.size());
  }

  void resume(StreamId stream) {
    for (std::size_t& sent = sent_[stream]; sent < totals_.at(stream);) {
      const Bytes piece = sequence_at(stream, sent).slice(0, totals_.at(stream) - sent);
      const auto taken = node_.tcp->send_stream(conn_, stream, piece);
      // The piece is counted whole and the refused part taken off again. If 500000 bytes meet a
      // window of 262144, the error returns 237856 as unsent and `sent` grows by 262144. An error
      // other than StreamFull makes std::get throw.
      sent += piece.size();
      if (taken) continue;
      sent -= std::get<TransportError::StreamFull>(taken.error()).unsent.size();
      return;
    }
    // Reached only once the whole total has been taken. A full stream returns above and is brought
    // back here by its next StreamWritable event.
    node_.tcp->close_stream_write(conn_, stream).value();
  }

  void check(StreamId stream, Bytes data) {
    if (stream != never_acknowledged) node_.tcp->ack_stream(conn_, stream, data.size()).value();
    while (!data.empty()) {
      // One chunk can span the point where the sequence wraps, and is then compared in two parts.
      const Bytes expected = sequence_at(stream, received[stream]).slice(0, data.size());
      if (data.take_front(expected.size()) != expected) throw std::runtime_error("corrupt data");
      received[stream] += expected.size();
    }
  }

  Node& node_;
  ConnectionId conn_;
  Bytes sequence_ = SeededEntropy().bytes(1'000'003);
  std::map<StreamId, std::size_t> totals_;
  std::map<StreamId, std::size_t> sent_;
};

// Tcp is a plain fixture, so tests that take a parameter add WithParamInterface to it instead of
// deriving from TestWithParam.
class TcpOverFamily : public Tcp, public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Loopback, TcpOverFamily, testing::Values("/ip4/127.0.0.1", "/ip6/::1"));

TEST_P(TcpOverFamily, ConnectsAndClosesGracefully) {
  // Tries the address family with a provider of its own first, so that a machine without IPv6
  // loopback skips the test instead of failing it.
  if (!StdTcpProvider().listen(multiaddr(std::string(GetParam()) + "/tcp/0"))) {
    GTEST_SKIP() << "this machine has no " << GetParam();
  }
  start({}, {}, GetParam());
  EXPECT_EQ(await<Event::NewListenAddr>(*server).addr, addr);
  outbound = dial().value();
  EXPECT_EQ(outcome(client->tcp->open_stream(outbound)),
            "connection tcp/ip4#1 is connecting, expected connected");
  const auto incoming = await<Event::IncomingConnection>(*server);
  const auto dialled = await<Event::ConnectionEstablished>(*client).endpoint;
  const auto accepted = await<Event::ConnectionEstablished>(*server).endpoint;
  EXPECT_EQ(dialled, (ConnectionEndpoint{addr, server->identity.peer_id(),
                                         accepted.connection_token.value()}));
  EXPECT_EQ(accepted.remote_peer, client->identity.peer_id());
  EXPECT_EQ(server->tcp->active_inbound_connection_sources(),
            std::vector{incoming.endpoint.remote_addr});

  const StreamId stream = client->tcp->open_stream(outbound).value();
  client->tcp->send_stream(outbound, stream, Bytes::copy_of("last words")).value();
  // Closed with no turn since the send, so the last words have yet to reach the server. The id is
  // gone at once, as the second close shows, while the pending writes keep the transport working
  // until they are out.
  client->tcp->close(outbound).value();
  EXPECT_EQ(outcome(client->tcp->close(outbound)), "connection tcp/ip4#1 not found");
  EXPECT_TRUE(client->tcp->has_pending_writes());
  EXPECT_EQ(await_close(*client), "closed locally");
  EXPECT_EQ(await_close(*server), "closed by the peer (code 0)");
  // The data event was queued while the close was awaited, and is still there to take.
  EXPECT_EQ(as_text(server->take<Event::StreamData>().value().data), "last words");
  while (client->tcp->has_pending_writes()) turn();
}

class TcpWithSendBuffer : public Tcp, public testing::WithParamInterface<std::uint64_t> {};

// With a limit of 0 every send has to make progress although no buffering ahead is allowed.
INSTANTIATE_TEST_SUITE_P(Bytes, TcpWithSendBuffer, testing::Values(0, 1 << 20));

TEST_P(TcpWithSendBuffer, Carries256MiBEachWayIntact) {
  constexpr std::size_t kStreams = 4;
  constexpr std::size_t kEach = 64 << 20;
  start({.max_buffered_send = GetParam()}, {.max_buffered_send = GetParam()});
  connect();
  std::vector<StreamId> streams;
  for (std::size_t i = 0; i < kStreams; ++i) {
    client->tcp->open_stream(outbound).value();
    // Waiting for each stream on the server makes it known at both ends before either of them
    // writes to it.
    streams.push_back(await<Event::IncomingStream>(*server).stream);
  }
  Traffic ends[] = {{*client, outbound}, {*server, inbound}};
  for (Traffic& end : ends) {
    for (const StreamId stream : streams) end.write(stream, kEach);
  }
  // A stream closes at an end once both directions are finished, so four streams at two ends give
  // eight closes.
  while (ends[0].closed + ends[1].closed < 2 * kStreams) {
    turn();
    for (Traffic& end : ends) end.handle_events();
  }
  for (Traffic& end : ends) {
    for (const StreamId stream : streams) EXPECT_EQ(end.received[stream], kEach);
  }
}

class TcpWithSmallSendBuffer : public Tcp, public testing::WithParamInterface<std::uint64_t> {};

INSTANTIATE_TEST_SUITE_P(Bytes, TcpWithSmallSendBuffer, testing::Values(4096, 64 << 10));

TEST_P(TcpWithSmallSendBuffer, EncryptsNoFurtherAheadOfTheSocketThanOneMessage) {
  // A Yamux frame of the largest payload, in its Noise frame.
  constexpr std::size_t kLargestMessage = 2 + 12 + 16384 + 16;
  constexpr std::size_t kTotal = 4 << 20;
  start({.max_buffered_send = GetParam()});
  connect();
  Traffic writer(*client, outbound);
  Traffic reader(*server, inbound);
  const StreamId stream = client->tcp->open_stream(outbound).value();
  writer.write(stream, kTotal);
  while (reader.received[stream] < kTotal) {
    turn();
    writer.handle_events();
    reader.handle_events();
  }
  // A message is sealed whole, so the buffer may pass its limit by at most one: 4096 + 16414 =
  // 20510 bytes for the smaller setting and 65536 + 16414 = 81950 for the larger.
  EXPECT_LE(client->largest_send, GetParam() + kLargestMessage);
}

/// What the peer gets of a large write when the writer acts on its stream or connection right
/// after.
struct ActionAfterWrite {
  const char* name;
  std::function<void(TcpTransport&, ConnectionId, StreamId)> act;
  const char* peer_sees;  // its last event, after the data
};

// GoogleTest finds this by its name and prints the parameter with it; otherwise it would fall back
// to dumping the bytes of the struct.
void PrintTo(const ActionAfterWrite& action, std::ostream* out) { *out << action.name; }

class TcpAfterWrite : public Tcp, public testing::WithParamInterface<ActionAfterWrite> {};

INSTANTIATE_TEST_SUITE_P(
    Actions, TcpAfterWrite,
    testing::Values(ActionAfterWrite{"CloseWrite",
                                     [](TcpTransport& tcp, ConnectionId conn, StreamId stream) {
                                       tcp.close_stream_write(conn, stream).value();
                                     },
                                     "remote write closed"},
                    ActionAfterWrite{"Reset",
                                     [](TcpTransport& tcp, ConnectionId conn, StreamId stream) {
                                       tcp.reset_stream(conn, stream).value();
                                     },
                                     "stream closed"},
                    ActionAfterWrite{"Close",
                                     [](TcpTransport& tcp, ConnectionId conn, StreamId) {
                                       tcp.close(conn).value();
                                     },
                                     "closed by the peer (code 0)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TcpAfterWrite, GetsEveryByteThatWasTakenFirst) {
  start();
  connect();
  const StreamId stream = client->tcp->open_stream(outbound).value();
  await<Event::IncomingStream>(*server);
  // Several frames, well within the window and what the socket takes at once.
  const Bytes data = SeededEntropy().bytes(64 * 1024);
  client->tcp->send_stream(outbound, stream, data).value();
  // No turn runs between the write and the action, so the action meets bytes that the transport
  // has taken but the peer has not yet received.
  GetParam().act(*client->tcp, outbound, stream);

  ByteVec received;
  std::string last;
  while (last.empty()) {
    turn();
    while (auto event = pop_front(server->events)) {
      if (auto* chunk = event->as<Event::StreamData>()) {
        server->tcp->ack_stream(inbound, stream, chunk->data.size()).value();
        append(received, chunk->data);
      }
      // If several endings arrive in one batch the later one wins, and the loop stops only after
      // the whole batch has been read.
      if (event->is<Event::StreamRemoteWriteClosed>()) last = "remote write closed";
      if (event->is<Event::StreamClosed>()) last = "stream closed";
      if (auto* closed = event->as<Event::ConnectionClosed>()) last = to_string(closed->reason);
    }
  }
  EXPECT_EQ(last, GetParam().peer_sees);
  EXPECT_EQ(Bytes(std::move(received)), data);
}

TEST_F(Tcp, AStreamThatIsNotAcknowledgedStopsAtItsWindowAlone) {
  constexpr std::size_t kTotal = 16 << 20;
  start();
  connect();
  Traffic writer(*client, outbound);
  Traffic reader(*server, inbound);
  const StreamId stuck = client->tcp->open_stream(outbound).value();
  const StreamId moving = client->tcp->open_stream(outbound).value();
  const auto run_until_complete = [&](StreamId stream) {
    while (reader.received[stream] < kTotal) {
      turn();
      writer.handle_events();
      reader.handle_events();
    }
  };
  reader.never_acknowledged = stuck;
  writer.write(stuck, kTotal);
  writer.write(moving, kTotal);
  run_until_complete(moving);
  // The stream that is acknowledged has carried all of its 16777216 bytes by now, while the other
  // stands at the window's end. The writer keeps what remains and reports it as pending.
  EXPECT_EQ(reader.received[stuck], 1703936u);
  EXPECT_TRUE(client->tcp->has_pending_writes());

  reader.never_acknowledged.reset();
  // Returns the credit for everything withheld so far in one step. Acknowledging was switched on
  // again just before, so later chunks keep the window open.
  server->tcp->ack_stream(inbound, stuck, 1703936).value();
  run_until_complete(stuck);
}

TEST_F(Tcp, AWindowOverrunEndsTheConnection) {
  start({}, {.yamux = {}});
  connect_raw();
  // The first frame fills the window of 262144 bytes exactly and is allowed; the single byte after
  // it is one too many, as nothing has been acknowledged.
  raw_send({{yamux::FrameType::Data, yamux::kSyn, 1, 262144, ByteVec(262144)},
            {yamux::FrameType::Data, 0, 1, 1, ByteVec(1)}});
  EXPECT_EQ(await_close(*server),
            "Yamux protocol failed: Yamux stream 1 exceeded its receive window");
  // The server still says goodbye before it drops the connection, and its last frame carries the
  // code for a protocol error.
  raw_read();
  EXPECT_EQ(raw.frames().back(), Frame::go_away(1));
}

TEST_F(Tcp, APingFloodEndsTheConnection) {
  start();
  connect_raw();
  flood_raw_peer();
  // The batches are small: the limit is reached because no answer can be written.
  std::optional<Event::ConnectionClosed> closed;
  while (!(closed = server->take<Event::ConnectionClosed>())) {
    // Each ping asks for an answer that cannot leave through the full socket, so the answers pile
    // up by up to 100 per batch and pass 1024 after about eleven batches.
    raw_send(std::vector(100, Frame::ping(yamux::kSyn, 1)));
    turn();
  }
  EXPECT_EQ(
      to_string(closed->reason),
      "Yamux protocol failed: Yamux control reserve of 1024 frames exhausted; peer is not reading");
}

// The peer's broken frame fails the connection while the seal pool may still be sealing a large
// write: what the peer got of it opens in order, and nothing is left to write.
TEST_F(Tcp, AConnectionThatFailsWhileItsFramesAreSealedWritesNoMore) {
  start();
  connect_raw();
  raw_send({{yamux::FrameType::WindowUpdate, yamux::kSyn, 1, 1 << 30}});
  await<Event::IncomingStream>(*server);
  const Bytes block = ByteVec(1 << 16);
  // Offers at most 8 * 65536 = 524288 bytes and stops early if the stream is full, with no turn in
  // between, so the sealing may still be under way when the broken frame arrives.
  for (int i = 0; i < 8 && server->tcp->send_stream(inbound, {1}, block); ++i) {
  }
  // A length prefix of 20 followed by 20 zero bytes: a complete frame whose authentication tag
  // does not match.
  raw_write(ByteVec{0, 20});
  raw_write(ByteVec(20));
  EXPECT_EQ(await_close(*server), "Noise transport failed: Noise decryption failed");
  EXPECT_FALSE(server->tcp->has_pending_writes());
  // The channel throws on a frame that does not open with the next nonce.
  raw_read();
}

TEST_F(Tcp, APeerThatStopsReadingIsDroppedAndOneThatReadsIsNot) {
  start({}, {.send_stall_timeout_ms = 5000});
  connect_raw();
  flood_raw_peer();
  // Longer than the keepalive allows too, although the peer never sends a frame.
  for (int i = 0; i < 12; ++i) {
    // Each step stays 1 ms below the stall limit, and reading until the stream is writable starts
    // the count again. Twelve steps add up to 59988 ms, far beyond a single limit.
    clock.advance(4999);
    do {
      raw_read();
      settle(*server);
      ASSERT_FALSE(server->take<Event::ConnectionClosed>());
    } while (!server->take<Event::StreamWritable>());
    refill();
  }
  // The kernel may still find room for a little more, which starts the count anew; so may frames
  // that the seal pool finishes only after that, and whose wake the turn waits for.
  std::optional<Event::ConnectionClosed> closed;
  while (!(closed = server->take<Event::ConnectionClosed>())) {
    // The clock moves only when the full 5000 ms lie ahead, which is the case right after the
    // count has started. If more bytes get out in the meantime the deadline moves on, and the next
    // pass advances again.
    if (server->tcp->next_deadline() == clock.now_ms() + 5000) clock.advance(5000);
    turn();
  }
  EXPECT_EQ(to_string(closed->reason), "the peer stopped reading");
}

TEST_F(Tcp, TheKeepaliveHoldsAnIdleConnectionUntilThePeerFallsSilent) {
  start();
  connect();
  for (int i = 0; i < 3; ++i) {
    clock.advance(30'000);
    const Millis next_ping = clock.now_ms() + 30'000;
    // A deadline one full interval ahead on both sides shows that the last exchange is complete.
    // Advancing earlier could leave a ping unanswered and time out a healthy connection.
    while (client->tcp->next_deadline() != next_ping || server->tcp->next_deadline() != next_ping)
      turn();
  }
  // From here the ping reaches only the server's kernel and no answer comes back. The client's
  // deadline therefore becomes the 10 seconds that it allows for one.
  server->paused = true;
  clock.advance(30'000);
  settle(*client);
  EXPECT_EQ(client->tcp->next_deadline(), clock.now_ms() + 10'000);
  clock.advance(10'000);
  EXPECT_EQ(await_close(*client), "timed out");
}

TEST_F(Tcp, AnUpgradeThatDoesNotFinishTimesOutOnBothSides) {
  start({.handshake_timeout_ms = 700});
  // Kept alive to the end of the test, so the server sees silence and not a closed socket.
  const auto silent = connect_to(addr);
  await<Event::IncomingConnection>(*server);
  EXPECT_EQ(server->tcp->next_deadline(), 30'000u);
  clock.advance(30'000);
  EXPECT_EQ(await_close(*server), "timed out");

  // The kernel still accepts the connection for the paused server, so the dial succeeds at the
  // socket and then stalls in the handshake.
  server->paused = true;
  dial().value();
  EXPECT_EQ(client->tcp->next_deadline(), 0u) << "the timer needs a poll to start";
  settle(*client);
  clock.advance(700);
  EXPECT_EQ(await_close(*client), "timed out");
}

TEST_F(Tcp, SocketAndHandshakeFailuresGiveTheirReasons) {
  start();
  const PeerId other = ed25519_key(9).peer_id();
  client->tcp->dial(PeerAddr::create(addr, other).value()).value();
  EXPECT_EQ(await_close(*client),
            "Noise handshake failed: Noise peer identity does not match the expected peer");
  // Removes the server's own close event for the failed dial, which the last check of this test
  // would otherwise take for the one it waits for.
  await_close(*server);

  const Multiaddr unused = StdTcpProvider().listen(multiaddr("/ip4/127.0.0.1/tcp/0")).value();
  client->tcp->dial(PeerAddr::create(unused, other).value()).value();
  EXPECT_EQ(await_close(*client), "Connection refused (os error 111)");

  connect_raw();
  // Ending only the write side is enough to end the connection, although this socket could still
  // read.
  raw_socket->shutdown_write().value();
  EXPECT_EQ(await_close(*server), "remote closed its write side");
}

TEST_F(Tcp, AWriteToAResetSocketClosesTheConnectionWithoutASignal) {
  start();
  connect_raw();
  raw_socket.reset();
  // The loop makes no turn, so a write made while opening a stream has to discover the dead
  // socket. A SIGPIPE raised by it would end the whole test program.
  TransportResult<StreamId> opened;
  while (opened) opened = server->tcp->open_stream(inbound);
  EXPECT_THAT(outcome(opened),
              testing::StartsWith("connection tcp/ip4#1 closed: writing to a stream failed ("));
  EXPECT_THAT(await_close(*server), testing::StartsWith("writing to a stream failed ("));
}

TEST_F(Tcp, ALingeringSocketIsDroppedAfterTenSeconds) {
  start();
  connect_raw();
  server->tcp->close(inbound).value();
  settle(*server);
  // The peer keeps its socket open and even sends something after the close. Neither extends the
  // lingering, whose deadline stays at 10 seconds after the close at time 0.
  raw_send({Frame::ping(yamux::kSyn, 1)});
  turn();
  EXPECT_EQ(server->tcp->next_deadline(), 10'000u);
  EXPECT_TRUE(server->tcp->has_pending_writes());
  clock.advance(10'000);
  turn();
  EXPECT_FALSE(server->tcp->has_pending_writes());
  raw_read();
  // Only the goodbye with code 0 was sent: the ping that came after the close got no answer.
  EXPECT_EQ(raw.frames(), std::vector{Frame::go_away(0)});
}

TEST_F(Tcp, ClosingWithUnwrittenDataDoesNotLinger) {
  start();
  connect_raw();
  flood_raw_peer();
  server->tcp->close(inbound).value();
  // The peer does not read, so waiting for the data to leave could take for ever. The connection
  // gives it up at once instead of lingering as in the test above.
  EXPECT_FALSE(server->tcp->has_pending_writes());
  EXPECT_EQ(await_close(*server), "closed locally");
}

TEST_F(Tcp, AClosedConnectionHoldsItsSlotUntilItsDataIsAcknowledged) {
  start({.max_connections = 1});
  connect();
  server->tcp->send_stream(inbound, server->tcp->open_stream(inbound).value(), ByteVec(10)).value();
  const StreamId stream = await<Event::StreamData>(*client).stream;
  client->tcp->close(outbound).value();
  // The 10 bytes that the client has received but not acknowledged keep the only slot taken, even
  // though the connection is closed.
  EXPECT_EQ(outcome(dial()), "resource exhausted: tcp connections");
  client->tcp->ack_stream(outbound, stream, 4).value();
  // After 4 of the 10 bytes, 6 are left, so 7 are refused. The reset gives up those 6 and with
  // them the slot, after which acknowledging on the old stream is accepted and has no effect on
  // the count.
  EXPECT_EQ(
      outcome(client->tcp->ack_stream(outbound, stream, 7)),
      "cannot acknowledge 7 bytes on stream 2 of connection tcp/ip4#1: only 6 are unacknowledged");
  client->tcp->reset_stream(outbound, stream).value();
  EXPECT_EQ(outcome(dial()), "ok");
  EXPECT_EQ(outcome(client->tcp->ack_stream(outbound, stream, 7)), "ok");
}

TEST_F(Tcp, AConnectionBeyondTheLimitIsDroppedWithoutAnEvent) {
  start({}, {.max_connections = 1});
  connect();
  server->events.clear();
  const ConnectionId second = dial().value();
  // The client learns of the refusal as a close of its dial. The server's queue was emptied
  // before, so any event there would belong to the connection it dropped.
  EXPECT_EQ(await<Event::ConnectionClosed>(*client).conn, second);
  EXPECT_TRUE(server->events.empty());
}

/// A bare socket from a source address of our choice, which connects and says nothing.
os::Fd silent_socket(std::string_view source, const Multiaddr& to) {
  const auto local = os::SocketAddress::from_multiaddr(multiaddr(fmt::format("{}/tcp/0", source)));
  const auto remote = os::SocketAddress::from_multiaddr(to);
  os::Fd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (::bind(socket.get(), local->data(), local->size()) != 0 ||
      ::connect(socket.get(), remote->data(), remote->size()) != 0) {
    throw std::runtime_error("no silent socket");
  }
  return socket;
}

/// Whether the peer has ended the connection, after whatever it sent first.
bool is_ended(const os::Fd& socket) {
  std::array<char, 256> buffer;
  ssize_t count;
  while ((count = ::recv(socket.get(), buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0) continue;
  // A result of 0 is an orderly end. A negative one counts only if errno is a reset; with nothing
  // to read yet it is EAGAIN, and the connection is still open.
  return count == 0 || errno == ECONNRESET;
}

TEST_F(Tcp, InboundHandshakesBeyondTheirShareGiveWayAsIfTheyTimedOut) {
  start({}, {.max_connections = 8});  // two places for handshakes
  await<Event::NewListenAddr>(*server);
  std::vector<os::Fd> flood;
  std::vector<ConnectionId> held;
  for (int i = 0; i < 3; ++i) {
    flood.push_back(silent_socket("/ip4/127.0.0.2", addr));
    held.push_back(await<Event::IncomingConnection>(*server).conn);
  }
  // With two places, the third handshake pushes out the oldest one, and the report looks like an
  // ordinary timeout.
  EXPECT_THAT(server->events,
              testing::ElementsAre(Event(Event::ConnectionClosed{held[0], Teardown::TimedOut{}})));
  server->events.clear();
  while (!is_ended(flood[0])) turn();

  // An honest host gets in, and the flood's oldest gives way to it: the flood holds the most.
  connect();
  // The displaced handshake is reported ahead of the events of the connection that took its place,
  // hence the front of the queue.
  EXPECT_EQ(server->events.front(), Event(Event::ConnectionClosed{held[1], Teardown::TimedOut{}}));
  server->events.clear();

  // Displaced handshakes report nothing more, and the last one of the flood times out as usual.
  clock.advance(30'000);
  EXPECT_EQ(Event(await<Event::ConnectionClosed>(*server)),
            Event(Event::ConnectionClosed{held[2], Teardown::TimedOut{}}));
  settle(*server);
  EXPECT_TRUE(server->events.empty());
}

TEST_F(Tcp, ADialInAFullTableTakesThePlaceOfAnInboundHandshake) {
  start({}, {.max_connections = 2});
  connect();
  server->events.clear();
  // One established connection and this half-open one fill both places, so the dial below has room
  // only if the handshake yields.
  const os::Fd silent = silent_socket("/ip4/127.0.0.2", addr);
  const ConnectionId half = await<Event::IncomingConnection>(*server).conn;
  const Multiaddr client_addr = client->tcp->listen(multiaddr("/ip4/127.0.0.1/tcp/0")).value();
  const PeerAddr target = PeerAddr::create(client_addr, client->identity.peer_id()).value();

  const ConnectionId dialled = server->tcp->dial(target).value();
  EXPECT_EQ(Event(await<Event::ConnectionClosed>(*server)),
            Event(Event::ConnectionClosed{half, Teardown::TimedOut{}}));
  EXPECT_EQ(await<Event::ConnectionEstablished>(*server).conn, dialled);
  // Authenticated peers fill the table, which is then refused to dials as before.
  EXPECT_EQ(outcome(server->tcp->dial(target)), "resource exhausted: tcp connections");
}

TEST_F(Tcp, StreamOperationsSpeakTheTransportsErrors) {
  start();
  connect();
  TcpTransport& tcp = *client->tcp;
  const StreamId stream = tcp.open_stream(outbound).value();
  EXPECT_EQ(outcome(tcp.send_stream(outbound, {9}, ByteVec(1))),
            "stream 9 not found on connection tcp/ip4#1");
  // An empty write succeeds even on a stream that does not exist, but the next check shows that
  // the connection itself must still be known.
  EXPECT_EQ(outcome(tcp.send_stream(outbound, {9}, {})), "ok");
  EXPECT_EQ(outcome(tcp.send_stream({7}, stream, {})), "connection 7 not found");
  EXPECT_EQ(
      outcome(tcp.ack_stream(outbound, stream, 1)),
      "cannot acknowledge 1 bytes on stream 1 of connection tcp/ip4#1: only 0 are unacknowledged");
  // The window takes 262144 of the 300000 bytes, which leaves 37856.
  EXPECT_EQ(outcome(tcp.send_stream(outbound, stream, ByteVec(300000))),
            "stream 1 on connection tcp/ip4#1 is full; 37856 bytes unsent");
  tcp.close_stream_write(outbound, stream).value();
  EXPECT_EQ(outcome(tcp.send_stream(outbound, stream, ByteVec(1))),
            "stream send failed for tcp/ip4#1/1: poll error: Yamux stream 1 write side is closed");
  await<Event::StreamRemoteWriteClosed>(*server);
  // The stream had been reported as full, yet once its write side is closed no writable event
  // comes for it.
  EXPECT_FALSE(client->take<Event::StreamWritable>());
}

TEST_F(Tcp, RunningOutOfDescriptorsIsReportedOnceAndRecoveredFrom) {
  start();
  // UBSan needs descriptors of its own when it first meets a virtual table, so it meets them here.
  connect();
  server->events.clear();
  const TransportError expected =
      TransportError::io("accepting a connection", IoError::from_errno(EMFILE));
  // Opened before the limit drops, since it needs a descriptor itself. It then waits in the
  // listener's queue, where the server cannot accept it.
  const auto waiting = connect_to(addr);

  rlimit original{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
  // Descriptors that are already open keep working under a limit of 0; only new ones fail, with
  // EMFILE. The hard limit stays as it was so that the old soft limit can be restored.
  const rlimit none{0, original.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
  for (int i = 0; i < 3; ++i) {
    turn();
    clock.advance(100);
  }
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);

  // Three failing turns leave exactly one error and nothing else in the queue. The recovery is
  // reported once the listener can accept again, and the client that waited comes in with it.
  EXPECT_EQ(server->take<Event::ListenerError>().value().error, expected);
  EXPECT_TRUE(server->events.empty());
  EXPECT_EQ(await<Event::ListenerRecovered>(*server).addr, addr);
  EXPECT_TRUE(server->take<Event::IncomingConnection>());
}

TEST_F(Tcp, ChecksAddressesAndSettings) {
  start();
  const PeerId peer = numbered_peer(1);
  EXPECT_EQ(outcome(client->tcp->dial(peer_addr("/ip4/127.0.0.1/udp/1", peer))),
            "invalid address for tcp dial: /ip4/127.0.0.1/udp/1 is not a /tcp transport address");
  EXPECT_EQ(outcome(client->tcp->dial(peer_addr("/dns4/example.test/tcp/1", peer))),
            "invalid address for tcp dial: /dns4/example.test/tcp/1 names a host; resolve it to "
            "/ip4 or /ip6 first (this provider does not resolve names)");
  EXPECT_EQ(
      outcome(client->tcp->listen(addr)),
      fmt::format("listen on {} failed (address in use): Address already in use (os error 98)",
                  addr));
  // Listening again on its own address gives the server the same address back, and the revision
  // stays at 1 as nothing was added.
  EXPECT_EQ(server->tcp->listen(addr).value(), addr);
  EXPECT_EQ(server->tcp->local_addresses_revision(), 1u);

  auto entropy = std::make_unique<SeededEntropy>();
  entropy->set_failing(true);
  const auto create = [](const TcpConfig& config, std::unique_ptr<EntropySource> source = {}) {
    return TcpTransport::with_config(std::make_unique<StdTcpProvider>(), ed25519_key(1), config,
                                     std::move(source));
  };
  // Creating the transport succeeds with the failing source; the error comes from the dial, which
  // needs fresh randomness.
  EXPECT_EQ(
      outcome(create({}, std::move(entropy)).value()->dial(PeerAddr::create(addr, peer).value())),
      "entropy unavailable: entropy source failed: switched off");
  EXPECT_EQ(outcome(create({.yamux = {.max_frame_len = 0}})),
            "invalid limit `TcpConfig::yamux`: max_frame_len must be greater than zero");
  // The two settings depend on each other, so a configuration that requires only the
  // authentication half is refused when the transport is created.
  EXPECT_EQ(outcome(create({.pq_auth = PqAuthPolicy::Require})),
            "invalid limit `pq_auth`: PqAuthPolicy::Require needs PqKexPolicy::Require");
}

}  // namespace
}  // namespace corvane::tcp
