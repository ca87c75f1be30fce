// The gossip router among four peers that send anything, stall, vanish and return.
#include "core/frame.h"
#include "fuzz/target.h"
#include "services/pubsub/agent.h"
#include "support/identities.h"

namespace corvane::fuzz {
namespace {

using namespace pubsub;
using swarm::SwarmEvent;

enum class Op : std::uint8_t {
  Join,
  Leave,
  OpenInbound,
  Rpc,    // the data is framed for it
  Bytes,  // it is not
  RemoteWriteClosed,
  StreamClosed,
  Writable,
  Stall,
  Subscribe,
  Unsubscribe,
  Publish,
  Wait,
  // Not an operation: its value, 13, is the number of those above, so a new one goes before it.
  Count,
};

constexpr std::uint8_t kPeers = 4;
// Far from the inbound identifiers, which are 0 to 2, so the two never meet. The first stream
// opened gets 101, and until then `outbound` names one that the router was never given.
constexpr std::uint64_t kFirstOutbound = 100;

/// Every limit is within reach of a short input.
constexpr GossipsubConfig kTightLimits{.d = 2,
                                       .d_low = 1,
                                       .d_high = 2,
                                       .max_mcache_messages = 4,
                                       .max_ihave_length = 4,
                                       .max_ihave_messages_per_heartbeat = 2,
                                       .max_iwant_ids_per_heartbeat = 6,
                                       .max_iwant_serves_per_heartbeat = 2,
                                       .max_seen_messages = 6,
                                       .max_pending_per_peer = 4,
                                       .max_topics_per_peer = 4,
                                       .max_inbound_streams_per_peer = 2,
                                       .allow_unsigned = true};

const Keypair& local_key() {
  static const Keypair key = test::ed25519_key(1);
  return key;
}

// Plays the network around one router. `take` turns a step into an event or a local call, then
// `drain` carries out what the router asks for and answers as the remote's stall demands. An
// answer can bring new actions, which the same `drain` handles.
class GossipRun {
 public:
  void take(const Step& step) {
    Remote& remote = remotes_[step.subject % kPeers];
    // Three topics, "a" to "c", so that unrelated steps often meet on the same one.
    const std::string topic(1, static_cast<char>('a' + step.number % 3));
    switch (step.op<Op>()) {
      case Op::Join: join(remote, step.number & 1 ? kMeshsubV10 : kMeshsubV11); break;
      // The remainder keeps the cast within the five values of `Stall`. The choice holds until the
      // peer's next Stall step, even across connections.
      case Op::Stall: remote.stall = Stall{static_cast<std::uint8_t>(step.number % 5)}; break;
      // A refusal is a valid answer to arbitrary input, so the result is dropped, as it is for
      // `publish`.
      case Op::Subscribe: std::ignore = agent_.subscribe(topic, now_); break;
      case Op::Unsubscribe: agent_.unsubscribe(topic, now_); break;
      case Op::Publish: std::ignore = agent_.publish(topic, step.data, now_); break;
      case Op::Wait:
        agent_.handle_tick(now_ += step.amount());
        require(agent_.next_deadline().value_or(kMaxU64) > now_, "a tick leaves nothing due");
        break;
      default:
        // Steps of an absent peer are skipped, so the router gets no stream events for a
        // connection that has closed.
        if (remote.connected) on_connection(step, remote);
    }
    drain();
  }

  bool got_message = false;

 private:
  // OpenFails refuses a stream, Negotiating opens it without ever reporting it ready, Full takes
  // half of what is sent, and SendFails reports an error for it.
  enum class Stall : std::uint8_t { No, OpenFails, Negotiating, Full, SendFails };

  struct Remote {
    PeerId id;
    ConnectionId conn;
    StreamId outbound{kFirstOutbound};
    std::set<StreamId> inbound;
    Stall stall = Stall::No;
    bool connected = false;
    // The last send was cut short, so the next one continues a frame and cannot be decoded on its
    // own.
    bool mid_frame = false;
  };

  void feed(const SwarmEvent& event) { agent_.handle_event(event, now_); }

