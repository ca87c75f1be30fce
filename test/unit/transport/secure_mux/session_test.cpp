/*
 * Tests `SecureMuxSession`, which negotiates Noise, then Yamux inside it, and from then on carries
 * streams. Sessions do no input or output of their own: `End` drains what one wants to write and
 * report, `Pair` carries bytes between a dialer and a listener, and `Hostile` sets a hand-driven
 * peer against a listener. Frames may be sealed on a thread pool, so tests that use `write_to`
 * have to collect the sealed bytes with `finish_sealing` or `taken`. Events are compared as lines
 * of text, in the order in which the session gives them.
 */
#include "transport/secure_mux/session.h"

#include <gtest/gtest.h>

#include "core/byte_arena.h"
#include "os/seal_pool.h"
#include "support/identities.h"
#include "support/outcome.h"
#include "support/raw_channel.h"
#include "support/seeded_entropy.h"
#include "support/spent_arenas.h"

namespace corvane::secure_mux {
namespace {

using namespace test;
using yamux::Frame;
using yamux::FrameType;
using Lines = std::vector<std::string>;
using Counts = UnsettledConnections::Counts;
using enum PqKexPolicy;

Frame data(std::uint32_t stream, std::uint32_t length, std::uint16_t flags = 0) {
  return {FrameType::Data, flags, stream, length, ByteVec(length)};
}

// The secrets have to be in the configuration before the session is created from it. Seeding with
// the direction gives the two ends of a `Pair` different secrets, and the same ones in each run.
SecureMuxSession with_secrets(SecureMuxConfig config) {
  SeededEntropy entropy(config.inbound);
  config.draw_secrets(entropy).value();
  return SecureMuxSession::create(std::move(config)).value();
}

struct End : SecureMuxSession {
  explicit End(SecureMuxConfig config) : SecureMuxSession(with_secrets(std::move(config))) {}

  // Drains the session, so a second call gives only what was queued since.
  ByteVec written() {
    ByteVec bytes;
    while (const auto message = poll_write().value()) append(bytes, *message);
    return bytes;
  }

  /// What an owner that writes from its own buffer takes, once the seal pool finished.
  ByteVec taken() {
    constexpr std::size_t kAll = std::size_t{1} << 30;
    WriteBuffer out;
    // One round need not be enough: `write_to` may hand the pool another run of frames, which then
    // has to be finished and collected in its turn.
    do {
      finish_sealing();
      write_to(out, kAll, kAll).value();
    } while (is_sealing());
    return {out.bytes().begin(), out.bytes().end()};
  }

  // Turns the pending outputs into text and takes them out of the session. What the text leaves
  // out is kept aside: the identity in `authenticated`, and the data in `received`, which grows
  // over several calls until a test clears it.
  Lines events() {
    using O = SessionOutput;
    using fmt::format;
    Lines lines;
    while (auto output = poll_output()) {
      lines.push_back(match(
          *output,
          [&](const O::Authenticated& e) {
            authenticated = e;
            return std::string("authenticated");
          },
          [&](const O::StreamData& e) {
            received.push_back(e.data);
            return format("data {} {}", e.stream, e.data.size());
          },
          [](const O::OutboundStreamOpened& e) { return format("opened {}", e.stream); },
          [](const O::IncomingStream& e) { return format("incoming {}", e.stream); },
          [](const O::StreamRemoteWriteClosed& e) { return format("fin {}", e.stream); },
          [](const O::StreamClosed& e) { return format("closed {}", e.stream); },
          [](const O::StreamWritable& e) { return format("writable {}", e.stream); }));
    }
    return lines;
  }

  std::optional<SessionOutput::Authenticated> authenticated;
  std::vector<Bytes> received;
};

SecureMuxConfig dialer(PqKexPolicy kex = Prefer) {
  return {.identity = ed25519_key(1), .pq_kex = kex};
}

SecureMuxConfig listener(PqKexPolicy kex = Prefer) {
  return {.identity = ed25519_key(2), .inbound = true, .pq_kex = kex};
}

struct Pair {
  Pair(SecureMuxConfig first, SecureMuxConfig second) : a(std::move(first)), b(std::move(second)) {
    a.start().value();
    b.start().value();
  }

