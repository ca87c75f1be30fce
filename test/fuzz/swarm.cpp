// The connection manager under transport events and calls in any order, with negotiation, identify
// and ping reading whatever the streams bring.
#include "fuzz/messages.h"
#include "swarm/swarm_state.h"

namespace corvane::fuzz {
namespace {

using swarm::Action;
using swarm::SwarmEvent;
using Event = TransportEvent;

constexpr std::string_view kApp = "/app";
constexpr std::uint8_t kConnections = 4;

// The order matters. `take` hands every value before `Dial` to `event_of` and the rest to `call`,
// so a new transport event belongs above `Dial`. `Count` has to stay last, since `op()` takes the
// code modulo its value: with 20 operations, code 31 becomes 11, which is `Dial`.
enum class Op : std::uint8_t {
  Established,
  IdentityChanged,
  ConnectionError,
  ConnectionClosed,
  IncomingStream,
  OutboundOpened,
  Data,
  RemoteWriteClosed,
  Writable,
  WriteStopped,
  StreamClosed,
  Dial,
  Open,
  CloseWrite,
  Reset,
  Abandon,
  Ping,
  Disconnect,
  Wait,
  Congest,
  Count,
};

const Keypair& key_of(std::uint8_t number) {
  static const Keypair keys[] = {test::ed25519_key(1), test::ed25519_key(2)};
  return keys[number % 2];
}

// The inverse of the split in `take`: subject(0, 5) is 20, and 20 % 4 gives connection 0 while 20
// / 4 gives stream 5. It holds for connections 0 to 3 and streams 0 to 7.
constexpr std::uint8_t subject(std::uint8_t connection, std::uint8_t stream) {
  return connection + stream * kConnections;
}

// Plays both the transport and the application around one `SwarmState`. `take` feeds a step in,
// `drain` empties the queued actions and events, and `carry_out` answers the actions. `received_`
// and `returned_` are a ledger of stream bytes that `finish` balances.
class SwarmRun {
 public:
  SwarmRun() { state_.add_protocol(kApp).value(); }

  /// A subject from 128 on leaves the queues as they are, for the next step to add to.
  void take(const Step& step) {
    // The modulo 8 drops what the top bit adds, so both halves of the range reach the same
    // streams: 21 and 149 both mean connection 1, stream 5.
    const StreamKey key{connection(step.subject), {step.subject / kConnections % 8U}};
    const PeerId& peer = key_of(step.number).peer_id();
    if (step.op<Op>() < Op::Dial) {
      feed(event_of(step, key, peer));
    } else {
      call(step, key, peer);
    }
    if (step.subject < 128) drain();
  }

  /// Whether a peer became ready. Once all connections have closed, nothing may be left.
  bool finish() {
    for (std::uint8_t i = 0; i < kConnections; ++i)
      feed(Event::ConnectionClosed{connection(i), {}});
    // Has to come before the checks: bytes still queued as events or acknowledgements are missing
    // from `returned_` until they are taken out.
    drain();
    require(returned_ == received_, "every byte is delivered or acknowledged");
    require(state_.connected_peers().empty(), "no peer outlives its connections");
    require(!state_.has_tracked_connections(), "no closed connection is tracked");
    require(!state_.next_deadline(), "no timer outlives its connection");
    return peer_ready_;
  }

 private:
  static ConnectionId connection(std::uint8_t number) {
    using enum ConnectionNamespace;
    // Number 3 is always a circuit and 0 to 2 are always TCP, so a number names the same
    // connection throughout a run.
    return ConnectionId::in(number % kConnections == 3 ? Circuit : TcpIp4, number % kConnections);
  }

  Event event_of(const Step& step, StreamKey key, const PeerId& peer) {
    const auto [conn, stream] = key;
    ConnectionEndpoint endpoint{{}, peer, ConnectionToken{step.number}};
    // 255 stands for an endpoint that names no peer; the other numbers pick one of the two peers
    // by parity.
    if (step.number == 255) endpoint.remote_peer.reset();
    switch (step.op<Op>()) {
      case Op::Established: return Event::ConnectionEstablished{conn, endpoint};
      case Op::IdentityChanged: return Event::PeerIdentityChanged{conn, endpoint, {}};
      case Op::ConnectionError: return Event::ConnectionError{conn, ""};
      case Op::ConnectionClosed: return Event::ConnectionClosed{conn, {}};
      case Op::IncomingStream: return Event::IncomingStream{conn, stream};
      case Op::OutboundOpened: return Event::OutboundStreamOpened{conn, stream};
      case Op::RemoteWriteClosed: return Event::StreamRemoteWriteClosed{conn, stream};
      case Op::Writable: return Event::StreamWritable{conn, stream};
      case Op::WriteStopped: return Event::StreamWriteStopped{conn, stream, 0};
      case Op::StreamClosed: return Event::StreamClosed{conn, stream};
      default: break;
    }
    // Only `Data` gets here. Its bytes count as received even if the stream was never opened, so
    // the state has to acknowledge whatever it does not deliver.
    received_ += step.data.size();
    return Event::StreamData{conn, stream, Bytes::copy_of(step.data)};
  }