  void join(Remote& remote, std::string_view protocol) {
    // Each join gets a new identifier, and the old one is kept for the replacement event.
    const ConnectionId old = std::exchange(remote.conn, {++connections_});
    remote.inbound.clear();
    // A Join without a Leave before it is a replacement, which the router hears of before the new
    // connection is ready.
    if (std::exchange(remote.connected, true)) {
      feed(SwarmEvent::ConnectionReplaced{remote.id, old, remote.conn});
    }
    feed(SwarmEvent::PeerReady{remote.id, remote.conn, {std::string(protocol)}});
  }

  void on_connection(const Step& step, Remote& remote) {
    const PeerId& peer = remote.id;
    const ConnectionId conn = remote.conn;
    // A number of 6 gives stream 6 % 4 = 2, and 7 gives the outbound stream. Three possible
    // inbound streams put the limit of two within reach.
    const StreamId stream = step.number % 4 == 3 ? remote.outbound : StreamId{step.number % 4U};
    switch (step.op<Op>()) {
      case Op::Leave:
        // Cleared before `drain` runs, where `remote_of` then fails on any action that still
        // addresses this peer.
        remote.connected = false;
        return feed(SwarmEvent::ConnectionClosed{peer, conn});
      case Op::OpenInbound:
        // A stream opens once until it is closed. Data and closing events have no such check, so
        // the router also gets them for streams it does not know.
        if (stream == remote.outbound || !remote.inbound.insert(stream).second) return;
        return feed(SwarmEvent::StreamReady{peer, conn, stream, std::string(kMeshsubV11), false});
      case Op::Rpc:
        return feed(SwarmEvent::StreamData{peer, conn, stream, encode_frame(step.data)});
      case Op::Bytes: return feed(SwarmEvent::StreamData{peer, conn, stream, to_vec(step.data)});
      case Op::RemoteWriteClosed:
        return feed(SwarmEvent::StreamRemoteWriteClosed{peer, conn, stream});
      case Op::StreamClosed:
        remote.inbound.erase(stream);
        return feed(SwarmEvent::StreamClosed{peer, conn, stream});
      default: return feed(SwarmEvent::StreamWritable{peer, conn, remote.outbound});
    }
  }

  Remote& remote_of(const PeerId& peer) {
    // Relies on the digest of `numbered_peer(n)` ending in the byte n, which is also the peer's
    // index in `remotes_`.
    Remote& remote = remotes_.at(peer.digest_bytes().back());
    require(remote.connected, "only connected peers are addressed");
    return remote;
  }

