#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "protocol/ping/ping_protocol.h"
#include "support/identities.h"

namespace corvane::ping {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr PeerId kPeer;
constexpr StreamId kOurs{1};
constexpr StreamId kTheirs{2};
constexpr PingPayload kPayload{7};

class PingEngine : public testing::Test {
 protected:
  PingEngine() {
    ping_.register_outbound_stream(kPeer, kOurs).value();
    ping_.register_inbound_stream(kPeer, kTheirs);
    drain();
  }

  std::vector<std::string> drain() {
    using fmt::format;
    const Overloaded describe{
        [](const PingAction::Send& a) { return format("send {} {}", a.stream, a.payload[0]); },
        [](const PingAction::CloseWrite& a) { return format("close {}", a.stream); },
        [](const PingAction::Reset& a) { return format("reset {}", a.stream); },
        [](const PingEvent::RttMeasured& e) { return format("rtt {}", e.rtt_ms); },
        [](const PingEvent::TimedOut&) { return format("timed out"); },
        [](const PingEvent::OutboundClosed&) { return format("outbound closed"); },
        [](const PingEvent::ProtocolViolation& e) { return e.reason; },
        [](const auto&) { return format("other"); }};
    std::vector<std::string> outputs;
    while (const auto output = ping_.poll_output()) {
      outputs.push_back(match(*output, [&](const auto& item) { return match(item, describe); }));
    }
    return outputs;
  }

  PingProtocol ping_{100};
};

TEST_F(PingEngine, EchoesARequestOnceItIsWhole) {
  const ByteSpan request = kPayload;
  ping_.on_stream_data(kPeer, kTheirs, request.first(10), 0);
  ping_.on_stream_data(kPeer, kTheirs, request.subspan(10, 10), 0);
  EXPECT_THAT(drain(), IsEmpty());
  ping_.on_stream_data(kPeer, kTheirs, request.last(12), 0);
  ping_.on_stream_remote_write_closed(kPeer, kTheirs);
  EXPECT_THAT(drain(), ElementsAre("send 2 7", "close 2"));
}

TEST_F(PingEngine, AnAnswerNobodyAskedForCostsTheOutboundStream) {
  EXPECT_EQ(ping_.register_outbound_stream(kPeer, {3}).error().text,
            fmt::format("peer {} already has outbound ping stream 1", kPeer));
  ping_.on_stream_data(kPeer, kOurs, kPayload, 0);
  ping_.on_stream_data(kPeer, kOurs, kPayload, 0);
  EXPECT_THAT(drain(),
              ElementsAre("reset 1", "reset 1", "received ping response with no in-flight request",
                          "ping data on unknown stream"));
  EXPECT_EQ(ping_.send_ping(kPeer, kPayload, 0).error().text,
            fmt::format("peer {} has no outbound ping stream", kPeer));
}

TEST_F(PingEngine, TimesOutOnlyAfterTheWholeTimeoutAlsoUnderANewName) {
  const PeerId renamed = test::numbered_peer(1);
  ping_.send_ping(kPeer, kPayload, 5).value();
  drain();
  ping_.migrate_peer(kPeer, renamed);
  ping_.on_tick(105);
  EXPECT_EQ(ping_.in_flight_payload(renamed), kPayload);
  ping_.on_tick(106);
  EXPECT_THAT(drain(), ElementsAre("reset 1", "timed out", "outbound closed"));
  EXPECT_EQ(ping_.outbound_stream(renamed), std::nullopt);
}

}  // namespace
}  // namespace corvane::ping
