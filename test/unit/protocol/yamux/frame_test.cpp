#include <gtest/gtest.h>

#include "protocol/yamux/frame_decoder.h"
#include "support/hex.h"
#include "support/outcome.h"

namespace corvane::yamux {
namespace {

using namespace test;

TEST(YamuxFrame, HasItsWireFormInAnyChunking) {
  const std::vector<Frame> frames = {
      {FrameType::Data, kSyn | kFin, 0x01020304, 3, Bytes::copy_of("abc")},
      {FrameType::WindowUpdate, kAck, 2, 0xa0b0c0d0},
      Frame::ping(kSyn, 7),
      Frame::reset(5),
      Frame::go_away(1),
  };
  const Bytes wire = from_hex(
      "00 00 0005 01020304 00000003 616263  00 01 0002 00000002 a0b0c0d0"
      "00 02 0001 00000000 00000007  00 00 0008 00000005 00000000  00 03 0000 00000000 00000001");
  ByteVec encoded;
  for (const Frame& frame : frames) {
    append(encoded, frame.encode_header());
    append(encoded, frame.payload);
  }
  EXPECT_EQ(to_hex(encoded), to_hex(wire));

  for (std::size_t step = 1; step <= wire.size(); ++step) {
    FrameDecoder decoder(3);
    std::vector<Frame> decoded;
    for (std::size_t at = 0; at < wire.size(); at += step) {
      Bytes input = wire.slice(at, step);
      while (auto frame = decoder.next_frame(input).value()) decoded.push_back(*frame);
    }
    EXPECT_EQ(decoded, frames) << step;
  }
}

TEST(YamuxFrame, RefusesBadHeaders) {
  const std::pair<const char*, const char*> cases[] = {
      {"01 09 0000 00000000 00000000", "unsupported Yamux version 1"},
      {"00 04 0000 00000000 00000000", "unknown Yamux frame type 4"},
      {"00 00 0000 00000001 00000065", "Yamux data frame length 101 exceeds limit 100"},
      {"00 00 0010 00000001 00000000", "invalid Yamux flags 0x0010 for Data"},
      {"00 02 0000 00000000 00000000", "invalid Yamux flags 0x0000 for Ping"},
      {"00 02 0003 00000000 00000000", "invalid Yamux flags 0x0003 for Ping"},
      {"00 03 0001 00000000 00000000", "invalid Yamux flags 0x0001 for GoAway"},
      {"00 02 0001 00000001 00000000", "invalid Yamux stream id 1 for Ping"},
      {"00 01 0001 00000000 00000000", "invalid Yamux stream id 0 for WindowUpdate"},
  };
  for (const auto& [hex, text] : cases) {
    Bytes input = from_hex(hex);
    EXPECT_EQ(outcome(FrameDecoder(100).next_frame(input)), text);
  }
}

}  // namespace
}  // namespace corvane::yamux
