// A `QuicConnection` dials a bare engine, which does exactly what each test tells it to.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "unit/transport/quic/linked_connection.h"

namespace corvane::quic {
namespace {

using test::patterned;
using Event = TransportEvent;

// Checks the events, refusals and byte counts that one connection's streams produce while a
// scripted peer reads, writes, stops and resets. A test acts on either end, lets the link between
// them run, and compares what was reported since its last look. Taking the events also runs the
// link and empties the list, so a bare call to events() serves to discard what a test's
// preparation caused. Expected numbers are exact where they follow from a window or a cap, and
// bounds where they depend on how credit is handed out.
constexpr ConnectionId kConn{1};
constexpr std::size_t kMiB = 1024 * 1024;

// The link is declared before the connection that is built on it, and so also outlives it. The
// peer's limits are set before connecting because QUIC announces them during the handshake.
// Clearing the events afterwards lets tests compare whole sequences without the handshake's own.
struct Harness {
  explicit Harness(const QuicLimits& ours = {}, const QuicLimits& theirs = {})
      : local(link, link.client, ours) {
    link.server.set_limits(theirs);
    link.connect();
    local.events.clear();
  }

  Streams& peer() { return link.server.streams(); }
  void settle() { link.run_for(2000); }
  /// The events since the last call, once the link is quiet.
  std::vector<Event> events() {
    settle();
    return std::exchange(local.events, {});
  }
  /// A stream of ours that the peer knows of.
  StreamId open() {
    // QUIC tells a peer of a stream only by a frame that names it, hence the one byte. The peer
    // reads it at once, so a test's own data starts with an empty receive buffer there.
    const StreamId id = local->open_stream().value();
    settle();
    local->send_stream(id, patterned(1)).value();
    events();
    peer().read(id);
    settle();
    return id;
  }
  /// A stream on which the peer has written `length` bytes.
  StreamId peer_opens(std::size_t length) {
    const StreamId id = peer().open(Direction::Bidirectional).value();
    EXPECT_EQ(peer().write(id, patterned(length)).value(), length);
    settle();
    return id;
  }
  /// Reads at the peer up to the end of the stream.
  ByteVec peer_reads_all(StreamId id) {
    // The condition reads as a side effect: each read gives the peer's window room again, which
    // lets the sender's queue move on until the end of the stream comes.
    ByteVec bytes;
    EXPECT_TRUE(link.run_until([&] {
      const StreamRead read = peer().read(id);
      append(bytes, read.data);
      return read.end == StreamEnd::Finished;
    }));
    return bytes;
  }