  /// Moves bytes both ways, `step` at a time, until there are none or an end fails.
  std::string run(std::size_t step = 1 << 20) {
    while (a.has_pending_write() || b.has_pending_write()) {
      // The name is that of the end that receives, since a failure shows up in the end that is
      // fed. A result such as "dialer: ..." therefore tells which side refused.
      for (auto [from, to, name] : {std::tuple(&a, &b, "listener"), std::tuple(&b, &a, "dialer")}) {
        const Bytes bytes = from->written();
        moved += bytes.size();
        // A step of 1 feeds single bytes, which cuts each length prefix and frame at every
        // possible place.
        for (std::size_t at = 0; at < bytes.size(); at += step) {
          const auto fed = to->handle_input(bytes.slice(at, step));
          if (!fed) return fmt::format("{}: {}", name, fed.error());
        }
      }
    }
    return "ok";
  }

  End a;
  End b;
  std::size_t moved = 0;
};

/// A listening session, and a peer that has finished Noise and does as it pleases.
struct Hostile {
  // Goes through Noise up to the peer's last message, which is kept in `pending` and not sent. The
  // session is thus still in its handshake when a test begins, and the test decides what arrives
  // together with that message.
  explicit Hostile(SecureMuxConfig config = listener()) : session(std::move(config)) {
    session.start().value();
    session.handle_input(peer.hello()).value();
    pending = peer.receive(session.written());
  }

  /// The first input starts with the last handshake message.
  SessionResult<> send(ByteSpan plaintext) {
    append(pending, peer.encrypt(plaintext));
    // `std::exchange` leaves `pending` empty, so the handshake message goes out once and later
    // calls send only their own bytes.
    return session.handle_input(std::exchange(pending, {}));
  }

  SessionResult<> send(const std::vector<Frame>& frames) {
    return send(RawChannel::encode(frames));
  }

  // Puts the Yamux proposal and the given frames into one plaintext, so the session sees the
  // frames in the same input that completes the upgrade.
  SessionResult<> agree(const std::vector<Frame>& pipelined = {}) {
    ByteVec plaintext = RawChannel::proposal("/yamux/1.0.0");
    append(plaintext, RawChannel::encode(pipelined));
    return send(plaintext);
  }

  // Passes what the session has written to the peer and gives the last frame the peer has decoded.
  // There must be at least one.
  Frame last_frame() {
    peer.receive(session.written());
    return peer.frames().back();
  }

