#include "protocol/noise/session.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "os/seal_pool.h"
#include "support/hex.h"
#include "support/identities.h"
#include "support/outcome.h"
#include "support/seeded_entropy.h"
#include "support/spent_arenas.h"

namespace corvane::noise {
namespace {

using namespace test;

struct End {
  explicit End(Role role, std::optional<NoiseExtensions> extensions = {})
      : session(NoiseSession::create({.identity = ed25519_key(std::to_underlying(role)),
                                      .role = role,
                                      .extensions = std::move(extensions),
                                      .key_material = KeyMaterial::random()})
                    .value()) {}

  /// Takes the outputs, and returns what is to be sent.
  ByteVec drain() {
    ByteVec sent;
    while (auto output = session.poll_output()) {
      match(
          *output, [&](NoiseOutput::Send& e) { append(sent, e.bytes); },
          [&](NoiseOutput::Authenticated& e) { remote = e.remote; },
          [&](NoiseOutput::Decrypted& e) { plaintexts.push_back(e.bytes); });
    }
    return sent;
  }

  ByteVec feed(ByteSpan bytes) {
    session.on_data(bytes).value();
    return drain();
  }

  NoiseSession session;
  std::optional<VerifiedRemote> remote;
  std::vector<Bytes> plaintexts;
};

void connect(End& initiator, End& responder) {
  initiator.session.start().value();
  responder.session.start().value();
  responder.feed(initiator.feed(responder.feed(initiator.drain())));
}

TEST(NoiseSession, AuthenticatesAndCarriesExtensions) {
  const NoiseExtensions extensions{{from_hex("1201cc")}, {}};
  End a(Role::Initiator);
  End b(Role::Responder, extensions);
  connect(a, b);
  EXPECT_EQ(a.remote.value().peer_id, ed25519_key(1).peer_id());
  EXPECT_EQ(a.remote->extensions, extensions);
  EXPECT_EQ(b.remote.value().extensions, std::nullopt);
  EXPECT_EQ(a.session.handshake_hash(), b.session.handshake_hash());
}

TEST(NoiseSession, CutsLongPlaintextsAndReassemblesAnyChunking) {
  End a(Role::Initiator);
  End b(Role::Responder);
  connect(a, b);
  SeededEntropy entropy;
  const std::pair<std::size_t, std::size_t> sizes[] = {
      {0, 18}, {65519, 65537}, {65520, 65556}, {140000, 140054}};
  for (const auto& [length, on_wire] : sizes) {
    for (const std::size_t step : {3, 65536, 200000}) {
      const Bytes text = entropy.bytes(length);
      const Bytes wire = a.session.encrypt_frames(text.slice(0, 12), text.slice(12)).value();
      EXPECT_EQ(wire.size(), on_wire);
      for (std::size_t at = 0; at < wire.size(); at += step) b.feed(wire.slice(at, step));
      ByteVec received;
      for (const Bytes& piece : std::exchange(b.plaintexts, {})) append(received, piece);
      EXPECT_TRUE(equal_bytes(received, text));
    }
  }
}

TEST(NoiseSession, ABadFrameDropsWhatCameWithItAndFailsForGood) {
  for (const char* bad : {"0000", "0011 0000000000000000000000000000000000"}) {
    End a(Role::Initiator);
    End b(Role::Responder);
    connect(a, b);
    ByteVec wire = to_vec(a.session.encrypt_frames({}, as_bytes("good")).value());
    append(wire, from_hex(bad));
    EXPECT_EQ(outcome(b.session.on_data(wire)), "Noise decryption failed");
    EXPECT_FALSE(b.session.poll_output());
    EXPECT_EQ(outcome(b.session.on_data(wire)), "Noise session has failed");
    EXPECT_EQ(outcome(b.session.encrypt_frames({}, {})), "Noise session has failed");
  }
}

/// Eighteen 16 KiB frames, as a multiplexer writes them: a 12-byte header and a payload.
struct Frames {
  Frames() {
    SeededEntropy entropy;
    for (std::size_t i = 0; i < 18; ++i) {
      texts.push_back(entropy.bytes(16396));
      plaintexts.push_back({ByteSpan(texts.back()).first(12), ByteSpan(texts.back()).subspan(12)});
    }
  }

  ByteVec encrypt(NoiseSession& session) const {
    ByteVec wire(18 * encrypted_len(16396));
    session.encrypt_all(plaintexts, wire).value();
    return wire;
  }

