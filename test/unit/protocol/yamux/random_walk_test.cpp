#include <gtest/gtest.h>

#include "core/split_mix64.h"
#include "protocol/yamux/session.h"

namespace corvane::yamux {
namespace {

/// An application that uses its session at random but within the rules.
class Walker {
 public:
  Walker(const YamuxConfig& config, Side side) : session(config, side) {}

  void act(SplitMix64& random) {
    const std::uint64_t choice = random.next() % 16;
    if (choice == 0) writers_[session.open_stream().value()] = false;
    if (writers_.empty()) return;
    auto& [id, blocked] = *std::next(writers_.begin(), random.next() % writers_.size());
    if (choice == 1) {
      unacknowledged_.erase(id);
      session.reset(id).value();
    } else if (choice == 2) {
      session.set_control(id, random.next() % 2 == 0);
    } else if (choice == 3) {
      session.close_write(id).value();
      writers_.erase(writers_.find(id));
    } else if (choice == 4) {
      acknowledge_all();
    } else if (!blocked) {
      const std::size_t length = random.next() % 200'000;
      const auto result = session.send(id, block_.slice(0, length));
      blocked = !result;
      sent[id] += length - (result ? 0 : std::get<YamuxError::Full>(result.error()).unsent.size());
    }
    take_events();
  }

  /// Delivers up to `count` frames. Returns whether there was any.
  bool flush_to(Walker& peer, std::uint64_t count) {
    const bool any = session.has_frame();
    for (std::optional<Frame> frame; count-- > 0 && (frame = session.poll_frame());) {
      peer.session.handle_data(Bytes::copy_of(frame->encode_header())).value();
      peer.session.handle_data(frame->payload).value();
    }
    take_events();
    peer.take_events();
    return any;
  }

  /// Ends every write side, except for writers that still wait to be woken.
  void wind_down() {
    acknowledge_all();
    std::erase_if(writers_, [&](const auto& writer) {
      if (!writer.second) session.close_write(writer.first).value();
      return !writer.second;
    });
  }

  bool is_idle() const { return writers_.empty() && !session.has_unsent(); }

  YamuxSession session;
  std::map<std::uint32_t, std::size_t> sent;
  std::map<std::uint32_t, std::size_t> received;
  std::set<std::uint32_t> finished;  // by the peer

 private:
  void acknowledge_all() {
    for (const auto& [id, count] : std::exchange(unacknowledged_, {}))
      session.ack(id, count).value();
  }

  void take_events() {
    while (const auto output = session.poll_output()) {
      match(
          *output, [&](const YamuxOutput::IncomingStream& e) { writers_[e.stream] = false; },
          [&](const YamuxOutput::StreamWritable& e) { writers_.at(e.stream) = false; },
          [&](const YamuxOutput::StreamRemoteWriteClosed& e) { finished.insert(e.stream); },
          [&](const YamuxOutput::StreamClosed& e) { writers_.erase(e.stream); },
          [&](const YamuxOutput::StreamData& e) {
            received[e.stream] += e.bytes.size();
            unacknowledged_[e.stream] += e.bytes.size();
          },
          [](const auto&) {});
    }
  }

  Bytes block_ = ByteVec(200'000);
  std::map<std::uint32_t, bool> writers_;  // whether each is blocked
  std::map<std::uint32_t, std::size_t> unacknowledged_;
};

TEST(YamuxSession, RandomUseNeverFailsOrStallsOrLosesData) {
  const YamuxConfig config{.max_streams = 6,
                           .max_buffered_send = 150'000,
                           .max_total_buffered_send = 500'000,
                           .control_stream_reserve = 50'000,
                           .receive_window = 300'000};
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    SplitMix64 random(seed);
    Walker ends[] = {{config, Side::Dialer}, {config, Side::Listener}};
    for (int step = 0; step < 1000; ++step) {
      const std::size_t side = random.next() % 2;
      ends[side].act(random);
      ends[side].flush_to(ends[1 - side], random.next() % 8);
    }
    for (int quiet_rounds = 0; quiet_rounds < 2;) {
      for (Walker& end : ends) end.wind_down();
      const bool moved = ends[0].flush_to(ends[1], 100) | ends[1].flush_to(ends[0], 100);
      quiet_rounds = moved ? 0 : quiet_rounds + 1;
    }
    for (const std::size_t side : {0, 1}) {
      Walker& end = ends[side];
      EXPECT_TRUE(end.is_idle());
      EXPECT_TRUE(end.session.unsettled_streams().empty());
      EXPECT_FALSE(end.finished.empty());
      for (const auto id : end.finished) EXPECT_EQ(end.received[id], ends[1 - side].sent[id]) << id;
    }
  }
}

}  // namespace
}  // namespace corvane::yamux
