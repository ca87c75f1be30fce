/*
 * Drives one router and writes down what it does as text. An input goes to the agent through
 * `feed`, `publish`, `subscribe` or `advance`, and `pump` then carries out the resulting actions
 * until none is left and collects the events. Frames that the router sends are decoded by `record`
 * into lines per peer, which the tests take out and compare. Time stands still unless a test moves
 * `now_`, so results depend on the inputs and the fixed seed alone.
 */
#include "unit/services/pubsub/router_fixture.h"

#include "core/endian.h"
#include "core/format.h"
#include "core/frame.h"

namespace corvane::pubsub {
namespace {

// Reads back the number that `numbered_peer` put into the digest. It has 16 bits and means nothing
// for a peer id derived from a key.
int number_of(const PeerId& peer) { return load_be<std::uint16_t>(peer.digest_bytes()); }

std::string joined(const auto& texts) {
  std::string line;
  for (const auto& text : texts) line.append(line.empty() ? "" : ",").append(text);
  return line;
}

// Message events are described without the peer that passed them on, unlike the other kinds, which
// begin with its number.
std::string describe(const GossipsubEvent& event) {
  using Event = GossipsubEvent;
  return match(
      event,
      [](const Event::Message& e) {
        return fmt::format("{} {} on {}", e.is_signed ? "signed" : "unsigned",
                           as_text(e.data.span()), joined(e.topics.views()));
      },
      [](const Event::PeerSubscribed& e) {
        return fmt::format("{} +{}", number_of(e.peer), e.topic);
      },
      [](const Event::PeerUnsubscribed& e) {
        return fmt::format("{} -{}", number_of(e.peer), e.topic);
      },
      [](const Event::GossipsubOutboundFailure& e) {
        return fmt::format("{} failure: {}", number_of(e.peer), e.reason);
      },
      [](const Event::GossipsubProtocolViolation& e) {
        return fmt::format("{} violation: {}", number_of(e.peer), e.reason);
      });
}

}  // namespace

ByteVec RouterTest::message(std::string_view topic, std::string_view data, std::uint64_t seqno) {
  return RawMessage::build_signed(test::ed25519_key(100), topic, as_bytes(data), seqno).value();
}

// The id is the author's bytes followed by the sequence number, so the message must carry both
// fields.
MessageId RouterTest::id_of(const ByteVec& message) {
  const RawMessage decoded = RawMessage::decode(message).value();
  return std::string(as_text(*decoded.from)).append(as_text(*decoded.seqno));
}

void RouterTest::join(int n, const Lines& topics, std::string_view protocol) {
  // Both protocols are offered, so a peer joined with `kMeshsubV10` is left with the older one
  // alone.
  feed(SwarmEvent::PeerReady{peer(n), conn(n), {std::string(kMeshsubV10), std::string(protocol)}});
  open_inbound(n);
  Rpc rpc;
  for (const std::string& topic : topics) rpc.subscriptions.push_back({true, topic});
  receive(n, rpc);
  // This drops the lines of all peers, not just those of peer n. A graft that the router sent in
  // reply to the subscription is lost from the record too, though it still counts in `mesh()`.
  forget_lines();
}

void RouterTest::mesh_of(int count) {
  subscribe("t");
  for (int n = 1; n <= count; ++n) {
    join(n);
    // The peers ask to be grafted because the router itself stops at 4 members, while tests need
    // up to 12.
    receive(n, ControlMessage{.graft = {{"t"}}});
  }
  forget_lines();
}

// `last_frame_` and `unanswered_` are kept.
void RouterTest::forget_lines() {
  events_.clear();
  stream_actions_.clear();
  sent_.clear();
  acknowledged_ = 0;
}

bool RouterTest::feed(const SwarmEvent& event) {
  const bool consumed = agent_.handle_event(event, now_);
  pump();
  return consumed;
}

bool RouterTest::open_inbound(int n, std::uint64_t stream) {
  return feed(SwarmEvent::StreamReady{peer(n), conn(n), {stream}, std::string(kMeshsubV11), false});
}

// The bytes arrive in one piece on stream 0, which `open_inbound` or `join` must have opened
// before.
void RouterTest::receive_bytes(int n, ByteSpan bytes) {
  EXPECT_TRUE(feed(SwarmEvent::StreamData{peer(n), conn(n), {0}, Bytes::copy_of(bytes)}));
}

void RouterTest::receive(int n, const Rpc& rpc) { receive_bytes(n, encode_frame(rpc.encode())); }

std::string RouterTest::publish(std::string_view topic, std::string_view data) {
  const auto published = agent_.publish(topic, as_bytes(data), now_);
  pump();
  return published ? "ok" : published.error().text;
}

void RouterTest::subscribe(std::string_view topic) {
  EXPECT_EQ(agent_.subscribe(topic, now_), true);
  pump();
}

void RouterTest::advance(Millis ms) {
  // However large the step, the router sees a single tick, not one for each heartbeat interval in
  // between.
  agent_.handle_tick(now_ += ms);
  pump();
}

void RouterTest::pump() {
  using Action = GossipsubAction;
  const auto note = [&](std::string_view what, StreamKey key) {
    stream_actions_.push_back(fmt::format("{} {}/{}", what, key.conn.value, key.stream));
  };
  while (const auto action = agent_.poll_action()) {
    match(
        *action,
        [&](const Action::OpenStream& open) {
          const int n = number_of(open.peer);
          // Each new stream to a peer is numbered 100 above the last, which keeps it apart from
          // the peer's own stream 0 in the recorded lines.
          const StreamKey key = outbound_[n] = {conn(n), {outbound_[n].stream.value + 100}};
          note("open", key);
          agent_.stream_open_result(open.peer, open.token, key);
          if (!negotiates_) return;
          const SwarmEvent::StreamReady ready{open.peer, key.conn, key.stream,
                                              std::string(open.protocol), true};
          EXPECT_TRUE(agent_.handle_event(ready, now_));
        },
        [&](const Action::SendFrame& send) {
          // Without a `send_result` the write stays pending and fills the peer's queue. Nothing is
          // recorded for it either.
          if (stalled_.contains(number_of(send.peer))) return unanswered_.push_back(send);
          record(number_of(send.peer), send.frame);
          agent_.send_result(send.peer, send.stream, send.token, {}, now_);
        },
        [&](const Action::CloseStreamWrite& close) { note("close", close.stream); },
        [&](const Action::ResetStream& reset) { note("reset", reset.stream); },
        [&](const Action::AbandonStream& abandon) { note("abandon", abandon.stream); },
        [&](const Action::AckStream& ack) { acknowledged_ += ack.bytes; });
  }
  while (const auto event = agent_.poll_event()) events_.push_back(describe(*event));
}

void RouterTest::record(int n, const Bytes& frame) {
  last_frame_ = frame;
  const FrameDecode decoded = decode_frame(frame.span(), kMaxRpcLen);
  // A frame must hold exactly one complete RPC that can be decoded. On failure this leaves
  // `record` without adding lines.
  ASSERT_TRUE(decoded.is<FrameDecode::Complete>());
  const Rpc rpc = Rpc::decode(decoded.as<FrameDecode::Complete>()->payload).value();
  Lines& lines = sent_[n];
  for (const auto& entry : rpc.subscriptions) {
    lines.push_back(fmt::format("{}{}", *entry.subscribe ? '+' : '-', *entry.topic_id));
  }
  for (const auto& message : rpc.publish) {
    lines.push_back(fmt::format("message {}", as_text(*message.data)));
  }
  const ControlMessage control = rpc.control.value_or(ControlMessage());
  for (const auto& graft : control.graft) lines.push_back(fmt::format("graft {}", *graft.topic_id));
  for (const auto& prune : control.prune) {
    // A prune without a backoff is shown as 0s, which is how one sent to a v1.0 peer looks.
    lines.push_back(fmt::format("prune {} {}s", *prune.topic_id, prune.backoff.value_or(0)));
  }
  for (const auto& ihave : control.ihave) {
    lines.push_back(fmt::format("ihave {} x{}", *ihave.topic_id, ihave.message_ids.size()));
  }
  for (const auto& iwant : control.iwant) {
    lines.push_back(fmt::format("iwant {}", joined(iwant.message_ids)));
  }
}

std::set<int> RouterTest::peers_sent(std::string_view prefix) {
  std::set<int> peers;
  // Taking the whole map means that lines with other prefixes are lost as well, so call `sent_to`
  // first for a peer whose lines matter.
  for (const auto& [n, lines] : std::exchange(sent_, {})) {
    for (const std::string& line : lines) {
      if (line.starts_with(prefix)) peers.insert(n);
    }
  }
  return peers;
}

std::set<int> RouterTest::mesh() const {
  std::set<int> members;
  // The router must be subscribed to "t", otherwise there is no mesh to read.
  for (const PeerId& member : *agent_.mesh("t")) members.insert(number_of(member));
  return members;
}

}  // namespace corvane::pubsub