  test::QuicLink link;
  test::LinkedConnection local;
};

// With no arguments this is an empty list, which tests use to say that nothing was reported.
template <class... Kinds>
std::vector<Event> sequence(Kinds... kinds) {
  return {kinds...};
}

template <class T>
std::string refusal(const TransportResult<T>& result) {
  return result ? "accepted" : to_string(result.error());
}

// How many bytes were turned away, 0 if the write was taken whole. A failed write must be a
// StreamFull here, since no other error carries the unsent rest.
std::size_t unsent(const TransportResult<>& result) {
  return result ? 0 : result.error().as<TransportError::StreamFull>()->unsent.size();
}

TEST(QuicStreamTable, ARequestAndItsReply) {
  Harness h;
  const StreamId id = h.open();
  h.local->close_stream_write(id).value();
  EXPECT_EQ(refusal(h.local->close_stream_write(id)),
            "stream close write failed for 1/0: local stream write side is already closed");
  EXPECT_EQ(refusal(h.local->send_stream(id, patterned(1))),
            "stream send failed for 1/0: local stream write side is already closed");
  // An empty write succeeds even on stream 44, which was not opened.
  EXPECT_TRUE(h.local->send_stream({44}, {}));
  h.peer().write(id, patterned(10)).value();
  h.peer().finish(id).value();
  EXPECT_EQ(h.events(),
            sequence(Event::StreamData{kConn, id, patterned(10)},
                     Event::StreamRemoteWriteClosed{kConn, id}, Event::StreamClosed{kConn, id}));

  // Acknowledging 11 of 10 delivered bytes fails and leaves the count as it was, so the exact 10
  // still works. That settles the closed stream and it is forgotten: a further ack is accepted
  // without effect, while a reset no longer finds it.
  EXPECT_TRUE(
      h.local->streams().ack(id, 11).error().is<TransportError::AckExceedsUnacknowledged>());
  EXPECT_TRUE(h.local->streams().ack(id, 10));
  EXPECT_TRUE(h.local->streams().ack(id, 99));
  EXPECT_EQ(refusal(h.local->streams().reset(id)), "stream 0 not found on connection 1");
}

TEST(QuicStreamTable, AReaderThatNeverConsumesGetsExactlyOneWindow) {
  Harness h;
  const StreamId id = h.peer_opens(1'250'000);
  // The peer's engine takes these bytes, but the application here has acknowledged nothing, so
  // they must not be reported yet.
  EXPECT_GT(h.peer().write(id, patterned(kMiB, 1'250'000)).value(), 500'000U);
  h.peer().finish(id).value();
  h.settle();
  EXPECT_EQ(h.local.received(id), to_vec(patterned(1'250'000)));

  // Credit comes back byte for byte: 1,250,000 + 100,000 = 1,350,000. The end of the stream stays
  // unreported because bytes before it are still held back.
  h.local->streams().ack(id, 100'000).value();
  h.settle();
  EXPECT_EQ(h.local.received(id), to_vec(patterned(1'350'000)));
  EXPECT_FALSE(h.local.saw<Event::StreamRemoteWriteClosed>());
}

TEST(QuicStreamTable, WhatWaitedForCreditIsDeliveredBeforeTheConnectionIsLost) {
  Harness h({.stream_receive_window = 1000});
  const StreamId id = h.peer_opens(1000);
  EXPECT_EQ(h.peer().write(id, patterned(500, 1000)).value(), 500U);
  h.peer().finish(id).value();
  // Reports the first 1000 bytes, which use up the window. The other 500 and the end of the stream
  // stay behind until the connection is lost.
  h.events();
  h.link.server.connection->close(h.link.now, 7, "");
  EXPECT_EQ(h.events(), sequence(Event::StreamData{kConn, id, patterned(500, 1000)},
                                 Event::StreamRemoteWriteClosed{kConn, id}));
  EXPECT_EQ(refusal(h.local->send_stream(id, patterned(1))),
            "connection 1 closed: closed by the peer (code 7)");
  // 1000 + 500 bytes. The loss of the connection does not wipe the count, so the application can
  // still settle it.
  EXPECT_EQ(h.local->streams().unacknowledged().at(id), 1500U);
}

TEST(QuicStreamTable, AFullStreamIsWritableAgainAtHalfItsCap) {
  Harness h({}, {.stream_receive_window = 10'000});
  const StreamId id = h.open();
  // 309,999 - 37,856 = 272,143 bytes are taken: 9,999 fit the peer's window, of which open() used
  // one byte, and 262,144 (256 KiB) fill the queue.
  EXPECT_EQ(unsent(h.local->send_stream(id, patterned(309'999))), 37'856U);
  std::size_t read = 0;
  ASSERT_TRUE(h.link.run_until([&] {
    if (h.local.saw<Event::StreamWritable>()) return true;
    read += h.peer().read(id).data.size();
    return false;
  }));
  // The queue is at half its cap once 131,072 of its bytes have left. As 9,999 were in the window
  // before, that takes 131,071 bytes read by the peer. The upper bound leaves room for credit that
  // is granted in lumps.
  EXPECT_THAT(read, testing::AllOf(testing::Ge(131'071U), testing::Le(145'000U)));

  // A wake-up that has not been polled yet is void once the stream takes no more.
  h.local->close_stream_write(id).value();
  EXPECT_TRUE(h.local.events.empty());
}

TEST(QuicStreamTable, OnlyControlStreamsMayUseTheReserve) {
  Harness h({.max_pending_connection_bytes = 5000, .control_stream_reserve_bytes = 2000},
            {.stream_receive_window = 1});
  const StreamId bulk = h.open();
  const StreamId control = h.open();
  // Ordinary streams share 5000 - 2000 = 3000 bytes. Bulk uses them up, so the second stream gets
  // nothing in until it is marked as control, although the reserve is still free.
  EXPECT_EQ(unsent(h.local->send_stream(bulk, patterned(4001))), 1000U);
  EXPECT_EQ(unsent(h.local->send_stream(control, patterned(4000))), 4000U);
  h.local->streams().set_control(control, true);
  // The mark itself wakes the stream, since its earlier write was refused and there is now room
  // for it.
  EXPECT_EQ(h.events(), sequence(Event::StreamWritable{kConn, control}));
  EXPECT_EQ(unsent(h.local->send_stream(control, patterned(4000))), 2000U);

  // A reset drops the queue of bulk, and the room it frees wakes the stream that was cut short.
  h.local->streams().reset(bulk).value();
  EXPECT_EQ(h.events(),
            sequence(Event::StreamClosed{kConn, bulk}, Event::StreamWritable{kConn, control}));
}

TEST(QuicStreamTable, QueuedStreamsTakeTurns) {
  Harness h({.send_window = 150'000});
  const StreamId ids[] = {h.open(), h.open(), h.open()};
  h.local->send_stream(ids[0], patterned(400'000)).value();
  h.local->send_stream(ids[1], patterned(250'000)).value();
  h.local->send_stream(ids[2], patterned(10)).value();
  std::size_t ahead = 0;
  ASSERT_TRUE(h.link.run_until([&] {
    ahead += h.peer().read(ids[0]).data.size() + h.peer().read(ids[1]).data.size();
    return !h.peer().read(ids[2]).data.empty();
  }));
  // Serving the streams strictly in order would put 650,000 bytes ahead of the third one's ten.
  EXPECT_LT(ahead, 300'000U);
}

TEST(QuicStreamTable, QueuedBytesOutliveTheReportOfTheirStreamsClose) {
  Harness h({}, {.stream_receive_window = 10'000});
  const StreamId id = h.open();
  h.local->send_stream(id, patterned(200'000)).value();
  h.local->close_stream_write(id).value();
  h.peer().finish(id).value();
  // The close is reported when both sides have ended, not when the queue is empty.
  // has_pending_writes() therefore has to count streams that were already reported closed.
  EXPECT_EQ(h.events(),
            sequence(Event::StreamRemoteWriteClosed{kConn, id}, Event::StreamClosed{kConn, id}));
  EXPECT_TRUE(h.local->has_pending_writes());
  EXPECT_EQ(h.peer_reads_all(id), to_vec(patterned(200'000)));
  EXPECT_EQ(h.events(), sequence());
  EXPECT_FALSE(h.local->has_pending_writes());
}

TEST(QuicStreamTable, BytesArePendingUntilThePeerHasThem) {
  Harness h;
  const StreamId id = h.open();
  // The bytes leave the queue but get lost, so pending has to mean unacknowledged and not merely
  // unsent.
  h.link.loss_percent = 100;
  h.local->send_stream(id, patterned(10)).value();
  h.settle();
  EXPECT_TRUE(h.local->has_pending_writes());
  h.link.loss_percent = 0;
  EXPECT_TRUE(h.link.run_until([&] { return !h.local->has_pending_writes(); }));
  // Needs no settling first: the acknowledgement that ended the wait proves that the bytes
  // arrived.
  EXPECT_EQ(h.peer().read(id).data, patterned(10));
}

TEST(QuicStreamTable, StreamsBeyondTheLimitWaitAndAreBoundInOrder) {
  Harness h({.max_streams_per_connection = 1});
  const StreamId first = h.open();
  const StreamId abandoned = h.local->open_stream().value();
  const StreamId last = h.local->open_stream().value();
  // Ids are given out before the engine can open the streams. Bidirectional streams of a client
  // are numbered 0, 4, 8, so the third gets 8.
  EXPECT_EQ(last, StreamId{8});
  EXPECT_EQ(unsent(h.local->send_stream(last, patterned(5))), 5U);
  h.local->streams().reset(abandoned).value();
  EXPECT_EQ(h.events(), sequence(Event::StreamClosed{kConn, abandoned}));

  h.local->streams().reset(first).value();
  EXPECT_EQ(h.events(),
            sequence(Event::StreamClosed{kConn, first}, Event::OutboundStreamOpened{kConn, last},
                     Event::StreamWritable{kConn, last}));
  // Using stream 8 implies stream 4 in QUIC, so the abandoned one cannot just be skipped: the peer
  // finds it stopped and reset.
  EXPECT_EQ(h.peer().stop_code(abandoned), 0U);
  EXPECT_EQ(h.peer().read(abandoned).end, StreamEnd::Reset);
}

TEST(QuicStreamTable, AStreamWithUnacknowledgedBytesKeepsItsPlace) {
  Harness h({.max_streams_per_connection = 1});
  const StreamId first = h.peer_opens(10);
  h.peer().finish(first).value();
  h.local->close_stream_write(first).value();
  h.events();

  // The first stream is finished on both sides, but its ten bytes are unacknowledged, so it still
  // fills the limit of one. The newcomer is reset without an event.
  const StreamId refused = h.peer_opens(10);
  EXPECT_EQ(h.events(), sequence());
  EXPECT_EQ(h.peer().read(refused).end, StreamEnd::Reset);
  h.local->streams().ack(first, 10).value();
  h.peer_opens(10);
  EXPECT_TRUE(h.local.saw<Event::IncomingStream>());
}

TEST(QuicStreamTable, AStopOnAnIdleStreamIsReportedWithItsCodeAndReadingGoesOn) {
  Harness h;
  const StreamId id = h.open();
  h.peer().stop(id, 77);
  // A stop ends only our write side, so no StreamClosed follows and the peer's later bytes are
  // still delivered.
  EXPECT_EQ(h.events(), sequence(Event::StreamWriteStopped{kConn, id, 77}));
  EXPECT_FALSE(h.local->send_stream(id, patterned(1)));
  h.peer().write(id, patterned(3)).value();
  EXPECT_EQ(h.events(), sequence(Event::StreamData{kConn, id, patterned(3)}));
}

TEST(QuicStreamTable, APeersResetClosesTheStreamOnceAndDropsItsQueue) {
  Harness h({}, {.stream_receive_window = 1000});
  const StreamId id = h.open();
  h.local->send_stream(id, patterned(100'000)).value();
  h.local->close_stream_write(id).value();
  // Stop and reset together end both directions, yet StreamClosed comes once. The queued bytes go
  // too, as nobody will read them.
  h.peer().stop(id, 3);
  h.peer().reset(id, 3);
  EXPECT_EQ(h.events(),
            sequence(Event::StreamWriteStopped{kConn, id, 3}, Event::StreamClosed{kConn, id}));
  EXPECT_FALSE(h.local->has_pending_writes());
  EXPECT_TRUE(h.local->open_stream());
}

TEST(QuicStreamTable, ClosingSaysByeOnceAndRefusesTheRest) {
  Harness h;
  const StreamId id = h.open();
  h.peer().write(id, patterned(1)).value();
  h.link.run_for(1);
  h.local->close(h.link.now);
  h.local->close(h.link.now);
  EXPECT_EQ(refusal(h.local->open_stream()), "connection 1 is closing, expected connected");
  EXPECT_EQ(refusal(h.local->close_stream_write(id)), "connection 1 closed: closed locally");
  // Neither the peer's byte nor the local close shows up as an event once close() was called.
  EXPECT_EQ(h.events(), sequence());
  EXPECT_EQ(h.link.server.loss().value().cause, LossCause::PeerApplicationClose);
  EXPECT_EQ(h.link.server.loss()->code, 0U);
}

}  // namespace
}  // namespace corvane::quic
