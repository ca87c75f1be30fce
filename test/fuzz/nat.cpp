// The NAT agent between two relays, which are also its AutoNAT servers, and a remote peer. Any of
// them may send anything, at any time that the connection manager would pass it on.
#include "fuzz/messages.h"
#include "services/nat/agent.h"
#include "unit/services/nat/fake_swarm.h"

namespace corvane::fuzz {
namespace {

using namespace nat;
using swarm::SwarmEvent;

// `NatRun::take` tells the groups apart by comparing with Negotiate, DialSucceeds and CircuitUp,
// so a new operation must be placed inside its own group.
enum class Op : std::uint8_t {
  // The subject is a peer.
  Connect,
  Settle,
  Cancel,
  Accept,
  Identify,
  Disconnect,
  OpenInbound,
  // The subject counts back from the latest stream.
  Negotiate,
  Data,
  RemoteWriteClosed,
  StreamClosed,
  SetRoom,
  // The subject counts back from the latest dial.
  DialSucceeds,
  DialFails,
  // No subject.
  CircuitUp,
  Resume,
  Wait,
  Count,
};

// Subjects 0 and 1 are the relays, by `peer_of`.
constexpr std::uint8_t kRemote = 2;
// The order matters: OpenInbound picks by index, so number 1 is DCUtR, and Identify drops `number
// % 4` protocols from the end, so number 1 leaves out AutoNAT.
constexpr std::string_view kProtocols[] = {relay::kStopProtocol, dcutr::kProtocol,
                                           relay::kHopProtocol, autonat::kProtocol};

PeerId peer_of(std::uint8_t subject) { return test::numbered_peer(subject % 3 + 1); }

// The low two bits choose the policy, with 3 falling back to 0; bit 4 turns on the AutoNAT servers
// and bit 8 forces the relay. Mode 6, for example, gives policy 2 with AutoNAT and without a
// forced relay.
NatConfig config_of(std::uint8_t mode) {
  static const std::vector relays{test::peer_addr("/ip4/9.0.0.1/udp/1/quic-v1", peer_of(0)),
                                  test::peer_addr("/ip4/9.0.0.2/tcp/1", peer_of(1))};
  return {.relays = relays,
          .autonat_servers = mode & 4 ? relays : std::vector<PeerAddr>(),
          .max_circuits = 4,
          .force_relay = (mode & 8) != 0,
          .reservation_policy = ReservationPolicy{static_cast<std::uint8_t>(mode % 4 % 3)},
          .autonat_quorum = 1};
}

// Plays the connection manager for the agent. What the agent asks for collects in the fake swarm
// as dials, streams and handoffs, and later steps choose among these and report how they ended.
class NatRun {
 public:
  explicit NatRun(std::uint8_t mode) : agent_(PeerId(), config_of(mode)) {
    agent_.set_listen_addrs({public_addr()});
  }

  // A step whose subject does not exist yet does nothing. After each step the agent's actions are
  // drained and dropped, and any event it gives sets `reported`.
  void take(const Step& step) {
    const Op op = step.op<Op>();
    if (op < Op::Negotiate) {
      on_peer(step, peer_of(step.subject));
    } else if (op < Op::DialSucceeds) {
      // `recent_stream` takes a remainder by the number of streams, so there must be one; the same
      // goes for dials below.
      if (!swarm_.streams.empty()) on_stream(step, recent_stream(step.subject));
    } else if (op < Op::CircuitUp) {
      if (!swarm_.dials.empty()) end_dial(step);
    } else if (op == Op::CircuitUp) {
      if (!swarm_.handoffs.empty()) raise_circuit();
    } else if (op == Op::Resume) {
      agent_.resume(swarm_, time());
    } else {
      // Time moves in Wait steps alone, and the tick comes after the move, so that the agent
      // handles what has just fallen due. Having no deadline counts as the latest one possible.
      now_ += step.amount();
      agent_.handle_tick(swarm_, time());
      require(agent_.next_deadline().value_or(kMaxU64) >= now_, "a tick leaves nothing overdue");
    }
    while (agent_.poll_action()) continue;
    while (agent_.poll_event()) reported = true;
  }

  // `run_nat` returns this, so a seed must make the agent report at least one event.
  bool reported = false;

