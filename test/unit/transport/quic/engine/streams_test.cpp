#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ngtcp2/ngtcp2_crypto.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>

#include "core/split_mix64.h"
#include "os/seal_pool.h"
#include "support/quic_link.h"
#include "transport/quic/engine/packet_keys.h"
#include "transport/quic/engine/train_sealer.h"

// OpenSSL's key alone, which this file rekeys in place as ngtcp2 never does: the linker sends
// ngtcp2's own calls to wrappers that give a key a second form.
extern "C" decltype(ngtcp2_crypto_aead_ctx_encrypt_init) __real_ngtcp2_crypto_aead_ctx_encrypt_init;

namespace corvane::quic {
namespace {

using test::patterned;
using test::QuicLink;

constexpr auto kBidi = Direction::Bidirectional;
constexpr std::size_t kMiB = 1024 * 1024;

/// Sends `total` bytes from the client on a new stream and checks each on arrival.
void transfer(QuicLink& link, std::size_t total) {
  const StreamId id = link.client.streams().open(kBidi).value();
  std::size_t offered = 0;
  std::size_t received = 0;
  Bytes unsent;
  ASSERT_TRUE(link.run_until([&] {
    while (offered < total || !unsent.empty()) {
      if (unsent.empty()) {
        unsent = patterned(std::min<std::size_t>(total - offered, 100'000), offered);
        offered += unsent.size();
      }
      unsent.drop_front(link.client.streams().write(id, unsent).value());
      if (!unsent.empty()) break;
      if (offered == total) link.client.streams().finish(id).value();
    }
    const StreamRead read = link.server.streams().read(id);
    if (read.data != patterned(read.data.size(), received)) broken_invariant("corrupted");
    received += read.data.size();
    link.server.events.clear();
    return read.end == StreamEnd::Finished;
  }));
  EXPECT_EQ(received, total);
}

/// `length` bytes without a pattern, so that any that land at a wrong offset show.
ByteVec random_bytes(std::size_t length, std::uint64_t seed) {
  SplitMix64 random{seed};
  ByteVec bytes(length);
  for (std::size_t at = 0; at < length; at += sizeof(std::uint64_t)) {
    const std::uint64_t word = random.next();
    std::memcpy(&bytes[at], &word, std::min(sizeof word, length - at));
  }
  return bytes;
}

/// Writes `data` on the client's stream `id` in slices of its own, which only the stream holds
/// and frees once the peer has acknowledged each.
void write_all(QuicLink& link, StreamId id, ByteSpan data) {
  constexpr std::size_t kWrite = 4096;
  for (std::size_t at = 0; at < data.size(); at += kWrite) {
    const Bytes slice = Bytes::copy_of(data.subspan(at, std::min(kWrite, data.size() - at)));
    ASSERT_EQ(link.client.streams().write(id, slice).value(), slice.size());
  }
}

/// Runs until the server has read stream `id` to its end, and returns what it read.
ByteVec read_all(QuicLink& link, StreamId id) {
  ByteVec received;
  EXPECT_TRUE(link.run_until([&] {
    const StreamRead read = link.server.streams().read(id);
    received.insert(received.end(), read.data.begin(), read.data.end());
    link.server.events.clear();
    return read.end == StreamEnd::Finished;
  }));
  return received;
}

/// Whether `done` comes to hold within five seconds, asked again and again.
template <class Done>
bool within_seconds(Done&& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

/// Keeps every thread of the seal pool busy until `resume`, so that posted trains wait.
class PoolPause {
 public:
  PoolPause() : state_(std::make_shared<State>()) {
    const std::size_t helpers = os::SealPool::shared().helpers();
    for (std::size_t i = 0; i < helpers; ++i) {
      os::SealPool::shared().post([state = state_] {
        state->started.fetch_add(1);
        state->started.notify_all();
        while (!state->resumed.load()) state->resumed.wait(false);
      });
    }
    for (std::size_t started; (started = state_->started.load()) < helpers;) {
      state_->started.wait(started);
    }
  }
  PoolPause(const PoolPause&) = delete;
  PoolPause& operator=(const PoolPause&) = delete;
  ~PoolPause() { resume(); }

  void resume() {
    state_->resumed.store(true);
    state_->resumed.notify_all();
  }

 private:
  struct State {
    std::atomic<std::size_t> started = 0;
    std::atomic<bool> resumed = false;
  };
  std::shared_ptr<State> state_;
};

class LossyTransfer : public testing::TestWithParam<CongestionController> {};

TEST_P(LossyTransfer, SixtyFourMebibytesArriveIntact) {
  QuicLink link;
  link.client.set_limits({.congestion_controller = GetParam()});
  link.loss_percent = 5;
  link.delay = kNanosPerMilli;
  link.jitter = kNanosPerMilli / 2;
  link.connect();
  transfer(link, 64 * kMiB);
  EXPECT_GT(link.client.connection->stats().pkt_lost, 2000U);
  EXPECT_TRUE(link.run_until([&] { return !link.client.streams().has_unacknowledged(); }));
  EXPECT_EQ(link.client.seen<EngineEvent::StreamFinished>().size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Controllers, LossyTransfer,
                         testing::Values(CongestionController::Cubic, CongestionController::NewReno,
                                         CongestionController::Bbr));

// Datagrams that come twice and out of order are taken once each: the server takes every packet
// that the client sent, and discards every copy.
TEST(DuplicatedDatagrams, EachPacketIsTakenOnce) {
  QuicLink link;
  link.delay = kNanosPerMilli;
  link.jitter = 20'000;
  link.duplicate_percent = 10;
  link.connect();
  const ngtcp2_conn_info sent = link.client.connection->stats();
  const ngtcp2_conn_info received = link.server.connection->stats();
  const std::size_t copies = link.server.copies_received;
  transfer(link, 16 * kMiB);
  EXPECT_TRUE(link.run_until([&] { return !link.client.streams().has_unacknowledged(); }));
  link.run_for(100);
  const std::size_t new_copies = link.server.copies_received - copies;
  EXPECT_GT(new_copies, 1000U);
  EXPECT_EQ(link.server.connection->stats().pkt_recv - received.pkt_recv,
            link.client.connection->stats().pkt_sent - sent.pkt_sent);
  EXPECT_EQ(link.server.connection->stats().pkt_discarded - received.pkt_discarded, new_copies);
}

/// Connects ends that offer only `suite`, on a lossless link that does not reorder, where a packet
/// that the receiver cannot open is one that the sender counts as lost.
void connect_with(QuicLink& link, const char* suite) {
  for (test::QuicLinkEnd* const end : {&link.client, &link.server}) {
    end->tamper = [suite](SslPtr& session) { SSL_set_ciphersuites(session.get(), suite); };
  }
  link.delay = kNanosPerMilli;
  link.connect();
  ASSERT_STREQ(
      SSL_CIPHER_standard_name(SSL_get_current_cipher(link.client.connection->tls()->ssl())),
      suite);
}

ngtcp2_conn* conn_of(test::QuicLinkEnd& end) {
  auto* const reference =
      static_cast<ngtcp2_crypto_conn_ref*>(SSL_get_app_data(end.connection->tls()->ssl()));
  return reference->get_conn(reference);
}

class PoolSealing : public testing::TestWithParam<const char*> {};

// Each direction in turn begins a key update, and the sender keeps sealing its trains on the pool
// under the new keys while ngtcp2 deletes the old. A byte sealed or protected wrong would make the
// receiver drop the packet, which the sender would count as lost.
TEST_P(PoolSealing, TrainsLeaveAsOneThreadWouldSealThemAcrossKeyUpdates) {
  QuicLink link;
  connect_with(link, GetParam());
  ASSERT_TRUE(TrainSealer::pool_helps());
  std::uint64_t sealed = 0;
  for (test::QuicLinkEnd* const updater : {&link.client, &link.server, &link.client}) {
    transfer(link, 4 * kMiB);
    EXPECT_EQ(link.client.connection->stats().pkt_lost, 0U);
    EXPECT_GT(link.client.connection->packets_sealed_in_trains(), sealed + 1000);
    sealed = link.client.connection->packets_sealed_in_trains();
    // ngtcp2 lets a key update follow the last one only after three probe timeouts.
    ASSERT_TRUE(link.run_until(
        [&] { return ngtcp2_conn_initiate_key_update(conn_of(*updater), link.now) == 0; }));
  }
}

// The pool seals a train byte for byte as ngtcp2 seals each packet on one thread, with copies of
// keys that ngtcp2 has deleted meanwhile. Where ngtcp2 deletes the packet key within the train and
// gives its handle to the next key, the packets after it are sealed with the next. Stream data that
// ngtcp2 left out, in pieces, is written where ngtcp2 would have copied it: by the pool, or before
// a packet that is not deferred, such as the long-header one, is sealed at once. With keys that
// have our own form, which reads the pieces where they lie, the train matches OpenSSL's packets.
TEST_P(PoolSealing, ATrainSealedOnThePoolMatchesOneSealedByNgtcp2) {
  // Short headers with a 4-byte packet number after an 18-byte connection identifier.
  constexpr std::size_t kPackets = 8;
  constexpr std::size_t kHeader = 23;
  constexpr std::size_t kPayload = 1200;
  constexpr std::size_t kPacket = kHeader + kPayload + 16;
  // Where each packet's stream data lies in its payload, as two pieces.
  constexpr std::size_t kData = 40;
  constexpr std::array<std::size_t, 2> kPieces = {300, 800};
  constexpr std::size_t kLongHeader = 5;
  struct Case {
    std::size_t rekeyed_at;
    bool placed;
    bool own = false;  // the train's keys made by ngtcp2's calls, which give them our form
  };
  for (const Case& c : {Case{kPackets, false}, Case{3, false}, Case{kPackets, true}, Case{3, true},
                        Case{kPackets, true, true}}) {
    const std::size_t rekeyed_at = c.rekeyed_at;
    SCOPED_TRACE(testing::Message()
                 << rekeyed_at << (c.placed ? " placed" : "") << (c.own ? " own" : ""));
    QuicLink link;
    connect_with(link, GetParam());
    const ngtcp2_crypto_ctx suite = *ngtcp2_conn_get_crypto_ctx(conn_of(link.client));
    const Bytes key = patterned(32);
    const Bytes next_key = patterned(32, 64);
    const Bytes header_key = patterned(32, 32);
    ngtcp2_crypto_aead_ctx aead_ctx;
    ASSERT_EQ(__real_ngtcp2_crypto_aead_ctx_encrypt_init(&aead_ctx, &suite.aead, key.data(), 12),
              0);
    auto* const aead_context = static_cast<EVP_CIPHER_CTX*>(aead_ctx.native_handle);
    crypto::CipherCtxPtr header_context(EVP_CIPHER_CTX_new());
    ASSERT_EQ(EVP_EncryptInit_ex(header_context.get(),
                                 static_cast<const EVP_CIPHER*>(suite.hp.native_handle), nullptr,
                                 header_key.data(), nullptr),
              1);
    const ngtcp2_crypto_cipher_ctx hp_ctx{.native_handle = header_context.get()};
    // Our forms are made for the key as it is made, so these are never rekeyed.
    ngtcp2_crypto_aead_ctx own_aead_ctx{};
    ngtcp2_crypto_cipher_ctx own_hp_ctx{};
    if (c.own) {
      ASSERT_EQ(ngtcp2_crypto_aead_ctx_encrypt_init(&own_aead_ctx, &suite.aead, key.data(), 12), 0);
      ASSERT_EQ(ngtcp2_crypto_cipher_ctx_encrypt_init(&own_hp_ctx, &suite.hp, header_key.data()),
                0);
#if defined(CORVANE_HAS_AES128_GCM)
      if (GetParam() == std::string_view("TLS_AES_128_GCM_SHA256") &&
          crypto::aes128_gcm_supported()) {
        ASSERT_NE(own_key(*static_cast<EVP_CIPHER_CTX*>(own_aead_ctx.native_handle)), nullptr);
      }
#endif
    }
    const ngtcp2_crypto_aead_ctx& train_aead_ctx = c.own ? own_aead_ctx : aead_ctx;
    const ngtcp2_crypto_cipher_ctx& train_hp_ctx = c.own ? own_hp_ctx : hp_ctx;

    ByteVec plain = to_vec(patterned(kPackets * kPacket));
    std::array<std::array<std::uint8_t, 12>, kPackets> nonces;
    for (std::size_t i = 0; i < kPackets; ++i) {
      plain[i * kPacket] = c.placed && i == kLongHeader ? 0xc3 : 0x43;
      nonces[i] = {};
      nonces[i][11] = static_cast<std::uint8_t>(i);
    }
    const auto use_key = [&](const Bytes& bytes) {
      ASSERT_EQ(EVP_EncryptInit_ex(aead_context, nullptr, nullptr, bytes.data(), nullptr), 1);
    };
    const auto seal = [&](std::uint8_t* packet, std::size_t i, auto encrypt, auto hp_mask,
                          const ngtcp2_crypto_aead_ctx& packet_key,
                          const ngtcp2_crypto_cipher_ctx& header_key) {
      std::uint8_t* const payload = packet + kHeader;
      ASSERT_EQ(encrypt(payload, &suite.aead, &packet_key, payload, kPayload, nonces[i].data(), 12,
                        packet, kHeader),
                0);
      std::array<std::uint8_t, NGTCP2_HP_SAMPLELEN> mask;
      ASSERT_EQ(hp_mask(mask.data(), &suite.hp, &header_key, payload), 0);
      packet[0] ^= mask[0] & 0x1fU;
      for (std::size_t j = 0; j < 4; ++j) packet[kHeader - 4 + j] ^= mask[1 + j];
    };

    ByteVec expected = plain;
    for (std::size_t i = 0; i < kPackets; ++i) {
      if (i == rekeyed_at) use_key(next_key);
      seal(&expected[i * kPacket], i, ngtcp2_crypto_encrypt_cb, ngtcp2_crypto_hp_mask_cb, aead_ctx,
           hp_ctx);
    }
    use_key(key);

    SealedTrains trains;
    TrainSealer sealer;
    const std::shared_ptr<PendingTrain> train = trains.start();
    const MutableByteSpan buffer = train->buffer().first(plain.size());
    std::ranges::copy(plain, buffer.begin());
    {
      const TrainSealer::Writing writing(sealer, *train);
      for (std::size_t i = 0; i < kPackets; ++i) {
        if (i == rekeyed_at) {
          sealer.forget(aead_ctx.native_handle);
          use_key(next_key);
        }
        if (c.placed) {
          std::uint8_t* target = &buffer[i * kPacket + kHeader + kData];
          std::array<ngtcp2_vec, kPieces.size()> data;
          for (std::size_t j = 0; j < kPieces.size(); ++j) {
            data[j] = {&plain[static_cast<std::size_t>(target - buffer.data())], kPieces[j]};
            std::fill_n(target, kPieces[j], 0);
            target += kPieces[j];
          }
          ASSERT_TRUE(sealer.place(&buffer[i * kPacket + kHeader + kData], data));
        }
        seal(&buffer[i * kPacket], i, TrainSealer::encrypt, TrainSealer::hp_mask, train_aead_ctx,
             train_hp_ctx);
      }
    }
    EXPECT_EQ(to_vec(buffer.first(kHeader)), to_vec(ByteSpan(plain).first(kHeader)));  // deferred
    sealer.forget(train_aead_ctx.native_handle);
    sealer.forget(train_hp_ctx.native_handle);
    ngtcp2_crypto_aead_ctx_free(&aead_ctx);
    header_context.reset();
    if (c.own) {
      ngtcp2_crypto_aead_ctx_free(&own_aead_ctx);
      ngtcp2_crypto_cipher_ctx_free(&own_hp_ctx);
    }
    sealer.seal(train);
    trains.push(os::Datagrams{.contents = buffer, .segment_size = kPacket}, ConnectionId{1});
    const auto sealed = trains.pop(true);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(to_vec(sealed->datagrams.contents), expected);
    EXPECT_EQ(sealer.packets_sealed(), c.placed ? kPackets - 1 : kPackets);
    EXPECT_EQ(sealer.bytes_placed(), c.placed ? kPackets * (kPieces[0] + kPieces[1]) : 0);
  }
}

// Trains still on the pool own their buffers and keys: they outlive the connection that wrote
// them, and dropping them sends nothing.
TEST_P(PoolSealing, TrainsOnThePoolOutliveTheirConnection) {
  for (const bool sent_after : {false, true}) {
    QuicLink link;
    connect_with(link, GetParam());
    const StreamId id = link.client.streams().open(kBidi).value();
    ASSERT_EQ(link.client.streams().write(id, patterned(kMiB)).value(), kMiB);
    std::optional<SealedTrains> trains(std::in_place);
    while (!trains->full() && link.client.connection->poll_transmit(link.now, *trains, 64)) {
    }
    ASSERT_FALSE(trains->empty());
    EXPECT_GT(link.client.connection->packets_sealed_in_trains(), 0U);
    link.client.connection = nullptr;
    link.client.owned.reset();
    if (sent_after) {
      std::size_t datagrams = 0;
      while (const auto train = trains->pop(true)) datagrams += train->datagrams.count();
      EXPECT_GE(datagrams, 4U);
    }
    trains.reset();
  }
}

// A long train that would wake a sleeping pool thread is kept back for the next one. Whatever
// comes next, it is sealed without the sender's help, and the trains leave in the order in which
// they were written.
TEST_P(PoolSealing, AKeptBackTrainIsSealedAndSentInOrderWhateverFollows) {
  enum class Then { kAnotherTrain, kFullQueue, kHandOver, kHandOverThrough, kWait, kClear };
  for (const Then then : {Then::kAnotherTrain, Then::kFullQueue, Then::kHandOver,
                          Then::kHandOverThrough, Then::kWait, Then::kClear}) {
    SCOPED_TRACE(static_cast<int>(then));
    QuicLink link;
    link.client.settings.initial_window = 4 * kMiB;  // room for a queue of long trains
    connect_with(link, GetParam());
    ASSERT_TRUE(TrainSealer::pool_helps());
    const StreamId id = link.client.streams().open(kBidi).value();
    ASSERT_EQ(link.client.streams().write(id, patterned(kMiB)).value(), kMiB);
    SealedTrains trains;
    std::vector<const std::uint8_t*> written;
    const auto write = [&] {
      const auto datagrams = link.client.connection->poll_transmit(link.now, trains, 64);
      ASSERT_TRUE(datagrams.has_value());
      ASSERT_GE(datagrams->count(), 4U);
      written.push_back(datagrams->contents.data());
    };
    ASSERT_TRUE(within_seconds([] { return os::SealPool::shared().sleeps(); }));
    write();
    std::vector<const std::uint8_t*> sent;
    switch (then) {
      case Then::kAnotherTrain: write(); break;
      case Then::kFullQueue:
        while (!trains.full()) write();
        break;
      case Then::kHandOver: trains.hand_over(); break;
      case Then::kHandOverThrough:
        trains.hand_over(trains.pushed() - 1);  // a later one
        trains.hand_over(trains.pushed());
        break;
      case Then::kWait:
        if (const auto train = trains.pop(true)) sent.push_back(train->datagrams.contents.data());
        break;
      case Then::kClear:
        trains.clear();
        written.clear();
        ASSERT_TRUE(within_seconds([] { return os::SealPool::shared().sleeps(); }));
        write();
        trains.hand_over();
        break;
    }
    EXPECT_TRUE(within_seconds([&] {
      while (const auto train = trains.pop(false)) sent.push_back(train->datagrams.contents.data());
      return sent.size() == written.size();
    }));
    EXPECT_EQ(sent, written);
    EXPECT_TRUE(trains.empty());
  }
}

// The pool thread that seals a packet writes the stream data that ngtcp2 left out of it. Loss
// makes ngtcp2 retransmit the same bytes in later trains.
TEST_P(PoolSealing, StreamDataWrittenByThePoolArrivesIntact) {
  for (const unsigned loss_percent : {0U, 5U}) {
    SCOPED_TRACE(loss_percent);
    QuicLink link;
    connect_with(link, GetParam());
    ASSERT_TRUE(TrainSealer::pool_helps());
    link.loss_percent = loss_percent;
    link.jitter = loss_percent > 0 ? kNanosPerMilli / 2 : 0;
    const ByteVec data = random_bytes(6 * kMiB, loss_percent);
    const StreamId id = link.client.streams().open(kBidi).value();
    std::size_t offered = 0;
    Bytes unsent;
    ByteVec received;
    ASSERT_TRUE(link.run_until([&] {
      while (offered < data.size() || !unsent.empty()) {
        if (unsent.empty()) {
          const std::size_t length = std::min<std::size_t>(64 * 1024, data.size() - offered);
          unsent = Bytes::copy_of(ByteSpan(data).subspan(offered, length));
          offered += length;
        }
        unsent.drop_front(link.client.streams().write(id, unsent).value());
        if (!unsent.empty()) break;
        if (offered == data.size()) link.client.streams().finish(id).value();
      }
      const StreamRead read = link.server.streams().read(id);
      received.insert(received.end(), read.data.begin(), read.data.end());
      link.server.events.clear();
      return read.end == StreamEnd::Finished;
    }));
    EXPECT_TRUE(received == data);
    EXPECT_GT(link.client.connection->stream_bytes_placed_in_trains(), data.size() / 2);
    if (loss_percent > 0) {
      EXPECT_GT(link.client.connection->stats().pkt_lost, 100U);
    }
  }
}

// A retransmission can wait on the pool while the acknowledgement of the first copy arrives, and
// the stream lets go of those bytes: the train keeps them until it is sealed.
TEST_P(PoolSealing, ARetransmissionOnThePoolOutlivesTheAcknowledgementOfTheFirstCopy) {
  for (int attempt = 1;; ++attempt) {
    QuicLink link;
    link.client.settings.initial_window = 4 * kMiB;
    connect_with(link, GetParam());
    ASSERT_TRUE(TrainSealer::pool_helps());
    Connection& client = *link.client.connection;
    Connection& server = *link.server.connection;
    const ByteVec data = random_bytes(kMiB, 7);
    const StreamId id = link.client.streams().open(kBidi).value();
    write_all(link, id, data);
    link.client.streams().finish(id).value();

    SealedTrains trains;
    const auto poll_client = [&] {
      std::vector<ByteVec> datagrams;
      if (const auto train = client.poll_transmit(link.now, trains, 64)) {
        if (const auto sealed = trains.pop(true)) {
          for (std::size_t i = 0; i < sealed->datagrams.count(); ++i) {
            datagrams.push_back(to_vec(sealed->datagrams.at(i).contents));
          }
        }
      }
      return datagrams;
    };
    const auto to_server = [&](const std::vector<ByteVec>& datagrams) {
      for (const ByteVec& datagram : datagrams) {
        server.receive({.path = {link.server.address, link.client.address}, .contents = datagram},
                       link.now);
      }
      // A few packets are acknowledged once the acknowledgement delay is over.
      ByteVec buffer(os::UdpSocket::kMaxTrainBytes);
      for (bool waited = false;; waited = true) {
        std::size_t answers = 0;
        while (const auto answer = server.poll_transmit(link.now, buffer, 64)) {
          ++answers;
          for (std::size_t i = 0; i < answer->count(); ++i) {
            client.receive({.path = {link.client.address, link.server.address},
                            .contents = answer->at(i).contents},
                           link.now);
          }
        }
        if (answers > 0 || waited) break;
        link.now += 50 * kNanosPerMilli;
        server.handle_timer(link.now);
      }
    };

    // Fewer than the packet numbers that a receiver can tell apart when some come this late.
    const std::vector<ByteVec> first_copies = poll_client();
    ASSERT_GT(first_copies.size(), 8U);
    ASSERT_LT(first_copies.size(), 100U);
    // The first two come late: the client counts them as lost once the rest are acknowledged, and
    // keeps them in mind in case they arrive after all.
    const auto late = first_copies.begin() + 2;
    to_server({late, first_copies.end()});
    ASSERT_EQ(client.stats().pkt_lost, 2U);

    PoolPause pause;
    const std::uint64_t placed = client.stream_bytes_placed_in_trains();
    ASSERT_TRUE(client.poll_transmit(link.now, trains, 64).has_value());
    ASSERT_GT(client.stream_bytes_placed_in_trains(), placed);
    // Now and then (a few runs in a thousand) the train holds only the two lost packets, too few
    // for the pool, and is sealed at once: then it starts over on a new connection.
    if (trains.pop(false).has_value()) {
      ASSERT_LT(attempt, 5) << "no retransmission went to the pool";
      continue;
    }
    // They arrive, and their acknowledgement frees the stream's slices that the train reads.
    to_server({first_copies.begin(), late});
    pause.resume();
    std::vector<ByteVec> retransmitted;
    while (const auto sealed = trains.pop(true)) {
      for (std::size_t i = 0; i < sealed->datagrams.count(); ++i) {
        retransmitted.push_back(to_vec(sealed->datagrams.at(i).contents));
      }
    }
    to_server(retransmitted);
    EXPECT_TRUE(read_all(link, id) == data);
    break;
  }
}

// Trains that wait on the pool while their stream is reset, their connection closed and freed,
// and their queue dropped keep what they read, and are sealed or freed after.
TEST_P(PoolSealing, TrainsWaitingOnThePoolOutliveAResetAndTheirConnection) {
  for (const bool sent_after : {false, true}) {
    SCOPED_TRACE(sent_after);
    QuicLink link;
    connect_with(link, GetParam());
    ASSERT_TRUE(TrainSealer::pool_helps());
    const StreamId id = link.client.streams().open(kBidi).value();
    write_all(link, id, random_bytes(kMiB, 3));
    std::optional<SealedTrains> trains(std::in_place);
    PoolPause pause;
    while (!trains->full() && link.client.connection->poll_transmit(link.now, *trains, 64)) {
    }
    ASSERT_GT(link.client.connection->stream_bytes_placed_in_trains(), 0U);
    link.client.streams().reset(id, 1);
    link.client.connection->close(link.now, 0, "done");
    link.client.connection = nullptr;
    link.client.owned.reset();
    if (!sent_after) trains.reset();
    pause.resume();
    if (sent_after) {
      std::size_t datagrams = 0;
      while (const auto train = trains->pop(true)) datagrams += train->datagrams.count();
      EXPECT_GE(datagrams, 4U);
      trains.reset();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Suites, PoolSealing,
                         testing::Values("TLS_AES_128_GCM_SHA256", "TLS_AES_256_GCM_SHA384",
                                         "TLS_CHACHA20_POLY1305_SHA256"));

// The pool seals the trains of endpoints on several threads at once.
// The driver sends what a poll left in order until a socket would block; the rest is queued again,
// in order, for whoever holds the engine next, and every train's buffer comes back for the next.
TEST(DeferredTrains, WhatASocketWouldNotTakeIsQueuedAgainInOrder) {
  SealedTrains trains;
  std::vector<const std::uint8_t*> buffers;
  const auto queue = [&](std::uint64_t writer) {
    const std::shared_ptr<PendingTrain> train = trains.start();
    buffers.push_back(train->buffer().data());
    trains.push(os::Datagrams{.contents = train->buffer().first(writer)}, ConnectionId{writer});
  };
  for (std::uint64_t writer = 1; writer <= 4; ++writer) queue(writer);
  DeferredTrains deferred;
  deferred.take(trains);
  EXPECT_TRUE(trains.empty());
  EXPECT_EQ(trains.popped(), 4U);
  EXPECT_TRUE(deferred.holds());

  // Sent, lost to an error, refused by a full socket; the fourth is not tried.
  const std::array<Result<void, IoError>, 3> outcomes{
      Result<void, IoError>(), fail(IoError(IoErrorKind::Unsupported, "lost")),
      fail(IoError(IoErrorKind::WouldBlock, "full"))};
  std::vector<std::size_t> tried;
  deferred.send([&](const os::Datagrams& datagrams) {
    tried.push_back(datagrams.contents.size());
    return outcomes.at(tried.size() - 1);
  });
  EXPECT_THAT(tried, testing::ElementsAre(1, 2, 3));

  deferred.settle(trains);
  EXPECT_FALSE(deferred.holds());
  EXPECT_EQ(trains.popped(), 2U);
  EXPECT_EQ(trains.datagrams(), 2U);
  deferred.settle(trains);  // nothing more
  std::vector<std::uint64_t> left;
  while (const auto train = trains.pop(true)) left.push_back(train->writer.value);
  EXPECT_THAT(left, testing::ElementsAre(3, 4));
  for (std::uint64_t writer = 1; writer <= 4; ++writer) {
    const std::shared_ptr<PendingTrain> train = trains.start();
    EXPECT_THAT(buffers, testing::Contains(train->buffer().data()));
    trains.push(os::Datagrams{.contents = train->buffer().first(1)}, ConnectionId{writer});
  }
}

/// A connection whose client has a MiB to send, enough for long trains sealed on the pool.
void start_long_trains(QuicLink& link) {
  link.client.settings.initial_window = 4 * kMiB;
  connect_with(link, "TLS_AES_128_GCM_SHA256");
  ASSERT_TRUE(TrainSealer::pool_helps());
  const StreamId id = link.client.streams().open(kBidi).value();
  ASSERT_EQ(link.client.streams().write(id, patterned(kMiB)).value(), kMiB);
}

/// Where the trains of a queue went, in the order in which they left: each by its buffer, and
/// whether the pool sent it. The pool's send numbered `refused` would block.
struct SendLog {
  struct Sent {
    const std::uint8_t* contents;
    bool by_pool;
    bool operator==(const Sent&) const = default;
  };

  std::mutex mutex;
  std::vector<Sent> sent;
  std::size_t pool_tries = 0;
  std::size_t refused = SIZE_MAX;

  TrainLine::Send pool_send() {
    return [this](const os::Datagrams& datagrams) -> Result<void, IoError> {
      const std::lock_guard lock(mutex);
      if (pool_tries++ == refused) return fail(IoError(IoErrorKind::WouldBlock, "full"));
      sent.push_back({datagrams.contents.data(), true});
      return {};
    };
  }
  void driver_sent(const os::Datagrams& datagrams) {
    const std::lock_guard lock(mutex);
    sent.push_back({datagrams.contents.data(), false});
  }
  std::size_t by_pool() {
    const std::lock_guard lock(mutex);
    return static_cast<std::size_t>(std::ranges::count(sent, true, &Sent::by_pool));
  }
};

// The pool sends each train that it seals once every train before it has left, and the driver
// only pops it. A send that would block on the pool leaves that train and those after it to the
// driver, and so does a datagram waiting on a socket; once the driver sends one at once with none
// waiting, the pool goes on. Whoever sends them, the trains leave once each, in the order in which
// they were written, also when the driver sends what a poll left after its batch.
TEST(PoolSealing, ThePoolSendsTheTrainsThatItSealsInOrderAndHandsBackTheRest) {
  constexpr std::size_t kAll = SIZE_MAX;
  constexpr std::size_t kUnsure = SIZE_MAX - 1;
  struct Case {
    const char* name;
    std::size_t refused;     // the pool's send that would block
    bool held;               // a datagram waits on a socket before the first train
    bool driver_passes;      // the driver's sends go at once with no datagram waiting
    bool deferred;           // the driver sends the trains after its batch
    std::size_t pool_sends;  // how many the pool sends, or `kUnsure`
  };
  const std::array cases{
      Case{"pool sends all", kAll, false, false, false, kAll},
      Case{"after the batch", kAll, false, false, true, kAll},
      Case{"first would block", 0, false, false, false, 0},
      Case{"third would block", 2, false, false, false, 2},
      // What the driver sends after its batch goes at once with none waiting.
      Case{"third would block, after the batch", 2, false, true, true, kUnsure},
      Case{"third would block, then the driver passes", 2, false, true, false, kUnsure},
      Case{"held", kAll, true, false, false, 0},
      Case{"held, then the driver passes", kAll, true, true, false, kUnsure},
  };
  constexpr std::size_t kTrains = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuicLink link;
    ASSERT_NO_FATAL_FAILURE(start_long_trains(link));
    SendLog log;
    log.refused = c.refused;
    SealedTrains trains(log.pool_send());
    if (c.held) trains.hold();
    // As the driver between its polls: it never waits, so what the pool may still send is left to
    // it, and the driver sends only what the pool gave back.
    const auto pop_sealed = [&] {
      while (const auto train = trains.pop(false)) {
        log.driver_sent(train->datagrams);
        if (c.driver_passes) trains.passed();
      }
    };
    std::vector<const std::uint8_t*> written;
    while (written.size() < kTrains && !(c.deferred && trains.full())) {
      if (trains.full()) {
        ASSERT_TRUE(within_seconds([&] {
          pop_sealed();
          return !trains.full();
        }));
      }
      const auto datagrams = link.client.connection->poll_transmit(link.now, trains, 64);
      ASSERT_TRUE(datagrams.has_value());
      ASSERT_GE(datagrams->count(), 4U);
      written.push_back(datagrams->contents.data());
      if (!c.deferred) pop_sealed();
    }
    trains.hand_over();
    DeferredTrains deferred;
    ASSERT_TRUE(within_seconds([&] {
      if (!c.deferred) {
        pop_sealed();
        return trains.empty();
      }
      deferred.take(trains);
      deferred.send([&](const os::Datagrams& datagrams) {
        log.driver_sent(datagrams);
        return Result<void, IoError>();
      });
      deferred.settle(trains);
      return trains.empty();
    }));
    EXPECT_TRUE(trains.empty());
    EXPECT_EQ(trains.popped(), written.size());

    std::vector<const std::uint8_t*> left;
    for (const SendLog::Sent& sent : log.sent) left.push_back(sent.contents);
    EXPECT_EQ(left, written);
    if (c.pool_sends != kUnsure) {
      EXPECT_EQ(log.by_pool(), std::min(c.pool_sends, written.size()));
    }
    // Once the pool has handed a train back, it sends none before the driver passes one.
    for (std::size_t i = 0; i < log.sent.size(); ++i) {
      if (c.driver_passes || log.sent[i].by_pool) continue;
      for (std::size_t j = i; j < log.sent.size(); ++j) EXPECT_FALSE(log.sent[j].by_pool) << j;
      break;
    }
  }
}

// A queue that is dropped or cleared while the pool holds its trains keeps the pool from sending
// them: its line is closed, or each train is taken from the pool. A train queued after a clear
// leaves as any other.
TEST(PoolSealing, ThePoolSendsNothingOfATrainQueueThatWasDroppedOrCleared) {
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "cleared" : "dropped");
    QuicLink link;
    ASSERT_NO_FATAL_FAILURE(start_long_trains(link));
    const auto log = std::make_shared<SendLog>();
    std::optional<SealedTrains> trains(std::in_place, log->pool_send());
    {
      PoolPause pause;
      while (!trains->full()) {
        ASSERT_TRUE(link.client.connection->poll_transmit(link.now, *trains, 64).has_value());
      }
      trains->hand_over();
      if (cleared) {
        trains->clear();
      } else {
        trains.reset();
      }
    }
    // Every task that the pool ran for them has returned once it sleeps again.
    EXPECT_TRUE(within_seconds([] { return os::SealPool::shared().sleeps(); }));
    EXPECT_EQ(log->by_pool(), 0U);
    if (!cleared) continue;
    const auto datagrams = link.client.connection->poll_transmit(link.now, *trains, 64);
    ASSERT_TRUE(datagrams.has_value());
    while (const auto train = trains->pop(true)) log->driver_sent(train->datagrams);
    ASSERT_EQ(log->sent.size(), 1U);
    EXPECT_EQ(log->sent[0].contents, datagrams->contents.data());
  }
}

TEST(PoolSealing, TwoEndpointsOnTwoThreadsShareThePool) {
  const auto run = [] {
    QuicLink link;
    link.delay = kNanosPerMilli;
    link.connect();
    transfer(link, 8 * kMiB);
    EXPECT_EQ(link.client.connection->stats().pkt_lost, 0U);
    EXPECT_GT(link.client.connection->packets_sealed_in_trains(), 1000U);
  };
  std::thread other(run);
  run();
  other.join();
}

TEST(QuicStreams, EitherLossThresholdAloneMistakesReorderingForLoss) {
  const auto lost = [](std::uint32_t packets, float time) {
    QuicLink link;
    link.client.set_limits({.packet_threshold = packets, .time_threshold = time});
    link.connect();
    link.jitter = link.delay;
    transfer(link, kMiB);
    return link.client.connection->stats().pkt_lost;
  };
  // Even these lose a few packets in some runs: ngtcp2 has randomness that the seed does not fix.
  EXPECT_LT(lost(100'000, 10), 15U);
  EXPECT_GE(lost(3, 10), 15U);
  EXPECT_GE(lost(100'000, 1), 15U);
}

TEST(QuicStreams, PacingKeepsItsRateUnderMillisecondTimers) {
  const auto duration = [](Nanos granularity) {
    QuicLink link;
    link.delay = kNanosPerMilli / 20;
    link.timer_granularity = granularity;
    link.connect();
    const Nanos start = link.now;
    transfer(link, 16 * kMiB);
    return link.now - start;
  };
  EXPECT_LE(duration(kNanosPerMilli), duration(1) * 11 / 10);
}

TEST(QuicStreams, PacingSpreadsAWindowOverALongRoundTrip) {
  QuicLink link;
  link.delay = 50 * kNanosPerMilli;
  link.client.settings.initial_window = 1'000'000;
  link.connect();
  std::map<Nanos, std::size_t> sent_at;
  link.filter = [&](const auto&, ByteSpan datagram) {
    return sent_at[link.now] += datagram.size();
  };
  transfer(link, 1'000'000);
  for (const auto& [time, bytes] : sent_at) EXPECT_LT(bytes, 100'000U);
}

TEST(QuicStreams, PacketsGrowToTheLargestThatThePathCarriesForItsFamily) {
  const auto v6 = [](std::uint8_t host) {
    return os::SocketAddress(
        Ipv6Address{{0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, host}}, 4001);
  };
  struct Case {
    bool ipv6;
    std::size_t path_limit;  // the largest UDP payload that gets through
    std::size_t expected;
  };
  const Case cases[] = {
      {false, 65'507, 1472},  // Ethernet
      {false, 1464, 1464},    // PPPoE
      {false, 1471, 1464},    // nothing between the probes
      {false, 1463, 1444},    // as high as before
      {false, 1300, 1232},    // a tunnel within a tunnel
      {true, 65'527, 1452},   // Ethernet
      {true, 1451, 1444},     // PPPoE
      {true, 1443, 1406},     // Japanese fibre
      {true, 1300, 1232},     // IPv6's least
  };
  for (const auto& [ipv6, path_limit, expected] : cases) {
    QuicLink link;
    if (ipv6) {
      link.client.address = v6(1);
      link.server.address = v6(2);
    }
    std::size_t largest = 0;
    link.filter = [&](const auto&, ByteSpan datagram) {
      if (datagram.size() > path_limit) return false;
      largest = std::max(largest, datagram.size());
      return true;
    };
    link.connect();
    transfer(link, 4 * kMiB);
    largest = 0;
    transfer(link, kMiB);
    EXPECT_EQ(largest, expected) << (ipv6 ? "IPv6 " : "IPv4 ") << path_limit;
  }
}

TEST(QuicStreams, AWriterGetsTheSmallestWindowAndMoreAsItIsRead) {
  const struct {
    QuicLimits reader;
    std::size_t per_stream[2];
  } cases[] = {
      {{.stream_receive_window = 30'000}, {30'000, 30'000}},
      {{.stream_receive_window = 30'000, .connection_receive_window = 40'000}, {30'000, 10'000}},
  };
  for (const auto& [reader, per_stream] : cases) {
    QuicLink link;
    link.server.set_limits(reader);
    link.connect();
    Streams& streams = link.client.streams();
    const StreamId ids[] = {*streams.open(kBidi), *streams.open(kBidi)};
    for (const int i : {0, 1})
      EXPECT_EQ(streams.write(ids[i], patterned(kMiB)).value(), per_stream[i]);
    link.run_for(1000);
    EXPECT_EQ(streams.write(ids[0], patterned(1)).value(), 0U);

    const StreamRead read = link.server.streams().read(ids[0], 20'000);
    EXPECT_EQ(read.data, patterned(20'000));
    EXPECT_TRUE(read.more);
    link.run_for(1000);
    EXPECT_EQ(streams.write(ids[0], patterned(kMiB)).value(), 20'000U);
  }
}

TEST(QuicStreams, TheSendWindowIsFreedByAcknowledgementsAndByResets) {
  QuicLink link;
  link.client.set_limits({.send_window = 5000});
  link.connect();
  Streams& streams = link.client.streams();
  const StreamId first = *streams.open(kBidi);
  const StreamId second = *streams.open(kBidi);
  EXPECT_EQ(streams.write(first, patterned(kMiB)).value(), 5000U);
  EXPECT_EQ(streams.write(second, patterned(kMiB)).value(), 0U);
  link.run_for(1000);
  EXPECT_FALSE(streams.has_unacknowledged());

  link.loss_percent = 100;
  EXPECT_EQ(streams.write(first, patterned(kMiB)).value(), 5000U);
  link.run_for(10);
  EXPECT_TRUE(streams.has_unacknowledged());
  streams.reset(first, 0);
  EXPECT_FALSE(streams.has_unacknowledged());
  EXPECT_EQ(streams.write(second, patterned(kMiB)).value(), 5000U);
}

// However a stream ends, and whichever packets are lost, its credit has to come back.
TEST(QuicStreams, EveryEndingReturnsStreamAndConnectionCredit) {
  QuicLink link;
  link.server.set_limits({.max_streams_per_connection = 4, .connection_receive_window = 40'000});
  link.connect();
  link.loss_percent = 10;
  link.jitter = link.delay;
  Streams& client = link.client.streams();
  Streams& server = link.server.streams();

  unsigned opened = 0;
  std::vector<StreamId> reading;
  ASSERT_TRUE(link.run_until([&] {
    while (const auto id = opened < 2000 ? client.open(kBidi) : std::nullopt) {
      ++opened;
      client.write(*id, patterned(link.random.next() % 6000)).value();
      client.finish(*id).value();
      client.stop(*id, 1);
      if (link.random.next() % 4 == 0) client.reset(*id, 2);
    }
    while (const auto id = server.accept(kBidi)) {
      server.reset(*id, 3);
      reading.push_back(*id);
    }
    std::erase_if(reading, [&](StreamId id) {
      if (link.random.next() % 3 != 0) return server.read(id, 1000).end != StreamEnd::Open;
      server.stop(id, 4);
      return true;
    });
    return opened == 2000 && reading.empty();
  }));

  link.loss_percent = 0;
  link.run_for(5000);
  while (const auto id = server.accept(kBidi)) reading.push_back(*id);
  for (const StreamId id : reading) server.stop(id, 0), server.reset(id, 0);
  link.run_for(5000);
  std::vector<StreamId> fresh;
  while (const auto id = client.open(kBidi)) fresh.push_back(*id);
  ASSERT_EQ(fresh.size(), 4U);
  // Credit is announced once a quarter of the window is owed.
  EXPECT_GE(client.write(fresh[0], patterned(kMiB)).value(), 30'000U);
}

TEST(QuicStreams, AStopIsReportedOnAnIdleStreamAndOutlivesItsClose) {
  QuicLink link;
  link.connect();
  Streams& client = link.client.streams();
  const StreamId id = *client.open(kBidi);
  client.write(id, patterned(1)).value();
  link.run_for(1000);

  link.server.streams().stop(id, 77);
  link.server.streams().finish(id).value();
  link.run_for(1000);
  const auto stops = link.client.seen<EngineEvent::StreamStopped>();
  ASSERT_EQ(stops.size(), 1U);
  EXPECT_EQ(stops[0].code, 77U);
  EXPECT_EQ(client.read(id).end, StreamEnd::Finished);
  EXPECT_EQ(client.write(id, patterned(1)).error().stop_code, 77U);
  EXPECT_EQ(client.finish(id).error().stop_code, 77U);
  client.reset(id, 77);
  EXPECT_EQ(client.finish(id).error().stop_code, std::nullopt);
}

TEST(QuicStreams, AResetDiscardsUnreadBytesUnlessTheStreamWasComplete) {
  for (const bool complete : {false, true}) {
    QuicLink link;
    link.connect();
    const StreamId id = *link.client.streams().open(kBidi);
    link.client.streams().write(id, patterned(100)).value();
    if (complete) link.client.streams().finish(id).value();
    link.run_for(1);
    link.client.streams().reset(id, 5);
    link.run_for(1000);
    const StreamRead read = link.server.streams().read(id);
    EXPECT_EQ(read.data.size(), complete ? 100U : 0U);
    EXPECT_EQ(read.end, complete ? StreamEnd::Finished : StreamEnd::Reset);
  }
}

TEST(QuicStreams, LowerStreamsAreAnnouncedFirstAndCanBeEndedBeforeTheyAreHeardFrom) {
  QuicLink link;
  link.connect();
  Streams& client = link.client.streams();
  Streams& server = link.server.streams();
  const StreamId ids[] = {*client.open(kBidi), *client.open(kBidi), *client.open(kBidi)};
  client.write(ids[2], patterned(1)).value();
  link.run_for(100);
  for (const StreamId id : ids) EXPECT_EQ(server.accept(kBidi), id);

  server.stop(ids[0], 8);
  server.reset(ids[0], 9);
  server.finish(ids[1]).value();
  for (const StreamId id : ids) client.write(id, patterned(1)).value();
  link.run_for(100);
  EXPECT_EQ(server.accept(kBidi), std::nullopt);
  EXPECT_EQ(client.stop_code(ids[0]), 8U);
  EXPECT_EQ(client.read(ids[0]).end, StreamEnd::Reset);
  EXPECT_EQ(client.read(ids[1]).end, StreamEnd::Finished);
}

TEST(QuicStreams, OneFrameOpensABoundedNumberOfStreamsUnderTheHighestLimit) {
  QuicLink link;
  link.server.set_limits({.max_streams_per_connection = kMaxVarint});
  link.connect();
  StreamId last;
  for (int i = 0; i < 5000; ++i) last = link.client.streams().open(kBidi).value();
  const auto announced_after_writing = [&](StreamId id) {
    link.client.streams().write(id, patterned(1)).value();
    link.run_for(100);
    std::vector<StreamId> announced;
    while (const auto next = link.server.streams().accept(kBidi)) announced.push_back(*next);
    return announced;
  };
  const auto announced = announced_after_writing(last);
  EXPECT_EQ(announced.size(), 1025U);
  EXPECT_EQ(announced.back(), last);
  EXPECT_THAT(announced_after_writing({8000}), testing::ElementsAre(StreamId{8000}));
}

TEST(QuicStreams, TheLimitOfPeerStreamsCanBeRaisedAndLowered) {
  QuicLink link;
  link.server.set_limits({.max_streams_per_connection = 1});
  link.connect();
  const auto use_every_stream = [&] {
    link.run_for(100);
    unsigned count = 0;
    for (; const auto id = link.client.streams().open(kBidi); ++count) {
      link.client.streams().reset(*id, 0);
    }
    link.run_for(100);
    while (const auto id = link.server.streams().accept(kBidi)) {
      link.server.streams().stop(*id, 0);
      link.server.streams().reset(*id, 0);
    }
    return count;
  };
  EXPECT_EQ(link.client.streams().open(Direction::Unidirectional), std::nullopt);
  link.server.streams().set_max_bidi_streams(3);
  EXPECT_EQ(use_every_stream(), 3U);
  link.server.streams().set_max_bidi_streams(2);
  EXPECT_EQ(use_every_stream(), 2U);
}

}  // namespace
}  // namespace corvane::quic
