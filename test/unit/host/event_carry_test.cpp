/*
 * Checks the queue that holds events between the driver and the host. Records go in through
 * ingest, which merges stream data, withdraws what the host no longer needs to hear of and drops
 * records beyond a bound; take_delivery hands the rest out in order. What has already been taken
 * matters, since the end of a connection or stream is reported once the host has seen it begin.
 * The last tests cover ReceivedData, which decides whether bytes are copied or kept as a slice of
 * their buffer.
 */
#include "host/event_carry.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "core/byte_arena.h"

namespace corvane::host {
namespace {

using E = P2pEvent;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::size_t kBound = EventCarry::kMaxDroppable;

E established(std::uint64_t conn) { return E::ConnectionEstablished{{}, {conn}}; }
E closed(std::uint64_t conn) { return E::ConnectionClosed{{}, {conn}}; }
E replaced(std::uint64_t conn, std::uint64_t by) { return E::ConnectionReplaced{{}, {conn}, {by}}; }
E peer_ready(std::uint64_t conn) { return E::PeerReady{{}, {conn}}; }
E pong(std::uint64_t conn) { return E::PingRttMeasured{{}, {conn}}; }
// Names stream 1 as well as the connection, so tests can see whether the record goes away with
// either of them.
E error(std::uint64_t conn) {
  return E::EndpointError{.conn_id = ConnectionId{conn}, .stream_id = StreamId{1}};
}
E reached(std::uint64_t conn) { return E::PathEstablished{{9}, {}, {conn}}; }
E inbound(std::uint64_t conn, std::uint64_t id) {
  return E::StreamReady{{}, {conn}, {id}, "", false};
}
E outbound(std::uint64_t conn, std::uint64_t id) {
  return E::StreamReady{{}, {conn}, {id}, "", true};
}
E fin(std::uint64_t conn, std::uint64_t id) { return E::StreamRemoteWriteClosed{{}, {conn}, {id}}; }
E ended(std::uint64_t conn, std::uint64_t id) { return E::StreamClosed{{}, {conn}, {id}}; }
E data(std::uint64_t conn, std::uint64_t id, std::string_view text) {
  return E::StreamData{{}, {conn}, {id}, Bytes::copy_of(text)};
}
E message(std::string_view topic) { return E::Message{.topics = {topic}}; }
E cancelled(std::uint64_t attempt) { return E::ConnectCancelled{{attempt}}; }

std::string text_of(const ReceivedData& data) {
  ByteVec bytes(data.size());
  data.copy_to(bytes);
  return std::string(as_text(bytes));
}

/// The tag, then the connection, the stream and the data where the record has them.
std::string describe(const E& record) {
  return match(record, []<class Kind>(const Kind& kind) {
    std::string text = kShape<Kind>.name;
    // An optional id does not satisfy this, nor do the two ids of a replacement. EndpointError and
    // ConnectionReplaced are therefore printed by name alone.
    if constexpr (requires { kind.conn_id.value; }) text += fmt::format(" {}", kind.conn_id.value);
    if constexpr (requires { kind.stream_id.value; })
      text += fmt::format("/{}", kind.stream_id.value);
    if constexpr (std::is_same_v<Kind, E::StreamData>) text += " " + text_of(kind.data);
    if constexpr (std::is_same_v<Kind, E::Message>) text.append(" ").append(kind.topics[0]);
    return text;
  });
}

struct EventCarryTest : testing::Test {
  // Passes its arguments on as one batch. The result says whether the host has to be rung.
  template <class... Records>
  bool ingest(Records... records) {
    std::array<E, sizeof...(records)> batch{std::move(records)...};
    return carry.ingest(batch);
  }

  Texts drain(std::uint32_t max = 100'000) {
    Texts texts;
    for (const E& record : carry.take_delivery(max)) texts.push_back(describe(record));
    return texts;
  }

  // A pending report comes out ahead of the queued records, so taking one record is enough; any
  // other kind makes std::get throw.
  E::EventsDropped take_report() {
    return std::get<E::EventsDropped>(carry.take_delivery(1).at(0));
  }