 private:
  // Both clocks come from `now_`: at 2500 ms they read 1'700'000'002 seconds and 2500 ms.
  Timestamp time() const { return {1'700'000'000 + now_ / 1000, now_}; }
  void feed(const SwarmEvent& event) { agent_.handle(swarm_, event, time()); }

  void on_peer(const Step& step, const PeerId& peer) {
    // The latest request or, for an odd number, the one before. Ids start at 1, so before any
    // Connect this names a request that was never made.
    const ConnectId request{requests_ - step.number % 2};
    switch (step.op<Op>()) {
      case Op::Connect:
        return agent_.connect(swarm_, {++requests_}, peer,
                              {.deadline = now_ + 60'000, .direct_pending = step.number % 2 == 1},
                              time());
      case Op::Settle: return agent_.settled(swarm_, request, swarm_.connection(peer), time());
      case Op::Cancel: return agent_.cancel(swarm_, request, time());
      // An odd number reports the connection as one that our side dialed.
      case Op::Accept: return establish(peer, swarm_.new_connection(), step.number & 1);
      default:
        // The remaining operations need a connection, and are dropped for a peer without one.
        if (const auto conn = swarm_.connection(peer)) on_connection(step, peer, *conn);
    }
  }

  void on_connection(const Step& step, const PeerId& peer, ConnectionId conn) {
    if (step.op<Op>() == Op::Identify) {
      feed(SwarmEvent::IdentifyReceived{peer, conn, {.observed_addr = step.data}});
      auto& protocols = swarm_.peers.at(peer).protocols;
      // PeerReady comes once for each connection: `establish` replaces the peer's entry, which
      // clears its protocols, while a repeated Identify ends here.
      if (protocols) return;
      protocols.emplace(std::begin(kProtocols), std::end(kProtocols) - step.number % 4);
      feed(SwarmEvent::PeerReady{peer, conn, *protocols});
    } else if (step.op<Op>() == Op::Disconnect) {
      // The peer goes first, so that the agent already finds it gone from the swarm when it
      // handles the close.
      swarm_.peers.erase(peer);
      feed(SwarmEvent::ConnectionClosed{peer, conn});
    } else {
      // A stream that the remote opens is announced at once; one that the agent opened waits for
      // its first step in `on_stream`.
      negotiate(swarm_.open_stream(peer, kProtocols[step.number % 4]).value(), false);
    }
  }

  void establish(const PeerId& peer, ConnectionId conn, bool dialed) {
    // Read before the entry is overwritten, since it decides between a replaced connection and a
    // new one.
    const auto old = swarm_.connection(peer);
    swarm_.peers[peer] = {conn};
    if (old) return feed(SwarmEvent::ConnectionReplaced{peer, *old, conn, {}, {}, dialed});
    feed(SwarmEvent::ConnectionEstablished{peer, conn, dialed});
  }

  StreamKey recent_stream(std::uint8_t age) const {
    // The highest stream id counts as the latest, whatever its connection. With ids 1, 2 and 3,
    // age 0 gives 3, and age 4 wraps to 1 and gives 2.
    std::map<StreamId, ConnectionId, std::greater<>> by_age;
    for (const auto& [key, stream] : swarm_.streams) by_age[key.stream] = key.conn;
    const auto [stream, conn] = *std::next(by_age.begin(), age % by_age.size());
    return {conn, stream};
  }

  void negotiate(StreamKey key, bool local) {
    FakeSwarm::Stream& stream = swarm_.streams.at(key);
    // The flag is set even for a stream that was reset, so neither kind is announced later.
    if (std::exchange(stream.negotiated, true) || stream.reset) return;
    feed(SwarmEvent::StreamReady{stream.peer, key.conn, key.stream, stream.protocol, local});
  }

  void on_stream(const Step& step, StreamKey key) {
    FakeSwarm::Stream& stream = swarm_.streams.at(key);
    const PeerId peer = stream.peer;
    // Nothing may arrive on a stream that has closed, or whose connection is gone or was replaced.
    if (swarm_.connection(peer) != key.conn || closed_.contains(key)) return;
    // Handled before `negotiate`, so a stream can close without ever having been ready.
    if (step.op<Op>() == Op::StreamClosed) {
      closed_.insert(key);
      return feed(SwarmEvent::StreamClosed{peer, key.conn, key.stream});
    }
    // Set before the stream is announced, so that the agent meets the new room already in its
    // first write.
    if (step.op<Op>() == Op::SetRoom) stream.room = step.number;
    // Does nothing if the stream was announced before, as inbound ones were; otherwise StreamReady
    // precedes any data. A Negotiate step ends with this.
    negotiate(key, true);
    switch (step.op<Op>()) {
      case Op::Data:
        return feed(SwarmEvent::StreamData{peer, key.conn, key.stream, to_vec(step.data)});
      case Op::RemoteWriteClosed:
        return feed(SwarmEvent::StreamRemoteWriteClosed{peer, key.conn, key.stream});
      case Op::SetRoom: return feed(SwarmEvent::StreamWritable{peer, key.conn, key.stream});
      default: break;
    }
  }

  void end_dial(const Step& step) {
    const auto position = swarm_.dials.end() - 1 - step.subject % swarm_.dials.size();
    // Copied, then erased before the agent hears of the result, since its answer may be another
    // dial.
    const FakeSwarm::Dial dial = *position;
    swarm_.dials.erase(position);
    // A dial without a connection id is answered through its token, and fails even for
    // DialSucceeds.
    if (!dial.connection) {
      agent_.dial_result(swarm_, dial.token, fail(std::string("no such name")), time());
    } else if (step.op<Op>() == Op::DialSucceeds) {
      establish(dial.target.peer_id(), *dial.connection, true);
    } else {
      feed(SwarmEvent::DialFailed{dial.target, *dial.connection, "refused"});
    }
  }

  void raise_circuit() {
    // Takes the latest handoff and drops the older ones, as `last_circuit` is a single connection.
    const BridgeHandoff handoff = std::exchange(swarm_.handoffs, {}).back();
    establish(handoff.remote_peer, swarm_.last_circuit,
              handoff.role == circuit::BridgeRole::Dialer);
  }

  FakeSwarm swarm_;
  NatAgent agent_;
  // Streams that were reported closed, for `on_stream` to ignore from then on.
  std::set<StreamKey> closed_;
  std::uint64_t requests_ = 0;
  Millis now_ = 0;
};

/// The subject of the first step also chooses the settings.
bool run_nat(ByteSpan input) {
  const std::vector<Step> steps = steps_of(input);
  if (steps.empty()) return false;
  NatRun run(steps[0].subject);
  for (const Step& step : steps) run.take(step);
  return run.reported;
}

Seeds nat_seeds() {
  using enum Op;
  const ByteVec observed = public_addr().to_bytes();
  const ByteVec connect = hole_punch(dcutr::HolePunchType::Connect);
  // DialSucceeds ends just the latest dial, so one relay connects. Both are identified because a
  // step for the one without a connection is ignored.
  const auto served = [&](Script script) {
    return script.add(DialSucceeds).add(Identify, 0, 0, observed).add(Identify, 1, 0, observed);
  };
  // The subject of each first Wait is the mode: 2 and 0 run without AutoNAT under different
  // policies, and 4 turns it on.
  return {
      // A reservation, and a circuit that comes in and is upgraded.
      served(Script().add(Wait, 2))
          .add(Data, 0, 0, hop_status())
          .add(OpenInbound, 0, 0)
          .add(Data, 0, 0, stop_connect(peer_of(kRemote)))
          .add(CircuitUp)
          .add(Identify, kRemote)
          .add(Data, 0, 0, connect)
          .add(Wait, 0, 30)
          .add(Accept, kRemote),
      // The same from the side that dials.
      served(Script().add(Wait).add(Connect, kRemote))
          .add(Data, 0, 0, hop_status())
          .add(CircuitUp)
          .add(Settle, kRemote)
          .add(OpenInbound, kRemote, 1)
          .add(Data, 0, 0, joined({connect, hole_punch(dcutr::HolePunchType::Sync)}))
          .add(DialSucceeds),
      // AutoNAT.
      served(Script().add(Wait, 4))
          .add(Data, 0, 0, dial_response(autonat::ResponseStatus::Ok))
          .add(Wait, 0, 200)
          .add(DialSucceeds)
          .add(Identify, 1)
          .add(Data, 0, 0, dial_response(autonat::ResponseStatus::DialError)),
  };
}

}  // namespace

extern const Target kNat{run_nat, nat_seeds};

}  // namespace corvane::fuzz
