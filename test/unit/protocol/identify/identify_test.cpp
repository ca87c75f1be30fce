#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/frame.h"
#include "protocol/identify/identify_protocol.h"
#include "support/hex.h"
#include "support/identities.h"

namespace corvane::identify {
namespace {

using test::from_hex;
using test::to_hex;
using testing::ElementsAre;

constexpr PeerId kPeer;

std::vector<std::string> drain(IdentifyProtocol& protocol) {
  const Overloaded describe{
      [](const IdentifyAction::Send& send) { return "send " + to_hex(send.bytes.span()); },
      [](const IdentifyAction::CloseWrite&) { return std::string("close"); },
      [](const IdentifyAction::Reset&) { return std::string("reset"); },
      [](const IdentifyEvent::Received& e) { return "record " + to_hex(e.message.encode()); },
      [](const IdentifyEvent::Error& e) { return e.text; }};
  std::vector<std::string> outputs;
  while (const auto output = protocol.poll_output()) {
    outputs.push_back(match(*output, [&](const auto& item) { return match(item, describe); }));
  }
  return outputs;
}

TEST(Identify, WritesItsRecordInFieldOrderWithoutWildcards) {
  IdentifyProtocol protocol({"v", "a", {"/p"}, {0xaa, 0xbb}});
  protocol.add_protocol("/q");
  protocol.add_protocol("/p");
  const Multiaddr observed = test::multiaddr("/ip4/1.2.3.4/tcp/5");
  const Multiaddr listening[] = {test::multiaddr("/ip4/0.0.0.0/tcp/1"),
                                 test::multiaddr("/ip4/127.0.0.1/tcp/1"),
                                 test::multiaddr("/ip6/::/udp/1/quic-v1")};
  protocol.register_outbound_stream(kPeer, {1}, &observed, listening).value();
  EXPECT_THAT(drain(protocol), ElementsAre("send 26"
                                           "0a02aabb"
                                           "1208047f000001060001"
                                           "1a022f70"
                                           "1a022f71"
                                           "22080401020304060005"
                                           "2a0176"
                                           "320161",
                                           "close"));
}

TEST(Identify, RefusesToWriteMoreThanTheLargestRecord) {
  // Two empty fields of 2 bytes each, and 3 bytes in front of the agent's version.
  IdentifyProtocol largest({"", std::string(8185, 'a'), {}, {}});
  EXPECT_TRUE(largest.register_outbound_stream(kPeer, {1}, nullptr, {}));
  IdentifyProtocol too_large({"", std::string(8186, 'a'), {}, {}});
  EXPECT_EQ(too_large.register_outbound_stream(kPeer, {1}, nullptr, {}).error().text,
            "outbound identify message exceeds maximum size (8193 > 8192)");
  EXPECT_FALSE(too_large.poll_output());
}

TEST(Identify, ReadsARecordOrSaysWhatIsWrongWithIt) {
  struct Case {
    std::string_view wire, action, event;
  };
  constexpr std::string_view kCutShort = "identify message ended before its frame completed";
  const Case cases[] = {
      {"00", "close", "record "},
      {"06 320161 120101  06 320162 120102", "close", "record 120101120102320162"},
      {"02 3201  01 61", "close", "record 320161"},
      {"0a 1801 3d00000000 420100", "close", "record "},
      {"", "close", kCutShort},
      {"03 3201", "close", kCutShort},
      {"00 01", "close", kCutShort},
      {"00 00 00", "close", "identify message sent in more than 2 parts"},
      {"8140", "reset", "identify message rejected: frame length 8193 exceeds the maximum of 8192"},
      {"00 8140", "close", "invalid identify frame: frame length 8193 exceeds the maximum of 8192"},
      {"03 2a01ff", "close", "failed to decode identify message: invalid UTF-8 in field 5"},
      {"03 0a0500", "close",
       "failed to decode identify message: field at offset 2 claims length 5 but only 1 bytes "
       "remain"},
  };
  for (const auto& [wire, action, event] : cases) {
    IdentifyProtocol protocol({});
    protocol.register_inbound_stream(kPeer, {1});
    for (const std::uint8_t byte : from_hex(wire)) protocol.on_stream_data(kPeer, {1}, {&byte, 1});
    protocol.on_stream_remote_write_closed(kPeer, {1});
    EXPECT_THAT(drain(protocol), ElementsAre(action, event)) << wire;
  }
}

TEST(Identify, BuffersTwoFullFramesAndNotAByteMore) {
  IdentifyProtocol protocol({});
  protocol.register_inbound_stream(kPeer, {1});
  for (int i = 0; i < 2; ++i) protocol.on_stream_data(kPeer, {1}, encode_frame(ByteVec(8192)));
  EXPECT_FALSE(protocol.poll_output());
  protocol.on_stream_data(kPeer, {1}, ByteVec(1));
  EXPECT_THAT(drain(protocol), ElementsAre("reset",
                                           "identify message rejected: 16389 buffered bytes exceed "
                                           "the receive limit of 16388"));
}

}  // namespace
}  // namespace corvane::identify