  EventCarry carry;
};

TEST_F(EventCarryTest, AlternatingStreamsCannotMakeARecordOfEveryByte) {
  constexpr std::size_t kCrowd = EventCarry::kCrowdedLength;
  // Single bytes of two streams in turn: no record has a neighbour of its own stream, so nothing
  // merges and the queue grows to kCrowd records.
  for (std::size_t round = 0; round < kCrowd / 2; ++round) ingest(data(1, 1, "."), data(1, 2, "."));
  // In a crowded queue "b" joins "a" across the other stream's "x", and "y" joins "x". The four
  // pieces add only two records, which remain after the drain below.
  ingest(data(1, 1, "a"), data(1, 2, "x"), data(1, 1, "b"), data(1, 2, "y"));
  EXPECT_EQ(drain(kCrowd).size(), kCrowd);

  ingest(data(1, 1, "c"), fin(1, 1), data(1, 2, "z"));
  EXPECT_THAT(drain(1), ElementsAre("StreamData 1/1 abc"));
  // The three bytes are "xyz": "z" was joined even though another stream's records lay between.
  EXPECT_EQ(carry.abandon_stream({{1}, {2}}, true), 3u);

  // With the crowd gone, only neighbours merge again.
  ingest(data(1, 2, "p"), data(1, 3, "q"), data(1, 2, "r"));
  EXPECT_THAT(drain(), ElementsAre("StreamRemoteWriteClosed 1/1", "StreamData 1/2 p",
                                   "StreamData 1/3 q", "StreamData 1/2 r"));
}

TEST_F(EventCarryTest, AsksForARingOnlyWhenTheQueueStopsBeingEmpty) {
  // The connection opens and closes within the batch, so both records vanish and there is nothing
  // to ring for.
  EXPECT_FALSE(ingest(established(1), closed(1)));
  EXPECT_TRUE(ingest(pong(2), pong(3)));
  EXPECT_THAT(drain(0), IsEmpty());
  EXPECT_THAT(drain(1), ElementsAre("PingRttMeasured 2"));
  // One record is still waiting from before, so the host has already been rung for it.
  EXPECT_FALSE(ingest(pong(4)));
  EXPECT_THAT(drain(), ElementsAre("PingRttMeasured 3", "PingRttMeasured 4"));
  EXPECT_TRUE(ingest(pong(5)));
}

TEST_F(EventCarryTest, MergesOnlyAdjacentDataOfOneStream) {
  ingest(data(1, 1, "a"), data(1, 1, "b"));
  // "c" still joins "ab" from the earlier batch. "d" and "e" differ in stream or connection, and
  // the measurement between "e" and "f" keeps those two apart although they share a stream.
  ingest(data(1, 1, "c"), data(1, 3, "d"), data(2, 3, "e"), pong(2), data(2, 3, "f"));
  EXPECT_THAT(drain(), ElementsAre("StreamData 1/1 abc", "StreamData 1/3 d", "StreamData 2/3 e",
                                   "PingRttMeasured 2", "StreamData 2/3 f"));
}

// Two large pieces of different buffers stay two records, so that the host can hand each over as
// it lies; pieces that continue each other in one buffer join without a copy; and small ones merge
// with whatever comes before or after.
TEST_F(EventCarryTest, KeepsLargeArrivalsApartUnlessTheyJoinInTheirBuffer) {
  constexpr std::size_t kLarge = 128 * 1024;
  // Each buffer owns separate storage, so pieces of different buffers can never continue each
  // other in memory.
  const auto buffer = [](char fill) {
    auto storage = std::make_shared<std::string>(2 * kLarge, fill);
    return Bytes(storage, as_bytes(*storage), storage->size());
  };
  const auto piece = [](const Bytes& bytes, std::size_t offset, std::size_t length) {
    return E::StreamData{{}, {1}, {1}, bytes.slice(offset, length)};
  };
  const Bytes first = buffer('a'), second = buffer('b'), third = buffer('c');
  // Comparing the address as well as the size shows that the record still refers to the original
  // buffer and not to a copy.
  const auto is_apart = [](const E& record, const Bytes& from) {
    const Bytes* lent = record.as<E::StreamData>()->data.whole_slice();
    return lent && lent->data() == from.data() && lent->size() == from.size();
  };

  // The two halves of the first buffer join into one record covering all of it; the second buffer
  // stays a record of its own.
  ingest(piece(first, 0, kLarge), piece(first, kLarge, kLarge), piece(second, 0, 2 * kLarge));
  const auto records = carry.take_delivery(10);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(is_apart(records[0], first));
  EXPECT_TRUE(is_apart(records[1], second));

  // The middle piece is one byte short of kLarge, which is enough to make it merge with the large
  // ones on both sides.
  ingest(piece(first, 0, kLarge), piece(second, 0, kLarge - 1), piece(third, 0, kLarge),
         data(1, 1, "d"), data(1, 2, "e"));
  EXPECT_THAT(drain(),
              ElementsAre("StreamData 1/1 " + std::string(kLarge, 'a') +
                              std::string(kLarge - 1, 'b') + std::string(kLarge, 'c') + "d",
                          "StreamData 1/2 e"));
}

TEST_F(EventCarryTest, DropsMessagesFirstThenTheOldestAndReportsIt) {
  ingest(cancelled(8), cancelled(7), message("first"), message("second"));
  // Four droppable records are already queued, so this fills the queue exactly to its bound.
  for (std::size_t count = 4; count < kBound; ++count) ingest(pong(1));
  // These are outside the bound.
  ingest(closed(2), replaced(3, 4), outbound(1, 1), data(1, 1, "x"), fin(1, 1), ended(1, 1));

  // One too many. The message "first" goes, although both cancellations are older, so no connect
  // attempt is reported as lost.
  ingest(pong(1));
  EXPECT_THAT(drain(0), IsEmpty());
  E::EventsDropped report = take_report();
  EXPECT_EQ(report.dropped, 1);
  EXPECT_THAT(report.terminal_connect_ids, IsEmpty());

  // Three more push out the message "second" and then, with no messages left, the cancellations 8
  // and 7. Their ids are reported so that the host does not wait for those attempts, and they come
  // in ascending order.
  ingest(pong(1), pong(1), error(1));
  report = take_report();
  EXPECT_EQ(report.dropped, 3);
  // The running total includes the one from the earlier report, while dropped counts only what is
  // new.
  EXPECT_EQ(report.total_dropped, 4);
  EXPECT_THAT(report.terminal_connect_ids, ElementsAre(ConnectId{7}, ConnectId{8}));

  const Texts rest = drain();
  // The six records outside the bound were neither counted nor dropped.
  EXPECT_EQ(rest.size(), kBound + 6);
  EXPECT_EQ(rest.front(), "PingRttMeasured 1");

  // Sends kBound + 1 messages, so exactly the oldest, "0", is lost.
  for (std::size_t count = 0; count <= kBound; ++count) ingest(message(std::to_string(count)));
  EXPECT_THAT(drain(2), ElementsAre("EventsDropped", "Message 1"));
}

TEST_F(EventCarryTest, WithdrawsAConnectionThatEndsUnseen) {
  ingest(established(1), established(2), peer_ready(1), error(1), inbound(1, 1), fin(1, 1));
  // Late records of the ended connection are withdrawn too, and so is a replacement leading to it.
  // PathEstablished stays, because it answers a connect attempt.
  ingest(closed(1), pong(1), error(1), replaced(5, 1), reached(1));
  EXPECT_THAT(drain(), ElementsAre("ConnectionEstablished 2", "PathEstablished 1"));
}

TEST_F(EventCarryTest, ReportsTheEndOfAConnectionThatMattersToTheHost) {
  // Each entry is one reason for the host to know the connection: a record about it that is kept,
  // a stream it opened, or having already taken the opening record.
  const std::function<void()> reasons[] = {
      [&] { ingest(pong(1)); },
      [&] { ingest(data(1, 1, "x")); },
      [&] { ingest(reached(1)); },
      [&] { ingest(outbound(1, 1)); },
      [&] { drain(); },
      [&] { carry.mark_host_opened({1}); },
  };
  for (const auto& reason : reasons) {
    // Starts from an empty queue, so that connections remembered from the previous reason have no
    // effect.
    carry = {};
    ingest(established(1));
    reason();
    ingest(closed(1));
    // The pointer difference prints the index of the reason that failed.
    EXPECT_THAT(drain(), testing::Contains("ConnectionClosed 1")) << &reason - reasons;
  }

  // A stream can be opened before the driver has queued the connection's first record.
  carry.mark_host_opened({2});
  ingest(established(2), closed(2));
  EXPECT_THAT(drain(), ElementsAre("ConnectionEstablished 2", "ConnectionClosed 2"));
}

TEST_F(EventCarryTest, AnUnseenConnectionIsReplacedInPlace) {
  // The waiting opening record is rewritten to connection 2 and keeps its place ahead of the
  // measurement. Records of connection 1 go, including the one that arrives after the replacement.
  ingest(established(1), peer_ready(1), pong(9), replaced(1, 2), peer_ready(2), pong(1));
  EXPECT_THAT(drain(), ElementsAre("ConnectionEstablished 2", "PingRttMeasured 9", "PeerReady 2"));
  // Connection 2 has been taken by now, so the host must be told of the change itself.
  ingest(replaced(2, 3));
  EXPECT_THAT(drain(), ElementsAre("ConnectionReplaced"));

  // An unseen connection stays unseen through a replacement, so its end withdraws everything.
  ingest(established(4), replaced(4, 5), closed(5));
  EXPECT_THAT(drain(), IsEmpty());
}

TEST_F(EventCarryTest, WithdrawnRecordsFreeTheirPlacesAndOnlyRecentConnectionsAreRemembered) {
  // Far more records pass through than the bound allows, yet none is reported dropped, since
  // withdrawn ones give their places back.
  for (std::uint64_t conn = 1; conn <= 2 * kBound; ++conn) {
    ingest(established(conn), peer_ready(conn), closed(conn));
  }
  // The last 1024 ended connections are remembered. The older of these two is just outside that
  // range and its record is kept; the other is just inside and its record is withdrawn.
  ingest(pong(2 * kBound - 1024), pong(2 * kBound - 1023));
  EXPECT_THAT(drain(), ElementsAre(fmt::format("PingRttMeasured {}", 2 * kBound - 1024)));
}

TEST_F(EventCarryTest, WithdrawsOnlyInboundStreamsThatEndUnseenWithoutData) {
  ingest(inbound(1, 1));
  // The host has now seen stream 1/1, so its end has to be reported later.
  drain();
  // Only 1/3 can vanish: 1/5 carries data, and 1/2 was opened from this side.
  ingest(inbound(1, 3), fin(1, 3), inbound(1, 5), data(1, 5, "x"), outbound(1, 2));
  ingest(ended(1, 1), ended(1, 2), ended(1, 3), ended(1, 5));
  EXPECT_THAT(drain(), ElementsAre("StreamReady 1/5", "StreamData 1/5 x", "StreamReady 1/2",
                                   "StreamClosed 1/1", "StreamClosed 1/2", "StreamClosed 1/5"));
}

TEST_F(EventCarryTest, AbandoningAStreamRemovesItsRecordsAndCountsItsData) {
  ingest(inbound(1, 1), data(1, 1, "ab"), data(1, 3, "kept"), data(1, 1, "cde"), error(1));
  // With false, nothing is removed until the stream's end has been ingested, and the empty result
  // says so.
  EXPECT_EQ(carry.abandon_stream({{1}, {1}}, false), std::nullopt);
  ingest(ended(1, 1));
  // Counts "ab" and "cde", which lie on either side of another stream's data. The end record is
  // removed with them, but the error that names the stream stays.
  EXPECT_EQ(carry.abandon_stream({{1}, {1}}, false), 5);
  EXPECT_EQ(carry.abandon_stream({{1}, {7}}, true), 0);
  EXPECT_THAT(drain(), ElementsAre("StreamData 1/3 kept", "EndpointError"));
}

TEST(ReceivedData, KeepsOrderAcrossSlicesAndCopiesAndPinsNothingForAFewBytes) {
  const auto storage =
      std::make_shared<std::string>(std::string(4096, 'a') + std::string(4096, 'b'));
  const Bytes buffer(storage, as_bytes(*storage), storage->size());

  ReceivedData data(buffer.slice(4095, 2));
  // The test's pointer and the buffer are the two owners. Two bytes were copied, so they do not
  // hold on to 8192.
  EXPECT_EQ(storage.use_count(), 2);
  EXPECT_EQ(data.whole_slice(), nullptr);
  const ReceivedData all(buffer);
  ASSERT_NE(all.whole_slice(), nullptr);
  EXPECT_EQ(all.whole_slice()->data(), buffer.data());
  // 4096 of 8192 bytes is exactly half, the least that is lent; one byte less is not.
  EXPECT_NE(ReceivedData(buffer.slice(0, 4096)).whole_slice(), nullptr);
  EXPECT_EQ(ReceivedData(buffer.slice(0, 4095)).whole_slice(), nullptr);

  data.append(buffer.slice(4096));
  data.append(Bytes::copy_of("c"));
  // An empty piece changes nothing in the order or the content.
  data.append(Bytes());
  // This slice lies before the earlier ones in the buffer, so the result must follow the order of
  // appending and not that of memory.
  data.append(buffer.slice(0, 4096));
  data.append(Bytes::copy_of("d"));
  EXPECT_EQ(text_of(data), "ab" + std::string(4096, 'b') + "c" + std::string(4096, 'a') + "d");
}

// A piece of a transport's buffer is kept while it fills an eighth of it, and lent as it lies
// while it fills half of it, so that a script that keeps it keeps at most as much again. A
// piece of an arena's block, whose blocks the process bounds as a whole, is kept and lent while it
// fills a `kMaxArenaPinnedRatio`th of it. A smaller one is copied as it arrives. Pieces that
// continue each other in their buffer join, and the joined piece counts.
TEST(ReceivedData, KeepsAndLendsAPieceThatPinsLittleBeyondItself) {
  constexpr std::size_t kBuffer = 1024 * 1024;
  constexpr std::size_t kArenaLeast = kBuffer / kMaxArenaPinnedRatio;
  constexpr std::size_t kEighth = kBuffer / 8;
  // Joining helps only pieces that were kept. Two quarters of an ordinary buffer are each kept and
  // together reach the half that is lent, while two halves of kArenaLeast are each copied on
  // arrival and stay copies.
  const struct {
    bool arena;
    std::size_t first, second;
    bool kept, lent;
  } cases[] = {
      {true, kArenaLeast, 0, true, true},
      {true, kArenaLeast - 1, 0, false, false},
      {true, kBuffer / 2, kBuffer / 2, true, true},
      {true, kArenaLeast / 2, kArenaLeast / 2, false, false},
      {false, kArenaLeast, 0, false, false},
      {false, kEighth - 1, 0, false, false},
      {false, kEighth, 0, true, false},
      {false, kBuffer - kBuffer / 9, 0, true, true},
      {false, kBuffer / 2 - 1, 0, true, false},
      {false, kBuffer / 2, 0, true, true},
      {false, kBuffer / 4, kBuffer / 4, true, true},
      {false, kBuffer / 2, kBuffer / 2, true, true},
  };
  for (const auto& [in_arena, first, second, kept, lent] : cases) {
    ByteArena arena(kBuffer);
    ByteBlock block = in_arena ? std::move(arena.reserve(kBuffer).block) : ByteBlock(kBuffer);
    ASSERT_EQ(block.in_arena(), in_arena);
    std::fill_n(block.data(), kBuffer, 'a');
    ReceivedData data(block.share(0, first));
    // The block is shared only while the data still refers to it, so this tells a kept piece from
    // a copied one, here for the first piece alone.
    EXPECT_EQ(block.is_shared(), first >= (in_arena ? kArenaLeast : kEighth)) << first;
    if (second > 0) {
      // Scoped so that its own hold on the block is gone before the next check, which must see
      // only what data holds.
      ReceivedData later(block.share(first, second));
      ASSERT_TRUE(data.try_append(later));
    }
    EXPECT_EQ(block.is_shared(), kept) << in_arena << " " << first << " " << second;
    const Bytes* whole = data.whole_slice();
    EXPECT_EQ(whole != nullptr, lent) << in_arena << " " << first << " " << second;
    if (whole) {
      // A lent piece starts at the block's own first byte, so nothing was copied on the way.
      EXPECT_EQ(whole->data(), block.data());
    }
    // The content is the same whether the pieces were kept, lent or copied.
    EXPECT_EQ(text_of(data), std::string(first + second, 'a'));
  }
}

}  // namespace
}  // namespace corvane::host