  RawChannel peer{ed25519_key(1)};
  End session;
  ByteVec pending;
};

TEST(SecureMux, EveryHandshakeAndIdentityPairConnectsInAnyChunking) {
  const Keypair dialer_keys[] = {ed25519_key(1), hybrid_key(1)};
  const Keypair listener_keys[] = {ed25519_key(2), hybrid_key(2)};
  for (const Keypair& a : dialer_keys) {
    for (const Keypair& b : listener_keys) {
      for (const PqKexPolicy kex : {Classical, Require}) {
        for (const std::size_t step : {1, 1 << 20}) {
          // Both ends name the peer they expect, so this covers the accepting side of that check
          // for each mix of classical and hybrid identities.
          Pair pair({.identity = a, .expected_peer = b.peer_id(), .pq_kex = kex},
                    {.identity = b, .inbound = true, .expected_peer = a.peer_id(), .pq_kex = kex});
          ASSERT_EQ(pair.run(step), "ok");
          pair.a.send(pair.a.open_stream().value(), Bytes::copy_of("ping")).value();
          pair.b.send(pair.b.open_stream().value(), Bytes::copy_of("pong!")).value();
          ASSERT_EQ(pair.run(step), "ok");
          // The dialer's streams have odd identifiers and the listener's even ones, so both can
          // open a stream at the same time without a clash.
          EXPECT_EQ(pair.a.events(),
                    (Lines{"authenticated", "opened 1", "incoming 2", "data 2 5"}));
          EXPECT_EQ(pair.b.events(),
                    (Lines{"authenticated", "incoming 1", "data 1 4", "opened 2"}));
          EXPECT_EQ(pair.a.authenticated->peer, b.peer_id());
          EXPECT_EQ(pair.b.authenticated->peer, a.peer_id());
          // Both ends must derive the same token, or it could not stand for the connection they
          // share.
          EXPECT_EQ(pair.a.authenticated->connection_token, pair.b.authenticated->connection_token);
        }
      }
    }
  }
}

TEST(SecureMux, TheKeyExchangePoliciesPickTheHandshake) {
  const std::string refused = "dialer: remote did not negotiate Noise";
  const std::tuple<PqKexPolicy, PqKexPolicy, std::string> cases[] = {
      {Prefer, Prefer, "hybrid"},       {Prefer, Require, "hybrid"},
      {Prefer, Classical, "classical"}, {Require, Prefer, "hybrid"},
      {Require, Classical, refused},    {Classical, Prefer, "classical"},
      {Classical, Require, refused},
  };
  for (const auto& [first, second, expected] : cases) {
    Pair pair(dialer(first), listener(second));
    const std::string result = pair.run();
    // The handshake is told by its size. An ML-KEM-768 key of 1184 bytes and a ciphertext of 1088
    // make 2272, so a hybrid handshake is above 2000 on these alone, while a classical one stays
    // below.
    EXPECT_EQ(result != "ok" ? result : pair.moved > 2000 ? "hybrid" : "classical", expected);
  }
  End end(dialer());
  end.start().value();
  // Each message begins with its length, newline included: 0x13 is 19 and 0x22 is 34. A dialer
  // that prefers the hybrid handshake proposes it first, in the same write as the header.
  EXPECT_EQ(as_text(end.written()),
            "\x13/multistream/1.0.0\n\x22/corvane/noise-mlkem768-hfs/1.0.0\n");
}

TEST(SecureMux, EitherSideRefusesAWrongOrClassicalPeer) {
  const auto expecting_another = [](SecureMuxConfig config) {
    config.expected_peer = ed25519_key(9).peer_id();
    return config;
  };
  const std::string mismatch =
      ": Noise handshake failed: Noise peer identity does not match the expected peer";
  // The end that fails is the one with the expectation, whichever side it is on.
  EXPECT_EQ(Pair(expecting_another(dialer()), listener()).run(), "dialer" + mismatch);
  EXPECT_EQ(Pair(dialer(), expecting_another(listener())).run(), "listener" + mismatch);

  // Requiring post-quantum authentication binds both ways: the session's own identity has to be
  // hybrid, and the peer's as well. The runs below give one end this policy and the other a
  // classical key, then both ends the policy.
  const auto strict = [](SecureMuxConfig config) {
    config.identity = hybrid_key(config.inbound);
    config.pq_auth = PqAuthPolicy::Require;
    return config;
  };
  const std::string classical =
      ": Noise handshake failed: remote authenticated with a classical identity under "
      "PqAuthPolicy::Require";
  EXPECT_EQ(Pair(strict(dialer(Require)), listener()).run(), "dialer" + classical);
  EXPECT_EQ(Pair(dialer(), strict(listener(Require))).run(), "listener" + classical);
  EXPECT_EQ(Pair(strict(dialer(Require)), strict(listener(Require))).run(), "ok");

  // A configuration that contradicts itself is refused when the session is created, before any
  // byte is exchanged.
  EXPECT_EQ(outcome(SecureMuxSession::create(strict(dialer(Prefer)))),
            "PqAuthPolicy::Require needs PqKexPolicy::Require");
  EXPECT_EQ(outcome(SecureMuxSession::create(
                {.identity = ed25519_key(1), .pq_kex = Require, .pq_auth = PqAuthPolicy::Require})),
            "PqAuthPolicy::Require needs a post-quantum local identity");
}

TEST(SecureMux, StartProcessesInputThatCameEarly) {
  RawChannel peer(ed25519_key(1));
  End good(listener());
  good.handle_input(peer.hello()).value();
  // Input before `start` is only stored. The session answers it once it has been started, as the
  // next lines show.
  EXPECT_FALSE(good.has_pending_write());
  good.start().value();
  EXPECT_EQ(peer.receive(good.written()).size(), 2u + 168);

  End bad(listener());
  // The wrong protocol header is accepted for now, and the error comes out of `start`, which is
  // the first call to look at it.
  bad.handle_input(multistream::encode_message("/other")).value();
  EXPECT_EQ(outcome(bad.start()),
            "Noise multistream protocol error: unexpected multistream header: /other");
  // A failure is final and its text is given once; later calls get a general error. Empty input is
  // the exception and still succeeds.
  EXPECT_EQ(outcome(bad.start()), "session already failed");
  EXPECT_EQ(outcome(bad.handle_input(as_bytes("x"))), "session already failed");
  EXPECT_EQ(outcome(bad.handle_input({})), "ok");
}

TEST(SecureMux, BothNegotiationsBoundTheirRefusals) {
  ByteVec proposals = RawChannel::proposal("/x");
  // One proposal is there already, so these sixteen make seventeen, one more than is tolerated.
  // The same bytes are sent in the clear for the Noise negotiation and encrypted for the Yamux
  // one.
  for (int i = 0; i < 16; ++i) append(proposals, multistream::encode_message("/x"));
  const std::string text =
      " multistream protocol error: more than 16 unsupported protocol proposals";
  End end(listener());
  end.start().value();
  EXPECT_EQ(outcome(end.handle_input(proposals)), "Noise" + text);
  EXPECT_EQ(outcome(Hostile().send(proposals)), "Yamux" + text);
}

TEST(SecureMux, FramesPipelinedBehindTheUpgradeFollowAuthenticated) {
  Hostile h;
  // Noise is not complete at this point, as the peer's last message is still in `pending`.
  EXPECT_EQ(outcome(h.session.open_stream()), "session is still negotiating");
  h.agree({data(1, 7, yamux::kSyn)}).value();
  EXPECT_EQ(h.session.events(), (Lines{"authenticated", "incoming 1", "data 1 7"}));
}

TEST(SecureMux, AChannelThatEndsAsItCompletesIsNeverAnnounced) {
  Hostile leaving;
  // The upgrade and the peer's goodbye are in one input, so the session is over before the caller
  // could learn of it. Announcing it, or counting its seven bytes as unsettled, would leave the
  // caller with a connection that it never had.
  EXPECT_EQ(leaving.agree({data(1, 7, yamux::kSyn), Frame::go_away(0)}).error().close_reason(),
            ConnectionCloseReason(ConnectionCloseReason::Remote{0}));
  EXPECT_EQ(leaving.session.events(), Lines{});
  EXPECT_EQ(leaving.session.unsettled_streams(), Counts{});

  Hostile broken;
  EXPECT_EQ(outcome(broken.agree({data(0, 0)})),
            "Yamux protocol failed: invalid Yamux stream id 0 for Data");
  EXPECT_EQ(broken.session.events(), Lines{});
  // A protocol error is still answered, so the peer learns why the channel ended.
  EXPECT_EQ(broken.last_frame(), Frame::go_away(1));

  SecureMuxConfig invalid = listener();
  invalid.yamux.max_frame_len = 0;
  // `Hostile` gets through Noise with this configuration, and the mistake comes to light only when
  // Yamux is set up.
  EXPECT_EQ(outcome(Hostile(invalid).agree()),
            "invalid Yamux configuration: max_frame_len must be greater than zero");
}

TEST(SecureMux, AFailureKeepsWhatIsOwedForDeliveredData) {
  // Each ping asks for an answer, and none of the answers is drained. The first 1024 fill the
  // reserve exactly, so whatever needs one more control frame exhausts it: another ping in one
  // case below, the session's own reset in the other.
  const std::vector<Frame> pings(1024, Frame::ping(yamux::kSyn, 1));
  const std::string flood =
      "Yamux protocol failed: Yamux control reserve of 1024 frames exhausted; peer is not reading";
  using Ending = std::function<SessionResult<>(Hostile&)>;
  const std::pair<Ending, std::string> cases[] = {
      {[](Hostile& h) { return h.send({Frame::go_away(5)}); }, "closed by the peer (code 5)"},
      {[](Hostile& h) { return h.session.handle_input(ByteVec(2)); },
       "Noise transport failed: Noise decryption failed"},
      {[&](Hostile& h) { return h.send(pings) ? h.send(pings) : SessionResult<>(); }, flood},
      {[&](Hostile& h) { return h.send(pings) ? h.session.reset_stream({3}) : SessionResult<>(); },
       flood},
      {[](Hostile& h) {
         // The session lives through the first two polls and gives up at the third, ten seconds
         // after the second, having heard nothing from the peer.
         for (const Millis now : {0, 30000}) h.session.poll({{}, now}).value();
         return h.session.poll({{}, 40000});
       },
       "timed out"},
  };
  for (const auto& [end, reason] : cases) {
    Hostile h;
    h.agree({data(1, 10, yamux::kSyn), data(3, 0, yamux::kSyn)}).value();
    h.session.ack_stream({1}, 4).value();
    EXPECT_EQ(to_string(end(h).error().close_reason()), reason);
    // Stream 1 delivered 10 bytes and 4 were acknowledged, which leaves 6. The caller still holds
    // that data, so the count has to outlive the session. Stream 3 delivered nothing and is not
    // listed.
    EXPECT_EQ(h.session.unsettled_streams(), (Counts{{{1}, 6}}));
    EXPECT_FALSE(h.session.open_stream());
    if (reason == flood) {
      EXPECT_EQ(h.last_frame(), Frame::go_away(1));
    }
  }
}

TEST(SecureMux, StreamIdentifiersBeyondYamuxAreUnknown) {
  Hostile h;
  h.agree({data(1, 10, yamux::kSyn)}).value();
  // Cut to the 32 bits of a Yamux identifier, this would be 1, the stream that is open. Such an
  // identifier has to be refused and not shortened, or the call would act on the wrong stream.
  const StreamId alias{(1ull << 32) + 1};
  EXPECT_EQ(outcome(h.session.reset_stream(alias)), "unknown substream 4294967297");
  EXPECT_EQ(outcome(h.session.send({9}, ByteVec(1))), "unknown substream 9");
  // Acknowledging an unknown stream is no error but has no effect either: stream 1 still owes its
  // 10 bytes.
  EXPECT_EQ(outcome(h.session.ack_stream(alias, 10)), "ok");
  EXPECT_EQ(h.session.unsettled_streams(), (Counts{{{1}, 10}}));
}

TEST(SecureMux, WritableIsNeverReportedAfterTheStreamEnded) {
  Hostile h;
  h.agree({data(1, 0, yamux::kSyn), data(3, 0, yamux::kSyn), data(5, 0, yamux::kSyn)}).value();
  h.session.events();
  // The send is refused for want of room, and from then on the stream is due an event once there
  // is room again.
  for (const std::uint64_t id : {1, 3, 5}) EXPECT_FALSE(h.session.send({id}, ByteVec(300000)));
  h.session.written();
  // Stream 1 is ended by the peer and stream 3 by its own side before the events are read. Stream
  // 5 alone can still be written to, so it alone may be reported.
  h.send({Frame::reset(1)}).value();
  h.session.close_stream_write({3}).value();
  EXPECT_EQ(h.session.events(), (Lines{"writable 5", "closed 1"}));
}

TEST(SecureMux, EachYamuxFrameIsOneNoiseFrameUnlessItIsTooLong) {
  SecureMuxConfig config = dialer();
  config.yamux.max_frame_len = 100000;
  Pair pair(config, listener());
  pair.run();
  const StreamId stream = pair.a.open_stream().value();
  const Bytes text = SeededEntropy().bytes(100100);
  pair.a.send(stream, text).value();
  WriteBuffer wire;
  // The first frame is large enough for the seal pool, and comes once it was sealed.
  pair.a.write_to(wire, 1, 1).value();
  pair.a.finish_sealing();
  pair.a.write_to(wire, 1, 1).value();
  // The header and 100000 bytes of payload are more than one Noise message can hold, so they take
  // two, each with a 2-byte length and a 16-byte tag. The limit of 1 does not cut a frame: it goes
  // out whole.
  EXPECT_EQ(wire.size(), 12u + 100000 + 2 * 18);
  pair.a.write_to(wire, 1 << 20, 1 << 20).value();
  // The last 100 bytes make a frame of their own: 12 + 100 + 18 = 130.
  EXPECT_EQ(wire.size(), 12u + 100000 + 2 * 18 + 130);

  pair.b.handle_input(wire.bytes()).value();
  pair.b.events();
  ByteVec received;
  for (const Bytes& piece : pair.b.received) append(received, piece);
  EXPECT_TRUE(equal_bytes(received, text));
}

TEST(SecureMux, BulkDataArrivesAsOneSliceAndSmallDataPinsNothing) {
  Pair pair(dialer(), listener());
  pair.run();
  const StreamId bulk = pair.a.open_stream().value();
  const StreamId small = pair.a.open_stream().value();
  const Bytes text = SeededEntropy().bytes(100000);
  pair.a.send(small, Bytes::copy_of("x")).value();
  pair.run();
  pair.b.events();

  pair.a.send(bulk, text).value();
  ByteVec wire = pair.a.written();
  pair.a.send(small, Bytes::copy_of("y")).value();
  // Both streams' frames are fed as one input. The single byte lies in the same large read as the
  // bulk data, and keeping a slice of it would keep all of that read alive.
  append(wire, pair.a.written());
  pair.b.handle_input(wire).value();
  ASSERT_EQ(pair.b.events(), (Lines{"data 1 100000", "data 3 1"}));
  EXPECT_EQ(pair.b.received[1], text);
  // `received` still has the first "x" at index 0. A capacity of 1 shows that this byte has a
  // buffer of its own.
  EXPECT_EQ(pair.b.received[2].capacity(), 1u);
}

// Consecutive large reads of a stream lie one after the other in one buffer, so that the host can
// join them without a copy. What such a read brings for another stream in a piece too small for
// that buffer is copied, so that a kept piece pins at most `kMaxArenaPinnedRatio` times its size.
TEST(SecureMux, LargeReadsOfAStreamLieInOneBufferAndSmallPiecesOfThemAreCopied) {
  Pair pair(dialer(), listener());
  pair.run();
  const StreamId bulk = pair.a.open_stream().value();
  const StreamId other = pair.a.open_stream().value();
  pair.a.send(other, Bytes::copy_of("x")).value();
  pair.run();
  pair.b.events();
  pair.b.received.clear();

  const Bytes text = SeededEntropy().bytes(400 * 1024);
  const Bytes small = SeededEntropy(3).bytes(40 * 1024);
  pair.a.send(bulk, text.slice(0, 200 * 1024)).value();
  pair.b.handle_input(pair.a.written()).value();
  ASSERT_EQ(pair.b.events(), (Lines{"data 1 204800"}));
  // Acknowledging the first half and carrying the window update back lets the peer send the second
  // half in one go.
  pair.b.ack_stream(bulk, 200 * 1024).value();
  pair.run();
  pair.a.send(bulk, text.slice(200 * 1024)).value();
  ByteVec wire = pair.a.written();
  pair.a.send(other, small).value();
  append(wire, pair.a.written());
  pair.b.handle_input(wire).value();
  ASSERT_EQ(pair.b.events(), (Lines{"data 1 204800", "data 3 40960"}));

  Bytes joined = pair.b.received[0];
  // Extending succeeds only if the second piece starts where the first one ends in the same
  // buffer, so this checks the placement as well as the content.
  EXPECT_TRUE(joined.try_extend(pair.b.received[1]));
  EXPECT_EQ(joined, text);
  EXPECT_TRUE(joined.in_arena());
  EXPECT_LE(joined.capacity(), kMaxArenaPinnedRatio * pair.b.received[0].size());
  EXPECT_EQ(pair.b.received[2], small);
  EXPECT_EQ(pair.b.received[2].capacity(), small.size());
}

// With the process's arenas spent, a large read has a block of its own, and a piece of it for
// another stream is copied once it would pin more than twice its size, as before arenas.
TEST(SecureMux, WithTheArenasSpentALargeReadPinsNoMoreThanTwiceAPiece) {
  // Has to stay in scope for the sessions' reads, which would otherwise find room in an arena.
  test::SpentArenas spent;
  Pair pair(dialer(), listener());
  pair.run();
  const StreamId bulk = pair.a.open_stream().value();
  const StreamId other = pair.a.open_stream().value();
  pair.a.send(other, Bytes::copy_of("x")).value();
  pair.run();
  pair.b.events();
  pair.b.received.clear();

  const Bytes text = SeededEntropy().bytes(200 * 1024);
  const Bytes small = SeededEntropy(3).bytes(40 * 1024);
  pair.a.send(bulk, text).value();
  ByteVec wire = pair.a.written();
  pair.a.send(other, small).value();
  append(wire, pair.a.written());
  pair.b.handle_input(wire).value();
  ASSERT_EQ(pair.b.events(), (Lines{"data 1 204800", "data 3 40960"}));
  EXPECT_EQ(pair.b.received[0], text);
  EXPECT_FALSE(pair.b.received[0].in_arena());
  EXPECT_LE(pair.b.received[0].capacity(), 2 * text.size());
  EXPECT_EQ(pair.b.received[1], small);
  // The read holds about 240 KB and this piece 40 KB, so a slice would pin some six times its
  // size. It is copied, and its capacity is exactly its length.
  EXPECT_EQ(pair.b.received[1].capacity(), small.size());
  // The pieces are dropped and the arenas released before the count, so that anything left would
  // be a leak.
  pair.b.received.clear();
  spent.release();
  EXPECT_EQ(ByteArena::bytes_alive(), 0u);
}

// A read as large as the TCP provider's largest, with a bad frame in the batch that is opened on
// the seal pool: the session fails, and nothing of that read is handed up, however far it got.
TEST(SecureMux, ABadFrameInALargeReadFailsTheSessionWithNothingOfItDelivered) {
  Pair pair(dialer(), listener());
  pair.run();
  const StreamId stream = pair.a.open_stream().value();
  pair.a.send(stream, Bytes::copy_of("x")).value();
  pair.run();
  ASSERT_EQ(pair.b.events().back(), "data 1 1");

  pair.a.send(stream, SeededEntropy().bytes(240 * 1024)).value();
  ByteVec wire = pair.a.written();
  // The first quarter is fed alone and delivers data. The damaged byte is in the middle of the
  // wire, so the second input begins with some 60 KB of good frames, and even those must not be
  // handed up.
  const std::size_t cut = wire.size() / 4 + 100;
  wire[wire.size() / 2] ^= 1;
  pair.b.handle_input(ByteSpan(wire).first(cut)).value();
  ASSERT_FALSE(pair.b.events().empty());
  const auto failed = pair.b.handle_input(ByteSpan(wire).subspan(cut));
  ASSERT_FALSE(failed);
  EXPECT_EQ(to_string(failed.error().close_reason()),
            "Noise transport failed: Noise decryption failed");
  EXPECT_EQ(pair.b.events(), Lines{});
}

/// Whether runs of large frames go to the seal pool here, as on any machine with two cores.
bool pool_seals() { return os::SealPool::shared().start() > 0; }

// Frames that the pool seals, and small ones sealed at once behind them, reach the peer in the
// order of their nonces and of the writes: the peer could open nothing otherwise.
TEST(SecureMux, FramesSealedOnThePoolGoOutInOrderAmongSmallOnes) {
  Pair pair(dialer(), listener());
  pair.run();
  const StreamId bulk = pair.a.open_stream().value();
  const StreamId small = pair.a.open_stream().value();
  pair.a.send(small, Bytes::copy_of("x")).value();
  pair.run();
  pair.b.events();

  // Within the stream's window.
  const Bytes text = SeededEntropy().bytes(200 * 1024);
  WriteBuffer wire;
  constexpr std::size_t kAll = 1 << 20;
  pair.a.send(bulk, text.slice(0, 150 * 1024)).value();
  pair.a.write_to(wire, kAll, kAll).value();
  // With a pool the frames are still being sealed, and the writes that follow have to queue behind
  // them. Without one they are sealed within the call, and the rest of the test must hold all the
  // same.
  EXPECT_EQ(pair.a.is_sealing(), pool_seals());
  pair.a.send(small, Bytes::copy_of("y")).value();
  pair.a.write_to(wire, kAll, kAll).value();
  pair.a.send(bulk, text.slice(150 * 1024)).value();
  pair.a.close_stream_write(bulk).value();
  pair.a.write_to(wire, kAll, kAll).value();
  const ByteVec rest = pair.a.taken();
  wire.append(rest);
  EXPECT_FALSE(pair.a.has_unsent_writes());

  pair.b.handle_input(wire.bytes()).value();
  // The small write falls between the two bulk ones, 150 KB and 50 KB, and the end of the stream
  // comes after the last of its data.
  EXPECT_EQ(pair.b.events(), (Lines{"data 1 153600", "data 3 1", "data 1 51200", "fin 1"}));
  ByteVec received;
  for (const Bytes& piece : pair.b.received) {
    // Leaves out the single bytes of the small stream, so that what remains is the bulk stream
    // alone.
    if (piece.size() > 1) append(received, piece);
  }
  EXPECT_TRUE(equal_bytes(received, text));
}

// A session that fails while the pool seals its frames drops them, and writes nothing after the
// failure; one that gives up on a peer's flood still says goodbye behind them.
TEST(SecureMux, FramesBeingSealedEndWithTheSession) {
  constexpr std::size_t kAll = 1 << 20;
  Pair pair(dialer(), listener());
  pair.run();
  const StreamId stream = pair.a.open_stream().value();
  pair.run();
  pair.a.send(stream, SeededEntropy().bytes(200 * 1024)).value();
  WriteBuffer wire;
  pair.a.write_to(wire, kAll, kAll).value();
  // These two bytes announce a message of 20 bytes, so nothing can be judged yet. The 20 zeros
  // that follow complete it and fail to decrypt while the pool may still be at work.
  EXPECT_EQ(outcome(pair.a.handle_input(ByteVec{0, 20})), "ok");
  EXPECT_EQ(to_string(pair.a.handle_input(ByteVec(20)).error().close_reason()),
            "Noise transport failed: Noise decryption failed");
  EXPECT_FALSE(pair.a.is_sealing());
  EXPECT_EQ(pair.a.taken(), ByteVec{});
  EXPECT_EQ(outcome(pair.a.take_ready()), "ok");
  // What was being sealed never reached the socket.
  EXPECT_EQ(wire.size(), pool_seals() ? 0u : 200 * 1024 + 13 * 30);

  const std::vector<Frame> pings(1024, Frame::ping(yamux::kSyn, 1));
  Hostile h;
  h.agree({data(1, 0, yamux::kSyn)}).value();
  const Bytes text = SeededEntropy().bytes(200 * 1024);
  h.session.send({1}, text).value();
  h.session.write_to(wire, kAll, kAll).value();
  // The answers to these pings fill the control reserve and the next batch overruns it, while the
  // bulk frames ahead of them are not yet collected.
  EXPECT_TRUE(h.send(pings));
  EXPECT_EQ(to_string(h.send(pings).error().close_reason()),
            "Yamux protocol failed: Yamux control reserve of 1024 frames exhausted; peer is not "
            "reading");
  wire.append(h.session.taken());
  h.peer.receive(wire.bytes());
  const std::vector<Frame> frames = h.peer.frames();
  ASSERT_FALSE(frames.empty());
  // The goodbye must come last: its nonce follows those of the frames being sealed, so they have
  // to go out first for the peer to open it. The loop below checks that none of the data was lost.
  EXPECT_EQ(frames.back(), Frame::go_away(1));
  ByteVec received;
  for (const Frame& frame : frames) {
    if (frame.type == yamux::FrameType::Data && frame.stream == 1) append(received, frame.payload);
  }
  EXPECT_TRUE(equal_bytes(received, text));
}

TEST(SecureMux, PingSizedFramesOfOneInputKeepTheirBoundaries) {
  Pair pair(dialer(), listener());
  pair.run();
  const StreamId stream = pair.a.open_stream().value();
  // The sizes lie around a limit: a piece of 32 bytes stays an event of its own even between
  // larger ones, while the two of 33 are joined into one of 66. A reader that counts on one event
  // for each small message depends on this.
  for (const std::size_t length : {40, 32, 32, 33, 33})
    pair.a.send(stream, ByteVec(length)).value();
  pair.run();
  EXPECT_EQ(pair.b.events(), (Lines{"authenticated", "incoming 1", "data 1 40", "data 1 32",
                                    "data 1 32", "data 1 66"}));
}

}  // namespace
}  // namespace corvane::secure_mux