  void drain() {
    for (int actions = 0; const auto action = agent_.poll_action(); ++actions) {
      // Each answer may queue another action, so a router that kept retrying would never leave
      // this loop. The limit turns that into a failure.
      require(actions < 10'000, "the router comes to rest");
      if (const auto* open = action->as<GossipsubAction::OpenStream>()) carry_out(*open);
      if (const auto* send = action->as<GossipsubAction::SendFrame>()) carry_out(*send);
    }
    while (const auto event = agent_.poll_event()) {
      got_message |= event->is<GossipsubEvent::Message>();
    }
    // Looked at once the actions have been drained. Without a mesh for "a" there is nothing to
    // check, otherwise each member has to be connected.
    if (const PeerSet* mesh = agent_.mesh("a")) {
      for (const PeerId& member : *mesh) remote_of(member);
    }
  }

  void carry_out(const GossipsubAction::OpenStream& open) {
    Remote& remote = remote_of(open.peer);
    if (remote.stall == Stall::OpenFails) {
      return agent_.stream_open_result(open.peer, open.token, fail(std::string("refused")));
    }
    // A new identifier for each stream, also after a reconnection. The stream starts at a frame
    // boundary, so `mid_frame` is reset with it.
    ++remote.outbound.value;
    remote.mid_frame = false;
    // The router has to learn the stream's identifier here before the ready event below can refer
    // to it.
    agent_.stream_open_result(open.peer, open.token, StreamKey{remote.conn, remote.outbound});
    if (remote.stall == Stall::Negotiating) return;
    feed(SwarmEvent::StreamReady{open.peer, remote.conn, remote.outbound,
                                 std::string(open.protocol), true});
  }

  void carry_out(const GossipsubAction::SendFrame& send) {
    Remote& remote = remote_of(send.peer);
    // `exchange` returns whether the previous send was cut and notes whether this one will be.
    // Under Full a frame of 100 bytes is decoded, 50 come back, and the next send, their
    // remainder, is not decoded. After a send that is not cut the check applies again.
    if (!std::exchange(remote.mid_frame, remote.stall == Stall::Full)) {
      const FrameDecode decoded = decode_frame(send.frame, kMaxRpcLen);
      const auto* frame = decoded.as<FrameDecode::Complete>();
      require(frame && Rpc::decode(frame->payload), "what the router sends is a valid RPC");
    }
    if (remote.stall == Stall::Full) {
      // The half is rounded down, so what comes back is never empty for a frame with content: of 5
      // bytes 2 are taken and 3 returned, of 1 byte none is taken.
      const Bytes rest = send.frame.slice(send.frame.size() / 2);
      return agent_.send_full(send.peer, send.stream, send.token, rest);
    }
    // A default result means success.
    Result<void, std::string> sent;
    if (remote.stall == Stall::SendFails) sent = fail(std::string("reset"));
    agent_.send_result(send.peer, send.stream, send.token, sent, now_);
  }

  GossipsubAgent agent_{kTightLimits, local_key(), 1, 1};
  std::array<Remote, kPeers> remotes_{{{test::numbered_peer(0)},
                                       {test::numbered_peer(1)},
                                       {test::numbered_peer(2)},
                                       {test::numbered_peer(3)}}};
  std::uint64_t connections_ = 0;
  Millis now_ = 0;
};

bool run_gossip(ByteSpan input) {
  GossipRun run;
  for (const Step& step : steps_of(input)) run.take(step);
  return run.got_message;
}

Seeds gossip_seeds() {
  const auto control = [](ControlMessage message) {
    return Rpc{.control = std::move(message)}.encode();
  };
  Script meshed = Script().add(Op::Subscribe);
  for (std::uint8_t peer = 0; peer < kPeers; ++peer) {
    // The peer's number picks the protocol as well: 0 and 2 join with kMeshsubV11, 1 and 3 with
    // kMeshsubV10.
    meshed.add(Op::Join, peer, peer).add(Op::OpenInbound, peer);
    meshed.add(Op::Rpc, peer, 0, Rpc{.subscriptions = {{true, "a"}, {true, "b"}}}.encode());
  }
  meshed.add(Op::Rpc, 0, 0, control({.graft = {{"a"}}}));

  const Keypair author = test::ed25519_key(2);
  // Has an author and a sequence number but no signature, so it depends on `allow_unsigned`.
  // Fields 1 and 3 cannot be left out, as the loop below dereferences both.
  ByteVec anonymous;
  encode_bytes_field(anonymous, 1, author.peer_id().as_bytes());
  encode_bytes_field(anonymous, 3, ByteVec(8, 1));
  encode_bytes_field(anonymous, 4, "a");
  Seeds seeds;
  for (const ByteVec& encoded :
       {RawMessage::build_signed(author, "a", {}, 1).value(),
        RawMessage::build_signed(test::hybrid_key(2), "a", {}, 1).value(), anonymous}) {
    const RawMessage message = RawMessage::decode(encoded).value();
    // Derived from the message itself, so that the announcement and the request below name the one
    // that is published.
    const MessageId id = message_id(message.source_and_seqno()->author, *message.seqno);
    // Starts from a copy of `meshed`, so the seeds stay independent. Peer 2 announces the message,
    // peer 1 delivers it, peer 3 asks for it and peer 0 prunes. The number 1 then publishes to
    // "b", which the peers subscribed to but this node did not.
    seeds.push_back(Script(meshed)
                        .add(Op::Rpc, 2, 0, control({.ihave = {{"a", {id}}}}))
                        .add(Op::Bytes, 1, 0, encode_frame(Rpc{.publish = {message}}.encode()))
                        .add(Op::Wait, 0, 40)
                        .add(Op::Rpc, 3, 0, control({.iwant = {{{id}}}}))
                        .add(Op::Rpc, 0, 0, control({.prune = {{"a", {{}}, 5}}}))
                        .add(Op::Publish, 0, 1, as_bytes("data"))
                        .add(Op::Unsubscribe));
  }
  return seeds;
}

}  // namespace

extern const Target kGossip{run_gossip, gossip_seeds};

}  // namespace corvane::fuzz