  void call(const Step& step, StreamKey key, const PeerId& peer) {
    switch (step.op<Op>()) {
      case Op::Dial:
        // The first dial of a connection is noted; once the state has a remote address for it, the
        // same operation vetoes it instead.
        if (state_.connection_remote_addr(key.conn)) return state_.veto_establish(key.conn);
        return state_.note_dial(key.conn, PeerAddr::create(public_addr(), peer).value());
      case Op::Open:
        if (const auto conn = state_.admit_user_open(peer, kApp)) {
          state_.start_outbound({*conn, next_stream()}, kApp, swarm::ProtocolKind::User);
        }
        break;
      case Op::CloseWrite:
        std::ignore = state_.close_stream_write(peer, key.conn, key.stream);
        break;
      case Op::Reset: std::ignore = state_.reset_stream(peer, key.conn, key.stream); break;
      case Op::Abandon:
        drain();  // the credit of dropped events is the reset's to settle, and is not counted here
        std::ignore = state_.abandon_stream(peer, key.conn, key.stream);
        break;
      case Op::Ping: std::ignore = state_.ping(peer, {}, now_); break;
      case Op::Disconnect: std::ignore = state_.disconnect(peer); break;
      // The clock moves only here, and never backwards. Number 130 adds 130 * 130 * 3 = 50,700 ms.
      case Op::Wait: return state_.handle_tick(now_ += step.amount());
      // Only `Congest` is left. Bit 0 makes sends fail and bit 1 makes opens fail, so 3 sets both.
      // The flags last until the next `Congest`, where 0 clears them.
      default: congested_ = step.number & 1; out_of_streams_ = step.number & 2;
    }
  }

  void feed(Event event) { state_.handle_transport_event(std::move(event), now_); }

  /// Ours are 0 to 3 in turn.
  StreamId next_stream() { return {opened_++ % 4}; }

  void drain() {
    // Carrying out an action calls back into the state, which may queue more, so one pass over
    // both queues is not enough.
    while (state_.has_queued_work()) {
      while (const auto action = state_.next_action()) carry_out(*action);
      while (const auto event = state_.next_event()) {
        if (const auto* data = event->as<SwarmEvent::StreamData>()) returned_ += data->data.size();
        peer_ready_ |= event->is<SwarmEvent::PeerReady>();
      }
    }
    for (const PeerId& peer : state_.connected_peers()) {
      require(state_.connection_peer(state_.connection_id(peer).value()) == peer,
              "a peer and its connection name each other");
    }
  }

  void carry_out(const Action& action) {
    if (const auto* ack = action.as<Action::AckStream>()) returned_ += ack->count;
    if (const auto* open = action.as<Action::OpenStream>()) {
      if (out_of_streams_) return state_.open_failed(*open, "no stream left");
      state_.start_outbound({open->connection, next_stream()}, open->protocol, open->kind);
    }
    if (const auto* send = action.as<Action::Send>(); send && congested_) {
      // Hands the whole payload back as unsent. Without congestion a `Send` needs no answer.
      state_.handle_send_full({send->connection, send->stream}, send->data, send->data.size());
    }
  }

  swarm::SwarmState state_{{}, {}, 5000, {{std::string(kApp), 2}}};
  Millis now_ = 0;
  std::uint64_t opened_ = 0;
  std::uint64_t received_ = 0;
  std::uint64_t returned_ = 0;
  bool congested_ = false;
  bool out_of_streams_ = false;
  bool peer_ready_ = false;
};

bool run_swarm(ByteSpan input) {
  SwarmRun run;
  for (const Step& step : steps_of(input)) run.take(step);
  return run.finish();
}

Seeds swarm_seeds() {
  using enum Op;
  // Signed with the key that number 0 selects, so the record matches the peer of steps that leave
  // the number out.
  const ByteVec record = encode_frame(identify_record(key_of(0)).encode());
  const ByteVec ping = joined({agreement(ping::kProtocolId), ping::PingPayload{}});
  const Script ready = Script()
                           .add(Dial)
                           .add(Established)
                           .add(Data, 0, 0, joined({agreement(identify::kProtocolId), record}))
                           .add(RemoteWriteClosed)
                           .add(StreamClosed);
  // Streams 0 and 1 are the first that `next_stream` gives out, while 4 and 5 lie outside its
  // range and so can only be the remote's. In the second seed, numbers 2 and 4 are even like 0, so
  // connections 3 and 1 belong to the same peer as connection 0, with different tokens.
  return {
      Script(ready)
          .add(Ping)
          .add(Data, subject(0, 1), 0, ping)
          .add(IncomingStream, subject(0, 4))
          .add(Data, subject(0, 4), 0, ping)
          .add(IncomingStream, subject(0, 5))
          .add(Congest, 0, 1)
          .add(Data, subject(0, 5), 0, agreement(identify::kProtocolId))
          .add(Writable, subject(0, 5)),
      Script(ready)
          .add(Open)
          .add(Data, subject(0, 1), 0, joined({agreement(kApp), as_bytes("data")}))
          .add(CloseWrite, subject(0, 1))
          .add(IncomingStream, subject(0, 4))
          .add(Data, subject(0, 4), 0, agreement(kApp))
          .add(Established, 3, 2)
          .add(Wait, 0, 130)
          .add(Established, 1, 4),
  };
}

}  // namespace

extern const Target kSwarm{run_swarm, swarm_seeds};

}  // namespace corvane::fuzz