  std::vector<ByteVec> texts;
  std::vector<Plaintext> plaintexts;
};

ByteVec joined(const std::vector<Bytes>& pieces) {
  ByteVec all;
  for (const Bytes& piece : pieces) append(all, piece);
  return all;
}

TEST(NoiseSession, ABatchOfFramesEqualsTheFramesOneByOne) {
  End a(Role::Initiator);
  End b(Role::Responder);
  connect(a, b);
  const Frames frames;
  const ByteVec batched = frames.encrypt(a.session);
  ByteVec one_by_one;
  for (const Plaintext& text : frames.plaintexts) {
    append(one_by_one, b.session.encrypt_frames(text.head, text.body).value());
  }
  ASSERT_EQ(batched.size(), one_by_one.size());
  // The two directions have keys of their own, so each end opens what the other wrote.
  b.feed(batched);
  a.feed(one_by_one);
  ByteVec expected;
  for (const ByteVec& text : frames.texts) append(expected, text);
  EXPECT_TRUE(equal_bytes(joined(b.plaintexts), expected));
  EXPECT_TRUE(equal_bytes(joined(a.plaintexts), expected));
  // With a multiplexer's header length, the headers come apart and the payloads in one run.
  b.plaintexts.clear();
  b.session.set_header_len(12);
  b.feed(frames.encrypt(a.session));
  ASSERT_EQ(b.plaintexts.size(), 36u);
  EXPECT_TRUE(equal_bytes(b.plaintexts[0], ByteSpan(frames.texts[0]).first(12)));
  EXPECT_EQ(b.plaintexts[1].data() + b.plaintexts[1].size(), b.plaintexts[3].data());
}

/// Gives `b` one input, as a shared buffer that the pool opens or as bytes opened at once, and
/// takes what it opened.
void open_input(End& b, const ByteVec& wire, bool shared) {
  if (shared) {
    b.session.on_shared_data(Bytes::copy_of(wire)).value();
    b.session.collect_opened(/*wait=*/true).value();
  } else {
    b.session.on_data(wire).value();
  }
  b.drain();
}

// The payloads of consecutive large inputs lie one after the other in one buffer, whether the
// pool or the owner opened them, until it is full. A small input has a buffer of its own.
TEST(NoiseSession, LargeInputsFillOneBufferOneAfterAnother) {
  const Frames frames;
  for (const bool shared : {false, true}) {
    End a(Role::Initiator);
    End b(Role::Responder);
    connect(a, b);
    b.session.set_header_len(12);
    std::vector<Bytes> payloads;
    for (int input = 0; input < 4; ++input) {
      open_input(b, frames.encrypt(a.session), shared);
      ASSERT_EQ(b.plaintexts.size(), 36u);
      Bytes payload = b.plaintexts[1];
      for (std::size_t i = 3; i < 36; i += 2) ASSERT_TRUE(payload.try_extend(b.plaintexts[i]));
      payloads.push_back(std::move(payload));
      b.plaintexts.clear();
    }
    // Three inputs of 18 frames take most of a megabyte, and the fourth comes in another.
    EXPECT_EQ(payloads[0].capacity(), 1024u * 1024) << shared;
    EXPECT_TRUE(payloads[0].in_arena()) << shared;
    Bytes all = payloads[0];
    EXPECT_TRUE(all.try_extend(payloads[1]) && all.try_extend(payloads[2])) << shared;
    EXPECT_NE(payloads[3].buffer_id(), payloads[0].buffer_id()) << shared;
    const ByteVec received = joined(payloads);
    ASSERT_EQ(received.size(), 4 * 18 * 16384u);
    for (std::size_t i = 0; i < 72; ++i) {
      EXPECT_TRUE(equal_bytes(ByteSpan(received).subspan(i * 16384, 16384),
                              ByteSpan(frames.texts[i % 18]).subspan(12)))
          << i;
    }

    b.feed(a.session.encrypt_frames({}, as_bytes("a small input")).value());
    ASSERT_EQ(b.plaintexts.size(), 2u);
    EXPECT_EQ(b.plaintexts[1].capacity(), encrypted_len(13) - kPrefixLen) << shared;
  }
}

// Once the process's arenas hold all they may, a large input is opened into a block of its own,
// as a small one is, and its payloads say that they lie outside any arena.
TEST(NoiseSession, WithTheArenasSpentALargeInputHasABlockOfItsOwn) {
  const Frames frames;
  test::SpentArenas spent;
  for (const bool shared : {false, true}) {
    End a(Role::Initiator);
    End b(Role::Responder);
    connect(a, b);
    b.session.set_header_len(12);
    const ByteVec wire = frames.encrypt(a.session);
    open_input(b, wire, shared);
    ASSERT_EQ(b.plaintexts.size(), 36u);
    std::vector<Bytes> payloads;
    for (std::size_t i = 1; i < 36; i += 2) {
      EXPECT_FALSE(b.plaintexts[i].in_arena()) << shared << " " << i;
      EXPECT_LE(b.plaintexts[i].capacity(), wire.size() + kPrefixLen) << shared << " " << i;
      payloads.push_back(b.plaintexts[i]);
    }
    const ByteVec received = joined(payloads);
    for (std::size_t i = 0; i < 18; ++i) {
      EXPECT_TRUE(equal_bytes(ByteSpan(received).subspan(i * 16384, 16384),
                              ByteSpan(frames.texts[i]).subspan(12)))
          << i;
    }
  }
  spent.release();
  EXPECT_EQ(ByteArena::bytes_alive(), 0u);
}

// Frames after a bad one are neither opened nor handed up, however the input is cut, and what an
// earlier input held has been handed up already. The sixth frame straddles the cut.
TEST(NoiseSession, ABadFrameInABatchFailsTheSessionThere) {
  const std::size_t frame_len = encrypted_len(16396);
  const std::size_t cut = 5 * frame_len + 100;
  for (const std::size_t bad : {0, 5, 7, 17}) {
    for (const bool in_one : {true, false}) {
      End a(Role::Initiator);
      End b(Role::Responder);
      connect(a, b);
      ByteVec wire = Frames().encrypt(a.session);
      wire[bad * frame_len + 40] ^= 1;
      // Cut, the input that holds the bad frame fails, and the input before it has been handed up.
      const std::size_t at = in_one || bad < 5 ? 0 : cut;
      if (at > 0) b.feed(ByteSpan(wire).first(at));
      const std::size_t handed_up = joined(b.plaintexts).size();
      const ByteSpan failing =
          in_one || at > 0 ? ByteSpan(wire).subspan(at) : ByteSpan(wire).first(cut);
      EXPECT_EQ(outcome(b.session.on_data(failing)), "Noise decryption failed") << bad;
      EXPECT_FALSE(b.session.poll_output()) << bad;
      EXPECT_EQ(handed_up, at == 0 ? 0 : 5 * 16396) << bad;
      EXPECT_EQ(outcome(b.session.on_data(wire)), "Noise session has failed");
    }
  }
}

// The seal pool serves two sessions' batches at once.
TEST(NoiseSession, TwoChannelsShareThePoolAtOnce) {
  const auto run = [] {
    End a(Role::Initiator);
    End b(Role::Responder);
    connect(a, b);
    const Frames frames;
    ByteVec expected;
    for (const ByteVec& text : frames.texts) append(expected, text);
    for (int round = 0; round < 20; ++round) {
      b.feed(frames.encrypt(a.session));
      EXPECT_TRUE(equal_bytes(joined(std::exchange(b.plaintexts, {})), expected));
    }
  };
  std::thread other(run);
  run();
  other.join();
}

/// Keeps every thread of the seal pool busy until `release`, so that what is shared out waits.
class HeldPool {
 public:
  HeldPool() {
    const std::size_t helpers = os::SealPool::shared().start();
    for (std::size_t i = 0; i < helpers; ++i) {
      os::SealPool::shared().post([this] {
        ++holding_;
        released_.wait(false);
        --holding_;
      });
    }
    while (holding_.load() < helpers) std::this_thread::yield();
  }
  ~HeldPool() {
    release();
    while (holding_.load() > 0) std::this_thread::yield();
  }

