#include "protocol/yamux/session.h"

#include <gtest/gtest.h>

#include "support/outcome.h"

namespace corvane::yamux {
namespace {

using test::outcome;
using Lines = std::vector<std::string>;
using Counts = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

Bytes zeros(std::size_t length) { return ByteVec(length); }

Frame data(std::uint32_t stream, std::uint32_t length, std::uint16_t flags = 0) {
  return {FrameType::Data, flags, stream, length, zeros(length)};
}

Frame window(std::uint32_t stream, std::uint32_t increment, std::uint16_t flags = 0) {
  return {FrameType::WindowUpdate, flags, stream, increment};
}

Frame syn(std::uint32_t stream) { return window(stream, 0, kSyn); }

/// The dialling side, with the test as its peer.
struct Session : YamuxSession {
  explicit Session(const YamuxConfig& config = {}) : YamuxSession(config, Side::Dialer) {}

  std::string receive(const std::vector<Frame>& frames) {
    ByteVec wire;
    for (const Frame& frame : frames) {
      append(wire, frame.encode_header());
      append(wire, frame.payload);
    }
    return outcome(handle_data(std::move(wire)));
  }

  /// Each as type, stream, length and flags.
  Lines frames(std::size_t at_most = 10000) {
    Lines lines;
    while (lines.size() < at_most) {
      const bool promised = has_frame();
      const auto f = poll_frame();
      EXPECT_EQ(f.has_value(), promised);
      if (!f) break;
      lines.push_back(fmt::format("{} {} {}{}{}{}{}", f->type, f->stream, f->length,
                                  f->has(kSyn) ? " SYN" : "", f->has(kAck) ? " ACK" : "",
                                  f->has(kFin) ? " FIN" : "", f->has(kRst) ? " RST" : ""));
    }
    return lines;
  }

  Lines events() {
    using O = YamuxOutput;
    using fmt::format;
    Lines lines;
    while (const auto output = poll_output()) {
      lines.push_back(match(
          *output, [](const O::OutboundStreamOpened& e) { return format("opened {}", e.stream); },
          [](const O::IncomingStream& e) { return format("incoming {}", e.stream); },
          [](const O::StreamData& e) { return format("data {} {}", e.stream, e.bytes.size()); },
          [](const O::StreamRemoteWriteClosed& e) { return format("fin {}", e.stream); },
          [](const O::StreamClosed& e) { return format("closed {}", e.stream); },
          [](const O::StreamWritable& e) { return format("writable {}", e.stream); },
          [](const O::GoAway& e) { return format("go away {}", e.code); }));
    }
    return lines;
  }

  void drain() {
    frames();
    events();
  }