  void release() {
    released_ = true;
    released_.notify_all();
  }

 private:
  std::atomic<std::size_t> holding_ = 0;
  std::atomic<bool> released_ = false;
};

// Inputs that the seal pool opens while the owner goes on come out in order with those opened at
// once, however the stream is cut: whole, in large pieces that straddle frames, in pieces too
// small to share out, and in both by turns. What comes out is always the start of the stream.
TEST(NoiseSession, SharedInputsComeOutInTheirOrder) {
  const Frames frames;
  ByteVec expected;
  for (int round = 0; round < 4; ++round) {
    for (const ByteVec& text : frames.texts) append(expected, text);
  }
  const std::vector<std::vector<std::size_t>> cuts = {{0}, {150'000}, {40'000}, {200'000, 30'000}};
  for (const auto& cut : cuts) {
    End a(Role::Initiator);
    End b(Role::Responder);
    connect(a, b);
    b.session.set_header_len(12);
    ByteVec wire;
    for (int round = 0; round < 4; ++round) append(wire, frames.encrypt(a.session));
    HeldPool held;
    bool shared_out = false;
    for (std::size_t at = 0, i = 0; at < wire.size(); ++i) {
      const std::size_t piece = cut[i % cut.size()];
      const std::size_t length = piece == 0 ? wire.size() : std::min(piece, wire.size() - at);
      b.session.on_shared_data(Bytes::copy_of(ByteSpan(wire).subspan(at, length))).value();
      shared_out |= b.session.is_opening();
      at += length;
      b.drain();
      const ByteVec out = joined(b.plaintexts);
      EXPECT_TRUE(equal_bytes(out, ByteSpan(expected).first(out.size()))) << cut[0];
    }
    held.release();
    b.session.collect_opened(/*wait=*/true).value();
    b.drain();
    EXPECT_FALSE(b.session.is_opening());
    EXPECT_TRUE(equal_bytes(joined(b.plaintexts), expected)) << cut[0];
    EXPECT_EQ(shared_out, cut[0] != 40'000) << cut[0];
  }
}

// A bad frame in an input that the pool opens fails the session when that input is collected:
// what earlier inputs brought comes out, nothing of it or after it does. So does a bad frame in
// an input opened at once behind one that the pool still opens.
TEST(NoiseSession, ABadFrameInASharedInputFailsTheSessionThere) {
  const std::size_t frame_len = encrypted_len(16396);
  for (const bool bad_at_once : {false, true}) {
    End a(Role::Initiator);
    End b(Role::Responder);
    connect(a, b);
    const Frames frames;
    const ByteVec first = frames.encrypt(a.session);
    ByteVec second = frames.encrypt(a.session);
    const ByteVec third = frames.encrypt(a.session);
    // A piece of a few frames is opened at once; a whole batch goes to the pool.
    if (bad_at_once) second.resize(3 * frame_len);
    second[2 * frame_len + 40] ^= 1;
    HeldPool held;
    b.session.on_shared_data(Bytes::copy_of(first)).value();
    EXPECT_TRUE(b.session.is_opening());
    auto fed = b.session.on_shared_data(Bytes::copy_of(second));
    if (!bad_at_once) {
      fed.value();
      // The third waits for the first, the oldest, which the owner then opens itself.
      fed = b.session.on_shared_data(Bytes::copy_of(third));
      fed.value();
      held.release();
      fed = b.session.collect_opened(/*wait=*/true);
    }
    EXPECT_EQ(outcome(fed), "Noise decryption failed") << bad_at_once;
    b.drain();
    EXPECT_EQ(joined(b.plaintexts).size(), 18 * 16396u) << bad_at_once;
    EXPECT_FALSE(b.session.is_opening());
    EXPECT_EQ(outcome(b.session.on_shared_data(Bytes::copy_of(third))), "Noise session has failed");
  }
}

// A session that goes while the pool opens its input leaves the pool's tasks what they use.
TEST(NoiseSession, ASessionMayGoWhileThePoolOpensItsInput) {
  const Frames frames;
  for (int round = 0; round < 20; ++round) {
    End a(Role::Initiator);
    auto b = std::make_unique<End>(Role::Responder);
    connect(a, *b);
    b->session.on_shared_data(Bytes::copy_of(frames.encrypt(a.session))).value();
    b.reset();
  }
}

TEST(NoiseSession, MisuseChangesNothing) {
  End a(Role::Initiator);
  End b(Role::Responder);
  EXPECT_EQ(outcome(b.session.on_data(as_bytes("x"))),
            "invalid Noise input: session has not been started");
  EXPECT_EQ(outcome(a.session.encrypt_frames({}, {})),
            "invalid Noise input: handshake is not complete");
  connect(a, b);
  EXPECT_EQ(outcome(a.session.start()), "Noise session has already been started");
  b.feed(a.session.encrypt_frames({}, as_bytes("still works")).value());
  EXPECT_EQ(as_text(b.plaintexts.at(0)), "still works");
}

TEST(NoiseSession, RefusesWhatItCannotDo) {
  const auto create = [](Keypair identity, bool hybrid) {
    return outcome(
        NoiseSession::create({.identity = identity, .hybrid = hybrid, .require_pq_auth = true}));
  };
  EXPECT_EQ(create(hybrid_key(1), false), "PqAuthPolicy::Require needs PqKexPolicy::Require");
  EXPECT_EQ(create(ed25519_key(1), true),
            "PqAuthPolicy::Require needs a post-quantum local identity");

  End a(Role::Initiator);
  End b(Role::Responder, NoiseExtensions{{}, {std::string(70000, 'x')}});
  a.session.start().value();
  b.session.start().value();
  EXPECT_EQ(outcome(b.session.on_data(a.drain())), "Noise frame is too large: 70208 bytes");
}

}  // namespace
}  // namespace corvane::noise