  std::uint32_t open() {
    const std::uint32_t id = open_stream().value();
    drain();
    return id;
  }
};

TEST(YamuxSession, AStreamLivesFromSynToBothFins) {
  Session s;
  const auto id = s.open_stream().value();
  s.send(id, zeros(20000)).value();
  s.close_write(id).value();
  EXPECT_EQ(outcome(s.send(id, zeros(1))), "Yamux stream 1 write side is closed");
  EXPECT_EQ(s.frames(), (Lines{"Data 1 16384 SYN", "Data 1 3616 FIN"}));
  s.receive({data(1, 5, kAck | kFin), data(2, 3, kSyn | kFin), data(2, 0, kFin)});
  EXPECT_EQ(s.events(), (Lines{"opened 1", "data 1 5", "fin 1", "closed 1", "incoming 2",
                               "data 2 3", "fin 2"}));
  s.close_write(2).value();
  EXPECT_EQ(s.frames(), Lines{"Data 2 0 ACK FIN"});
  EXPECT_EQ(s.events(), Lines{"closed 2"});
  EXPECT_EQ(s.unsettled_streams(), (Counts{{1, 5}, {2, 3}}));
  EXPECT_EQ(outcome(s.send(2, zeros(1))), "unknown Yamux stream 2");

  s.ack(2, 3).value();
  EXPECT_EQ(s.receive({syn(2)}), "ok");  // a settled stream's identifier is free again
}

TEST(YamuxSession, ALargerWindowIsAnnouncedFirst) {
  Session s({.receive_window = 1703936});
  s.send(s.open_stream().value(), zeros(1)).value();
  s.receive({syn(2)});
  EXPECT_EQ(s.frames(),
            (Lines{"WindowUpdate 1 1441792 SYN", "WindowUpdate 2 1441792 ACK", "Data 1 1"}));
  EXPECT_EQ(s.receive({data(2, 1703936)}), "ok");
}

TEST(YamuxSession, CreditReturnsInQuartersOfTheWindow) {
  Session s;
  s.receive({data(2, kInitialWindow, kSyn)});
  s.drain();
  s.ack(2, 65535).value();
  EXPECT_EQ(s.frames(), Lines{});
  s.ack(2, 1).value();
  EXPECT_EQ(s.frames(), Lines{"WindowUpdate 2 65536"});
  EXPECT_EQ(
      outcome(s.ack(2, (1ull << 32) + 1)),
      "cannot acknowledge 4294967297 bytes on Yamux stream 2: only 196608 are unacknowledged");
  EXPECT_EQ(s.receive({data(2, 65536)}), "ok");
  EXPECT_EQ(s.receive({data(2, 1)}), "Yamux stream 2 exceeded its receive window");
}

TEST(YamuxSession, AWriterStopsAtItsBufferAndItsWindow) {
  Session s;
  const auto id = s.open();
  const Bytes all = zeros(300000);
  const auto full = s.send(id, all);
  EXPECT_EQ(outcome(full), "Yamux stream 1 is full; 37856 bytes unsent");
  EXPECT_EQ(full.error().as<YamuxError::Full>()->unsent.data(), all.data() + 262144);
  s.frames(7);
  EXPECT_EQ(s.events(), Lines{});
  s.frames(1);
  EXPECT_EQ(s.events(), Lines{"writable 1"});

  s.send(id, zeros(100)).value();
  EXPECT_EQ(s.frames().size(), 8u);
  EXPECT_TRUE(s.has_unsent());
  s.receive({window(id, 60)});
  EXPECT_EQ(s.frames(), Lines{"Data 1 60"});
}

TEST(YamuxSession, QueuedSlicesAreCopiedOnlyToWaitForCredit) {
  Session s({.max_frame_len = kInitialWindow});
  const auto id = s.open();
  const Bytes large = zeros(1 << 20);
  s.send(id, large.slice(0, kInitialWindow)).value();
  EXPECT_EQ(s.poll_frame()->payload.data(), large.data());
  s.send(id, large.slice(0, 10)).value();
  s.receive({window(id, 10)});
  EXPECT_EQ(s.poll_frame()->payload.capacity(), 10u);
}

TEST(YamuxSession, ControlFramesGoFirstAndStreamsTakeTurns) {
  Session s({.max_frame_len = 10});
  const auto a = s.open();
  const auto b = s.open();
  s.send(a, zeros(30)).value();
  s.send(b, zeros(15)).value();
  s.receive({syn(2), Frame::ping(kSyn, 7)});
  s.open_stream().value();
  EXPECT_EQ(s.frames(), (Lines{"Ping 0 7 ACK", "WindowUpdate 5 0 SYN", "WindowUpdate 2 0 ACK",
                               "Data 1 10", "Data 3 10", "Data 1 10", "Data 3 5", "Data 1 10"}));
}

TEST(YamuxSession, OnlyControlStreamsUseTheReserve) {
  Session s(
      {.max_buffered_send = 100, .max_total_buffered_send = 130, .control_stream_reserve = 30});
  const auto bulk = s.open();
  const auto other = s.open();
  const auto third = s.open();
  s.send(bulk, zeros(100)).value();
  EXPECT_EQ(outcome(s.send(other, zeros(40))), "Yamux stream 3 is full; 40 bytes unsent");
  s.set_control(other, true);
  EXPECT_EQ(s.events(), Lines{"writable 3"});
  EXPECT_EQ(outcome(s.send(other, zeros(40))), "Yamux stream 3 is full; 10 bytes unsent");
  EXPECT_FALSE(s.send(third, zeros(1)));

  // The room of a reset stream goes to the others, but not to one that closes before it is told.
  s.reset(bulk).value();
  s.close_write(third).value();
  EXPECT_EQ(s.events(), (Lines{"closed 1", "writable 3"}));
}

TEST(YamuxSession, StreamsWaitForSlotsThatUnacknowledgedDataHolds) {
  Session s({.max_streams = 1});
  s.receive({data(2, 10, kSyn), Frame::reset(2), syn(4)});
  EXPECT_EQ(s.events(), (Lines{"incoming 2", "data 2 10", "closed 2"}));
  const auto first = s.open_stream().value();
  const auto second = s.open_stream().value();
  EXPECT_EQ(outcome(s.send(first, zeros(5))), "Yamux stream 1 is full; 5 bytes unsent");
  EXPECT_FALSE(s.send(second, zeros(5)));
  s.ack(2, 9).value();
  EXPECT_EQ(s.frames(), Lines{"Data 4 0 RST"});

  s.ack(2, 1).value();
  EXPECT_EQ(s.frames(), Lines{"WindowUpdate 1 0 SYN"});
  EXPECT_EQ(s.events(), (Lines{"opened 1", "writable 1"}));

  // The peer cannot touch a stream that it was not told of, and is not told of its reset.
  s.receive({Frame::reset(second), data(second, 1)});
  EXPECT_EQ(s.frames(), Lines{"Data 3 0 RST"});
  EXPECT_FALSE(s.has_unsent());
  s.close_write(second).value();
  EXPECT_TRUE(s.has_unsent());
  s.reset(second).value();
  EXPECT_EQ(s.frames(), Lines{});
  EXPECT_EQ(s.events(), Lines{"closed 3"});
}

TEST(YamuxSession, AViolationLeavesOnlyAGoAway) {
  std::vector<Frame> pings(1025, Frame::ping(kSyn, 1));
  std::vector<Frame> syns;
  for (std::uint32_t i = 1; i <= 256 + 1025; ++i) syns.push_back(syn(2 * i + 100));
  const std::string protocol = "Yamux protocol error: ";
  const std::string flood = "Yamux control reserve of 1024 frames exhausted; peer is not reading";
  const std::pair<std::vector<Frame>, std::string> cases[] = {
      {{syn(3)}, protocol + "remote used a local-parity stream id"},
      {{syn(2)}, protocol + "duplicate SYN for an existing stream"},
      {{Frame::reset(2), syn(2)}, protocol + "duplicate SYN for an existing stream"},
      {{data(2, 1, kFin), data(2, 1)}, protocol + "data after FIN"},
      {{data(2, 5), data(2, kInitialWindow - 14)}, "Yamux stream 2 exceeded its receive window"},
      {{data(2, kInitialWindow + 1)}, "Yamux data frame length 262145 exceeds limit 262144"},
      {{window(2, 0xfffbffff), window(2, 1)}, "Yamux stream 2 send window overflowed"},
      {{window(4, 0xfffc0000, kSyn)}, "Yamux stream 4 send window overflowed"},
      {pings, flood},
      {syns, flood},
  };
  for (const auto& [frames, text] : cases) {
    Session s;
    s.receive({data(2, 10, kSyn)});
    s.drain();
    EXPECT_EQ(s.receive(frames), text);
    EXPECT_EQ(s.frames(), Lines{"GoAway 0 1"});
    EXPECT_EQ(s.events(), Lines{});
    EXPECT_EQ(s.unsettled_streams(), (Counts{{2, 10}})) << "only what was delivered is owed";
    EXPECT_EQ(outcome(s.open_stream()), "Yamux session has failed");
  }
}

TEST(YamuxSession, FramesInFlightForAResetStreamProvokeOneReset) {
  Session s;
  s.receive({syn(2)});
  s.drain();
  s.reset(2).value();
  const std::vector<Frame> in_flight(5000, data(2, 1));
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(s.receive(in_flight), "ok");
    EXPECT_EQ(s.frames(), Lines{"Data 2 0 RST"});
  }
}

TEST(YamuxSession, AGoAwayClosesEveryStream) {
  Session local;
  local.send(local.open(), zeros(10)).value();
  local.go_away(7);
  local.go_away(8);
  EXPECT_EQ(local.frames(), Lines{"GoAway 0 7"});
  EXPECT_EQ(local.events(), Lines{"closed 1"});
  EXPECT_FALSE(local.has_unsent());

  Session remote;
  remote.open();
  remote.receive({data(2, 4, kSyn), Frame::go_away(5), syn(4)});
  EXPECT_EQ(remote.events(),
            (Lines{"incoming 2", "data 2 4", "go away 5", "closed 1", "closed 2"}));
  EXPECT_EQ(outcome(remote.open_stream()), "Yamux session is closed");
  EXPECT_EQ(outcome(remote.ack(2, 4)), "ok");
  EXPECT_EQ(remote.unsettled_streams(), Counts{});
}

TEST(YamuxSession, PingsASilentPeerAndGivesItUp) {
  Session s;
  EXPECT_EQ(s.next_deadline(), std::nullopt);
  s.poll(1000).value();
  s.receive({syn(2)});
  s.drain();
  s.poll(2000).value();
  s.poll(31999).value();
  EXPECT_EQ(s.next_deadline(), 32000u);
  s.poll(32000).value();
  EXPECT_EQ(s.next_deadline(), 42000u);
  EXPECT_EQ(s.frames(), Lines{"Ping 0 1 SYN"});
  s.receive({Frame::ping(kAck, 1)});
  s.poll(33000).value();

  s.poll(63000).value();
  EXPECT_EQ(s.frames(), Lines{"Ping 0 2 SYN"});
  EXPECT_EQ(s.next_deadline(), 0u) << "the time to answer counts from the writing";
  s.poll(64000).value();
  s.receive({Frame::ping(kAck, 1)});
  s.poll(73999).value();
  EXPECT_EQ(outcome(s.poll(74000)), "Yamux keepalive timed out; the peer did not answer a ping");
  EXPECT_EQ(s.frames(), Lines{});
  EXPECT_EQ(s.next_deadline(), std::nullopt);
}

TEST(YamuxConfig, NamesTheFirstInvalidLimit) {
  const std::pair<YamuxConfig, const char*> cases[] = {
      {{}, "ok"},
      {{.receive_window = 262143, .max_frame_len = 0},
       "receive_window is below Yamux's initial 256 KiB credit"},
      {{.max_frame_len = 0}, "max_frame_len must be greater than zero"},
      {{.max_buffered_send = 0}, "max_buffered_send must be greater than zero"},
      {{.max_total_buffered_send = 0}, "max_total_buffered_send must be greater than zero"},
      {{.max_total_buffered_send = 262144},
       "max_total_buffered_send must be greater than control_stream_reserve"},
  };
  for (const auto& [config, text] : cases) EXPECT_EQ(outcome(validate(config)), text);
}

}  // namespace
}  // namespace corvane::yamux
